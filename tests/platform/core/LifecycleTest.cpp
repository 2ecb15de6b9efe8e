/*
 * Checks the order and timing of component hooks, and what activation, destruction and parenting
 * do to objects. Recorder appends its label and hook name to the shared calls list, and tests
 * compare that list after SetActive, Destroy or a step of the world. On an active object Awake and
 * OnEnable come at once, Start waits for a step and precedes the first Update, and Destroy takes
 * effect at the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Objects.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Creates a recorder-carrying object from inside its own Update, once.
class Spawner : public Behaviour {
  ENGINE_COMPONENT(Spawner)
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    GameObject* object = GameObject::Create("spawned");
    // Inactive while the component is added, so Awake waits until the label is set; otherwise it
    // would be recorded as r.Awake instead of child.Awake.
    object->SetActive(false);
    object->AddComponent<Recorder>()->label = "child";
    object->SetActive(true);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The calls list outlives the fixture, so entries from an earlier test, including any made while
  // its world was torn down, are dropped here.
  void SetUp() override { calls.clear(); }
  TestWorld world;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartOnce) {
  auto* r = world.Create()->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  world.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                             "r.LateUpdate", "r.Update", "r.LateUpdate"}));
  calls.clear();
  Destroy(r->gameObject());
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  // The doomed object still gets a full Update and LateUpdate before OnDisable and OnDestroy.
  world.Step();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* object = world.Create();
  object->SetActive(false);
  object->AddComponent<Recorder>();
  world.Step();
  EXPECT_TRUE(calls.empty());
  object->SetActive(true);
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                             "r.LateUpdate"}));
  calls.clear();
  // Awake and Start run once per component: switching off and on again repeats only OnDisable and
  // OnEnable.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInsideUpdateStartsNextFrame) {
  world.Create()->AddComponent<Spawner>();
  // The child is created during this step's Update, so it wakes at once but gets Start and its
  // first Update in the next step.
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start",
                                             "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>();
  parent->SetActive(false);
  // activeSelf is the object's own switch and stays true; activeInHierarchy also takes the parent
  // into account.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(calls.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, RefReadsNullOnceDestroyed) {
  GameObject* object = world.Create();
  auto* recorder = object->AddComponent<Recorder>();
  Ref<GameObject> objectRef(object);
  Ref<Recorder> componentRef(recorder);
  Destroy(object, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s, past it.
  world.Advance(0.4f);
  EXPECT_TRUE(objectRef);
  world.Advance(0.2f);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  // A new object in the freed slot is not the old one.
  GameObject* other = world.Create();
  EXPECT_FALSE(objectRef == other);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* object = world.Create();
  auto* recorder = object->AddComponent<Recorder>();
  Destroy(recorder);
  world.Step();
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, HierarchyLookupsAndWorldPose) {
  GameObject* root = world.Create("root");
  GameObject* arm = world.Create("Arm");
  GameObject* hand = world.Create("Hand");
  arm->transform()->SetParent(root->transform());
  hand->transform()->SetParent(arm->transform());
  root->transform()->SetPosition({1, 0, 0});
  root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  arm->transform()->SetLocalPosition({0, 0, 2});
  // Find takes a path starting at the transform's children, so the grandchild Hand is not found by
  // its bare name.
  EXPECT_EQ(root->transform()->Find("Arm/Hand"), hand->transform());
  EXPECT_EQ(root->transform()->Find("Hand"), nullptr);
  // The 90 degree turn about y carries local +z to world +x, so (0, 0, 2) under a root at (1, 0,
  // 0) lands at (3, 0, 0).
  Vector3 p = arm->transform()->position();
  EXPECT_NEAR(p.x, 3.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // Re-parenting keeps the world pose.
  hand->transform()->SetParent(nullptr);
  EXPECT_NEAR(hand->transform()->position().x, 3.0f, 1e-5f);
  EXPECT_EQ(arm->transform()->childCount(), 0);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
  GameObject* hidden = world.Create();
  hidden->AddComponent<Recorder>();
  hidden->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  // Passing true includes inactive objects in the search.
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(FindObjectOfType<Recorder>(), hidden->GetComponent<Recorder>());
}

}  // namespace
