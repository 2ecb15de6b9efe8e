/*
 * Tests how paths in content files become references to objects and components, within a scene,
 * within a prefab, and across prefab instances. Scenes are loaded from JSON and the resulting
 * pointers are compared with objects found by path. A prefab file is loaded once as a template,
 * and instances are copies of it, so the main rule under test is that a copy's references lead
 * into that copy and that overrides never reach the template.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

using namespace content_test;

namespace {

// An enemy whose parts point at each other: root -> head, head -> root, hand -> sibling axe.
constexpr const char* kEnemy = R"json({
  "name": "Enemy", "tag": "enemy",
  "components": [{"type": "Probe", "value": 1, "target": "Body/Head", "peer": "Body/Head"}],
  "children": [
    {"name": "Body", "children": [
      {"name": "Head", "components": [{"type": "Probe", "target": "../..", "peer": "/Enemy"},
                                      {"type": "Probe", "value": 20}]},
      {"name": "Hand", "components": [{"type": "Probe", "target": "../Axe"}]},
      {"name": "Axe"}]}]})json";

}  // namespace

TEST_F(ContentTest, PathsResolveAbsoluteRelativeAndForwardAfterTheWholeFileIsBuilt) {
  // Relative paths start at the object holding the component: from Menu, "../HUD/Coins" goes up to
  // Canvas and down again. Coins refers to "/Late", which comes later in the file, so paths can be
  // resolved only after all objects exist.
  Write("scenes/Refs.json", R"json({"children": [
    {"name": "Canvas", "children": [
      {"name": "Menu", "components": [
        {"type": "Probe", "target": "/Canvas/HUD/Coins", "peer": "../HUD/Coins"}]},
      {"name": "HUD", "children": [
        {"name": "Coins", "components": [{"type": "Probe", "target": ".", "peer": "/Late"}]}]}]},
    {"name": "Late", "components": [{"type": "KitchenSink", "object": "/Canvas/Menu",
       "anchor": "/Canvas/HUD", "objects": ["/Canvas", "Child", "Child/Grand"]},
       {"type": "Probe"}],
     "children": [{"name": "Child", "children": [{"name": "Grand"}]}]}]})json");
  ASSERT_EQ(Load("scenes/Refs.json"), "");

  GameObject* coins = Find("/Canvas/HUD/Coins");
  auto* menu = Get<Probe>("/Canvas/Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->target.get(), coins);
  // The path names an object; a field of component type then takes the matching component on it.
  EXPECT_EQ(menu->peer.get(), coins->GetComponent<Probe>());
  EXPECT_EQ(coins->GetComponent<Probe>()->target.get(), coins);
  EXPECT_EQ(coins->GetComponent<Probe>()->peer.get(), Get<Probe>("/Late")) << "forward reference";
  auto* sink = Get<KitchenSink>("/Late");
  EXPECT_EQ(sink->object.get(), Find("/Canvas/Menu"));
  // A transform field is given by its object's path too.
  EXPECT_EQ(sink->anchor.get(), Find("/Canvas/HUD")->transform());
  ASSERT_EQ(sink->objects.size(), 3u);
  EXPECT_EQ(sink->objects[0].get(), Find("/Canvas"));
  EXPECT_EQ(sink->objects[1].get(), Find("/Late/Child"));
  // A relative path without dots goes down from the holder, here two levels below Late.
  EXPECT_EQ(sink->objects[2].get(), Find("/Late/Child/Grand"));
}

TEST_F(ContentTest, ReferencesInsideAndIntoPrefabInstancesPointAtThatInstance) {
  Write("prefabs/Enemy.json", kEnemy);
  // Both instances are renamed, while Head inside the prefab still refers to "/Enemy". That path
  // has to mean the root of the prefab, whatever the instance is called in the scene.
  Write("scenes/Arena.json", R"json({"children": [
    {"prefab": "prefabs/Enemy.json", "name": "Enemy A"},
    {"prefab": "prefabs/Enemy.json", "name": "Enemy B", "position": [5, 0, 0]},
    {"name": "Spawner", "components": [
      {"type": "KitchenSink", "object": {"prefab": "prefabs/Enemy.json"},
       "probe": "/Enemy B/Body/Head", "objects": ["/Enemy A/Body/Hand", "/Enemy B"]}]}]})json");
  ASSERT_EQ(Load("scenes/Arena.json"), "");

  // The same checks run on both instances, because a reference left pointing at the template or at
  // the other instance would still be non-null. Only comparing with objects found under this root
  // shows the difference.
  for (const char* name : {"/Enemy A", "/Enemy B"}) {
    SCOPED_TRACE(name);
    GameObject* root = Find(name);
    ASSERT_NE(root, nullptr);
    GameObject* head = root->transform()->Find("Body/Head")->gameObject();
    auto* probe = root->GetComponent<Probe>();
    EXPECT_EQ(probe->target.get(), head);
    // Head has two Probes; a path without an index picks the first.
    EXPECT_EQ(probe->peer.get(), head->GetComponent<Probe>());
    EXPECT_EQ(head->GetComponent<Probe>()->target.get(), root);
    EXPECT_EQ(head->GetComponent<Probe>()->peer.get(), probe) << "absolute inside the prefab";
    EXPECT_EQ(
        root->transform()->Find("Body/Hand")->gameObject()->GetComponent<Probe>()->target.get(),
        root->transform()->Find("Body/Axe")->gameObject());
    EXPECT_EQ(root->tag(), "enemy");
    EXPECT_EQ(probe->awakes, 1) << "an instance wakes once, with the scene";
  }
  // The position on the scene's node goes to the instance's root.
  EXPECT_NEAR(Find("/Enemy B")->transform()->position().x, 5.0f, 1e-6f);

  auto* sink = Get<KitchenSink>("/Spawner");
  // Given as {"prefab": ...} instead of a path, the field refers to the template and places
  // nothing in the scene.
  GameObject* tmpl = sink->object.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->scene(), world_.engine().templateScene()) << "a prefab field is the template";
  EXPECT_EQ(tmpl->name(), "Enemy");
  EXPECT_EQ(tmpl->GetComponent<Probe>()->awakes, 0) << "templates never run";
  // The file is named three times here, by two instances and one field, and still gives a single
  // template.
  EXPECT_EQ(world_.engine().templateScene()->rootCount(), 1) << "each prefab file loads once";
  EXPECT_EQ(sink->probe.get(), Get<Probe>("/Enemy B/Body/Head"));
  EXPECT_EQ(sink->objects[0].get(), Find("/Enemy A/Body/Hand"));
  EXPECT_EQ(sink->objects[1].get(), Find("/Enemy B"));

  // Game code copies the template; the copy's references point into the copy.
  GameObject* spawned = Instantiate(*tmpl, Vector3{0, 0, 9}, Quaternion::identity());
  GameObject* spawnedHead = spawned->transform()->Find("Body/Head")->gameObject();
  EXPECT_EQ(spawned->GetComponent<Probe>()->target.get(), spawnedHead);
  // Checked in both directions, root to head and head to root, since each reference has to be
  // redirected on its own.
  EXPECT_EQ(spawnedHead->GetComponent<Probe>()->peer.get(), spawned->GetComponent<Probe>());
  EXPECT_EQ(tmpl->GetComponent<Probe>()->target.get(),
            tmpl->transform()->Find("Body/Head")->gameObject())
      << "the template is untouched";
  // So does a copy of an instance placed by the scene.
  GameObject* again = Instantiate(*Find("/Enemy A"));
  EXPECT_EQ(again->GetComponent<Probe>()->target.get(),
            again->transform()->Find("Body/Head")->gameObject());
}

TEST_F(ContentTest, PrefabOverridesChangeOnlyTheirInstance) {
  Write("prefabs/Enemy.json", kEnemy);
  // The number in "Probe[1]" counts from 0, so it picks Head's second Probe and changes its value
  // from 20 to 21 for this squad only.
  Write("prefabs/Squad.json", R"json({"name": "Squad", "children": [
    {"prefab": "prefabs/Enemy.json", "name": "Leader",
     "overrides": {"Body/Head": {"Probe[1]": {"value": 21}}}}]})json");
  // Override keys are paths below the instance's root, with "." for the root itself, and they use
  // the names in the prefab file. Head is therefore overridden as "Body/Head" even though that
  // same override renames it. The added KitchenSink says "Body/BigHead", so its path must be
  // resolved after the rename.
  Write("scenes/Overrides.json", R"json({"children": [
    {"prefab": "prefabs/Enemy.json", "name": "Boss", "active": false, "scale": [3, 3, 3],
     "overrides": {
       ".": {"tag": "boss", "Probe": {"value": 99}},
       "Body/Head": {"name": "BigHead", "position": [0, 2, 0],
                     "Probe": {"target": "/Other", "peer": "../Hand"},
                     "Probe[1]": {"value": 22, "enabled": false}},
       "Body/Axe": {"active": false}},
     "components": [{"type": "KitchenSink", "label": "extra", "object": "Body/BigHead"}],
     "children": [{"name": "Crown"}]},
    {"prefab": "prefabs/Squad.json", "overrides": {"Leader": {"Probe": {"value": 7}}}},
    {"name": "Other", "components": [{"type": "Probe"}]}]})json");
  ASSERT_EQ(Load("scenes/Overrides.json"), "");

  GameObject* boss = Find("/Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(boss->activeSelf());
  EXPECT_EQ(boss->tag(), "boss");
  EXPECT_EQ(boss->transform()->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(boss->GetComponent<Probe>()->value, 99);
  // Only the new name finds it now.
  GameObject* head = boss->transform()->Find("Body/BigHead")->gameObject();
  EXPECT_EQ(head->transform()->localPosition(), Vector3(0, 2, 0));
  auto heads = head->GetComponents<Probe>();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->target.get(), Find("/Other"));
  // "../Hand" starts at Head, the object being overridden, and not at the instance's root where
  // the override is written.
  EXPECT_EQ(heads[0]->peer.get(),
            boss->transform()->Find("Body/Hand")->gameObject()->GetComponent<Probe>());
  EXPECT_EQ(heads[1]->value, 22);
  EXPECT_FALSE(heads[1]->enabled());
  EXPECT_EQ(heads[1]->loadedHooks, 2) << "once for the template's fields, once for the override";
  EXPECT_FALSE(boss->transform()->Find("Body/Axe")->gameObject()->activeSelf());
  EXPECT_EQ(boss->GetComponent<KitchenSink>()->object.get(), head);
  EXPECT_NE(boss->transform()->Find("Crown"), nullptr);
  // The root's own reference, untouched by the overrides, still points into this instance.
  EXPECT_EQ(boss->GetComponent<Probe>()->target.get(), head);

  // Nested prefabs: the inner override of the squad file, then the scene's on top.
  GameObject* leader = Find("/Squad/Leader");
  ASSERT_NE(leader, nullptr);
  // The value is 1 in the enemy file, the squad leaves it alone, and the scene sets 7.
  EXPECT_EQ(leader->GetComponent<Probe>()->value, 7);
  // The scene's override does not mention this Probe, so the squad's 21 stays.
  EXPECT_EQ(leader->transform()->Find("Body/Head")->gameObject()->GetComponents<Probe>()[1]->value,
            21);

  std::string error;
  // Returns the template that the instances above were copied from, so any override written
  // through to it would show in the checks that follow.
  GameObject* tmpl = library().LoadPrefab("prefabs/Enemy.json", error);
  ASSERT_NE(tmpl, nullptr) << error;
  EXPECT_EQ(tmpl->GetComponent<Probe>()->value, 1) << "the template keeps the file's values";
  EXPECT_TRUE(tmpl->activeSelf());
  // Head still has its old name here, and Crown was added to the instance alone.
  EXPECT_NE(tmpl->transform()->Find("Body/Head"), nullptr);
  EXPECT_EQ(tmpl->transform()->Find("Crown"), nullptr);
}
