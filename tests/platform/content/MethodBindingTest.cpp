/*
 * Tests bindings that name a target object, a component type, a method and an integer argument, as
 * a button in a scene file does. They are read from JSON, made in code, or skipped in favour of
 * calling a method by name on a whole object. The probes record each call, so the tests see which
 * component was reached and with what argument.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

using namespace content_test;

namespace {

// "../Menu" climbs from Play to Canvas and down to Menu. The first onHold entry leaves out arg on
// a method that takes one.
constexpr const char* kMenu = R"json({"children": [
  {"name": "Canvas", "children": [
    {"name": "Menu", "components": [{"type": "Probe"}, {"type": "LoudProbe"}]},
    {"name": "Play", "components": [{"type": "KitchenSink",
      "onClick": {"target": "../Menu", "component": "Probe", "method": "Take", "arg": 3},
      "onHold": [{"target": "/Canvas/Menu", "component": "LoudProbe", "method": "Take"},
                 {"target": "/Canvas/Menu", "component": "LoudProbe", "method": "Shout"},
                 {"target": "/Canvas/Menu", "component": "Probe", "method": "Ping"}]}]}]}]})json";

}  // namespace

TEST_F(ContentTest, ButtonBindingCallsTheMethodWithItsArgumentUntilTheTargetDies) {
  Write("scenes/Menu.json", kMenu);
  ASSERT_EQ(Load("scenes/Menu.json"), "");
  auto* play = Get<KitchenSink>("/Canvas/Play");
  GameObject* menu = Find("/Canvas/Menu");
  // LoudProbe is also a Probe, so asking for Probes returns both in file order, and index 0 is the
  // plain one.
  auto* probe = menu->GetComponents<Probe>()[0];
  auto* loud = menu->GetComponent<LoudProbe>();
  ASSERT_EQ(menu->GetComponents<Probe>()[1], loud);

  EXPECT_TRUE(play->onClick.Invoke());
  EXPECT_TRUE(play->onClick.Invoke());
  EXPECT_EQ(probe->taken, (std::vector<int>{3, 3}));
  EXPECT_TRUE(loud->taken.empty()) << "the binding names the component, not just the object";

  for (const MethodBinding& binding : play->onHold) EXPECT_TRUE(binding.Invoke());
  EXPECT_EQ(loud->taken, std::vector<int>{0}) << "an absent argument passes 0";
  EXPECT_EQ(loud->shouts, 1);
  EXPECT_EQ(probe->pings, 1);

  // A copied button calls into the copied menu.
  GameObject* copy = Instantiate(*Find("/Canvas"));
  auto* copyPlay = copy->transform()->Find("Play")->gameObject()->GetComponent<KitchenSink>();
  auto* copyProbe = copy->transform()->Find("Menu")->gameObject()->GetComponent<Probe>();
  EXPECT_TRUE(copyPlay->onClick.Invoke());
  // The copy starts with the two recorded 3s, and its own call adds a third.
  EXPECT_EQ(copyProbe->taken.size(), 3u) << "the copy's two copied calls and its own";
  EXPECT_EQ(probe->taken.size(), 2u);

  Destroy(menu);
  // Destroy takes effect by the end of a step, so the binding is tried only after one.
  world_.Step();
  EXPECT_FALSE(play->onClick.Invoke()) << "a dead target does nothing";
  EXPECT_FALSE(play->onClick.bound());
}

TEST_F(ContentTest, BindingsMadeInCodeAndUnknownMethodsAreSafe) {
  GameObject* object = world_.Create("Menu");
  auto* probe = object->AddComponent<Probe>();
  MethodBinding take = MethodBinding::To(*probe, "Take", 8);
  EXPECT_EQ(take.component, "Probe");
  EXPECT_TRUE(take.Invoke());
  EXPECT_EQ(probe->taken, std::vector<int>{8});
  // An unknown method makes Invoke return false, and so does a binding that was never given a
  // target.
  EXPECT_FALSE(MethodBinding::To(*probe, "Missing").Invoke());
  EXPECT_FALSE(MethodBinding{}.Invoke());
}

TEST_F(ContentTest, InvokeOnObjectCallsEveryComponentThatHasTheMethod) {
  GameObject* object = world_.Create("Rig");
  auto* probe = object->AddComponent<Probe>();
  auto* loud = object->AddComponent<LoudProbe>();
  object->AddComponent<KitchenSink>();

  // The result counts the components that were called. KitchenSink has no Ping and is passed over.
  EXPECT_EQ(InvokeOnObject(*object, "Ping"), 2) << "LoudProbe takes Probe's methods";
  EXPECT_EQ(probe->pings, 1);
  EXPECT_EQ(loud->pings, 1);
  EXPECT_EQ(InvokeOnObject(*object, "Shout"), 1);
  EXPECT_EQ(loud->shouts, 1);
  EXPECT_EQ(InvokeOnObject(*object, "Take", 5), 2);
  EXPECT_EQ(loud->taken, std::vector<int>{5});
  EXPECT_EQ(InvokeOnObject(*object, "Nothing"), 0);
}
