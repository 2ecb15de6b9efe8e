/*
 * Checks how Instantiate copies an object tree and how loading a scene swaps objects. Holder
 * carries references of several shapes plus a wake counter, so a test can compare where a copy
 * points and whether it woke. The scene tests register a builder under an index, call
 * LoadSceneAsync and step the world once, as the swap happens during a step. Ref handles show what
 * survived, since raw pointers to destroyed objects would dangle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Objects.h"
#include "platform/core/SingleInstance.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Holder : public Behaviour {
  ENGINE_COMPONENT(Holder)
  Ref<GameObject> target;
  Ref<Holder> peer;
  std::vector<Ref<Transform>> points;
  // A plain field that Instantiate copies too: an original at 1 gives a copy that reads 2 after
  // its own Awake, while a template's 0 gives 1.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

TEST(InstantiateTest, ReferencesInsideTheCopyPointToTheCopy) {
  TestWorld world;
  GameObject* outside = world.Create("outside");
  GameObject* root = world.Create("root");
  GameObject* child = world.Create("child");
  child->transform()->SetParent(root->transform());
  auto* rootHolder = root->AddComponent<Holder>();
  auto* childHolder = child->AddComponent<Holder>();
  rootHolder->target = Ref<GameObject>(child);
  rootHolder->peer = Ref<Holder>(childHolder);
  // One entry lies inside the copied tree and one outside it, so the list has to be remapped
  // element by element.
  rootHolder->points = {Ref<Transform>(child->transform()), Ref<Transform>(outside->transform())};
  childHolder->target = Ref<GameObject>(outside);

  GameObject* copy = Instantiate(*root, Vector3{5, 0, 0}, Quaternion::identity());
  auto* copyHolder = copy->GetComponent<Holder>();
  GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
  ASSERT_NE(copyChild, child);
  EXPECT_EQ(copyHolder->target.get(), copyChild);
  EXPECT_EQ(copyHolder->peer.get(), copyChild->GetComponent<Holder>());
  EXPECT_EQ(copyHolder->points[0].get(), copyChild->transform());
  EXPECT_EQ(copyHolder->points[1].get(), outside->transform()) << "outside references are kept";
  EXPECT_EQ(copyChild->GetComponent<Holder>()->target.get(), outside);
  // Fields are copied as they stand; the copy then wakes once itself.
  EXPECT_EQ(copyHolder->awakeCount, rootHolder->awakeCount + 1);
  EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-6f);
  EXPECT_EQ(rootHolder->target.get(), child) << "the original is untouched";
}

TEST(InstantiateTest, TemplatesNeverRunAndCopiesDo) {
  TestWorld world;
  // Objects in the template scene do not wake; a copy made from one lands in the active scene,
  // where it does.
  GameObject* tmpl = GameObject::Create("template", world.engine().templateScene());
  auto* holder = tmpl->AddComponent<Holder>();
  EXPECT_EQ(holder->awakeCount, 0);
  GameObject* copy = Instantiate(*tmpl);
  EXPECT_EQ(copy->GetComponent<Holder>()->awakeCount, 1);
  EXPECT_EQ(copy->scene(), world.engine().activeScene());
}

TEST(InstantiateTest, SingleInstanceFindsTheFirstLiveOneAgainAfterDestruction) {
  TestWorld world;
  SingleInstance<Holder> single;
  auto* first = world.Create("a")->AddComponent<Holder>();
  EXPECT_EQ(single.Get(), first);
  auto* second = world.Create("b")->AddComponent<Holder>();
  Destroy(first->gameObject());
  // Destruction waits for the end of the frame; after it, Get has to stop answering first and find
  // second.
  world.Step();
  EXPECT_EQ(single.Get(), second);
}

TEST(SceneLoadTest, LoadReplacesTheSceneAndKeepsSurvivors) {
  TestWorld world;
  int builds = 0;
  world.engine().RegisterBuildScene(1, "Game", [&builds](Scene& scene, std::string&) {
    ++builds;
    GameObject::Create("level", &scene)->AddComponent<Holder>();
    return true;
  });
  GameObject* old = world.Create("old");
  GameObject* keeper = world.Create("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> oldRef(old), keeperRef(keeper);
  auto op = world.engine().LoadSceneAsync(1);
  EXPECT_FALSE(op->isDone);
  world.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(keeperRef);
  // Neither old nor keeper has a Holder, so one found here came from the builder.
  auto* level = FindObjectOfType<Holder>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->awakeCount, 1);
}

TEST(SceneLoadTest, ASceneThatFailsToBuildLeavesTheOldOne) {
  TestWorld world;
  world.engine().RegisterBuildScene(1, "Broken", [](Scene& scene, std::string& error) {
    // This object exists before the failure is reported, so finding no Holder afterwards shows
    // that the half-built scene was discarded.
    GameObject::Create("half", &scene)->AddComponent<Holder>();
    error = "broken.json: /children/0: unknown component";
    return false;
  });
  GameObject* old = world.Create("old");
  Ref<GameObject> oldRef(old);
  auto op = world.engine().LoadSceneAsync(1);
  world.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->error, "broken.json: /children/0: unknown component");
  EXPECT_TRUE(oldRef);
  EXPECT_EQ(FindObjectOfType<Holder>(), nullptr);
}

}  // namespace
