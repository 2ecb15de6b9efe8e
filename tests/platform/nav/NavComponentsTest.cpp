/*
 * Runs navigation as a game would, with surfaces, obstacles, agents and characters as components
 * in a stepped world. Surfaces and obstacles are the input of a bake, which happens by itself when
 * a destination is set and the mesh is missing or out of date; agents then plan on their scene's
 * mesh. An agent can move its own transform or only say where it wants to go while a character
 * does the walking. The last test builds the same setup from a scene file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "NavScene.h"
#include "platform/anim/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/ThirdPersonCharacter.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Taken from the test world, so that distance per frame divided by it gives a true speed.
constexpr float kDt = TestWorld::kFrameTime;
const Vector3 kStart{0.0f, 0.0f, -6.0f};
const Vector3 kGoal{0.0f, 0.0f, 6.0f};

// Distance over the ground. Height is left out because an agent rests on the mesh, which may lie
// slightly above or below the floor.
float Flat(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Chases a target the way the following enemies do: the agent plans, the character walks.
class Chaser : public Behaviour {
  ENGINE_COMPONENT(Chaser)
  Ref<Transform> target;
  // Sets the destination first, so the remaining distance is that of the fresh path. Within the
  // stopping distance it still calls Move, with a zero velocity, which tells the character to
  // stand. Once the target is gone the agent keeps its last path. Both components must be on the
  // same object.
  void Update() override {
    auto* agent = gameObject()->GetComponent<NavMeshAgent>();
    auto* character = gameObject()->GetComponent<ThirdPersonCharacter>();
    if (target) agent->SetDestination(target->position());
    const bool far = agent->remainingDistance() > agent->stoppingDistance;
    character->Move(far ? agent->desiredVelocity() : Vector3{}, false, false);
  }
};

// Walks its character with a fixed velocity while `walking`.
class Walker : public Behaviour {
  ENGINE_COMPONENT(Walker)
  bool walking = true;
  Vector3 velocity;
  // When not walking it makes no call at all, which is different from asking for zero movement and
  // is the case the speed test relies on.
  void Update() override {
    if (walking) gameObject()->GetComponent<ThirdPersonCharacter>()->Move(velocity, false, false);
  }
};

// A 20 x 20 m floor with a 6 m wall across its middle (as the motion tests' wall scene), built
// from components.
class NavComponentsTest : public ::testing::Test {
 protected:
  // The box is 2 m high and centred at y = 1, so it stands on the floor; it covers x from -3 to 3
  // and z from -0.5 to 0.5. Nothing is baked here, so each test can still change the shapes before
  // its first destination.
  NavComponentsTest() {
    floor = world.Create("Floor")->AddComponent<NavMeshSurface>();
    floor->size = {20.0f, 0.0f, 20.0f};
    GameObject* wallObject = world.Create("Wall");
    wallObject->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    wall = wallObject->AddComponent<NavMeshObstacle>();
    wall->size = {6.0f, 2.0f, 1.0f};
  }

  // The object is placed before the agent is added, so the component finds it at its starting
  // point from the outset.
  NavMeshAgent* CreateAgent(const Vector3& at) {
    GameObject* object = world.Create("Agent");
    object->transform()->SetPosition(at);
    return object->AddComponent<NavMeshAgent>();
  }

  NavMeshSystem& system() { return NavMeshSystem::Of(world.engine()); }

  TestWorld world;
  // Both belong to the world's first scene, not to the fixture. A test that loads another scene
  // must not use them afterwards.
  NavMeshSurface* floor = nullptr;
  NavMeshObstacle* wall = nullptr;
};

class NavAgentComponentStopping : public NavComponentsTest,
                                  public ::testing::WithParamInterface<float> {};

TEST_P(NavAgentComponentStopping, WalksItsTransformAroundTheObstacleAndStopsAtItsStoppingDistance) {
  const float stopping = GetParam();
  NavMeshAgent* agent = CreateAgent(kStart);
  agent->stoppingDistance = stopping;
  // No explicit bake: the first destination bakes the scene.
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  EXPECT_GT(agent->remainingDistance(), 13.0f);
  Transform* body = agent->transform();

  // The radius is read from the settings the bake uses, so the clearance check follows them if
  // they change.
  const float radius = system().settings.agentRadius;
  bool arrived = false;
  float widest = 0.0f;
  // Twenty seconds at most, so an agent that gets stuck fails the assertion below instead of
  // looping on.
  for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
    world.Step();
    const Vector3 p = body->position();
    ASSERT_GT(
        test::Clearance({p.x, p.y, p.z}, test::WallScene::kWallMin, test::WallScene::kWallMax),
        radius - 0.15f)
        << "frame " << frame << " at " << p.x << ", " << p.z;
    widest = std::max(widest, std::fabs(p.x));
    // Velocity alone would not do: it has to want nothing more as well as stand still.
    arrived = agent->velocity() == Vector3{} && agent->desiredVelocity() == Vector3{};
  }
  ASSERT_TRUE(arrived);
  EXPECT_GT(widest, 3.0f) << "went round the end of the wall";
  EXPECT_NEAR(agent->remainingDistance(), stopping, 0.02f);
  // The last leg runs straight from the wall's end to the goal.
  EXPECT_NEAR(Flat(body->position(), kGoal), stopping, 0.03f);
  // Facing the way it walked last: toward the goal.
  const Vector3 toGoal = (kGoal - body->position()).normalized();
  // With a stopping distance of 0 the agent ends on the goal, and the direction to it is then
  // practically zero and says nothing about its facing. Otherwise a dot product above 0.9 means
  // within about 26 degrees.
  if (stopping > 0.0f) {
    EXPECT_GT(Vector3::Dot(body->forward(), toGoal), 0.9f);
  }

  const Vector3 rest = body->position();
  world.Advance(1.0f);
  EXPECT_EQ(body->position(), rest) << "stays once there";
}

INSTANTIATE_TEST_SUITE_P(Distances, NavAgentComponentStopping, ::testing::Values(0.0f, 1.5f));

TEST_F(NavComponentsTest, StoppedAndNonMovingAgentsKeepTheirTransformInPlace) {
  NavMeshAgent* agent = CreateAgent({-6.0f, 0.0f, -6.0f});
  ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, -6.0f}));
  // Stopping keeps the path: clearing the flag below is enough to walk on, with no new
  // destination. Meanwhile the desired velocity is zero, so a character driven by it stands as
  // well.
  agent->isStopped = true;
  world.Advance(0.5f);
  EXPECT_EQ(Flat(agent->transform()->position(), {-6.0f, 0.0f, -6.0f}), 0.0f);
  EXPECT_EQ(agent->desiredVelocity(), Vector3{});
  agent->isStopped = false;
  world.Advance(0.5f);
  EXPECT_GT(agent->transform()->position().x, -5.5f) << "resumes its path";

  // From here the agent leaves the transform alone but goes on planning, which is the mode for a
  // body that something else moves.
  agent->updatePosition = false;
  const Vector3 held = agent->transform()->position();
  world.Advance(0.5f);
  EXPECT_EQ(agent->transform()->position(), held);
  EXPECT_GT(agent->desiredVelocity().x, 0.0f) << "still says where it wants to go";
}

TEST_F(NavComponentsTest, WarpPutsTheAgentOnTheMeshAndDropsItsPath) {
  NavMeshAgent* agent = CreateAgent(kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  // The point lies 1 m above the floor and is brought down to the mesh. The path is dropped
  // because it started from the old place, so a destination must be set again.
  EXPECT_TRUE(agent->Warp({5.0f, 1.0f, 5.0f}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.15f) << "snapped down to the floor";
  // A warp that finds no mesh still moves the transform to exactly the given point, but leaves the
  // agent off the mesh. Its result has to be checked, because destinations are refused from then
  // on.
  EXPECT_FALSE(agent->Warp({40.0f, 0.0f, 40.0f}));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->transform()->position(), (Vector3{40.0f, 0.0f, 40.0f}));
  EXPECT_FALSE(agent->SetDestination(kGoal));
}

TEST_F(NavComponentsTest, TheMeshRebakesWhenSurfacesOrObstaclesComeAndGo) {
  // An inactive surface does not count, so there is nothing to bake. The failure is returned and
  // logged, and it does not stick: activating the floor is enough for the next call to succeed.
  floor->gameObject()->SetActive(false);
  NavMeshAgent* agent = CreateAgent(kStart);
  EXPECT_FALSE(agent->SetDestination(kGoal)) << "nothing walkable yet";
  EXPECT_TRUE(Log::Contains("no navigation mesh"));

  floor->gameObject()->SetActive(true);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_GT(agent->remainingDistance(), 13.0f) << "around the wall";
  // The generation identifies one bake. It is compared only for being different, so no order
  // between the numbers is assumed.
  const std::uint64_t withWall = system().Generation(*agent->gameObject()->scene());

  wall->gameObject()->SetActive(false);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  // From z = -6 to z = 6 is 12 m, so the path now runs straight through.
  EXPECT_NEAR(agent->remainingDistance(), 12.0f, 0.05f) << "straight through where it stood";
  EXPECT_NE(system().Generation(*agent->gameObject()->scene()), withWall);

  wall->gameObject()->SetActive(true);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_GT(agent->remainingDistance(), 13.0f) << "the wall is back";

  // Moving a shape waits for the next bake.
  wall->transform()->SetPosition({0.0f, 1.0f, -8.0f});
  // Still the long way: switching a shape on or off makes the mesh stale, but moving its transform
  // does not. Until Bake is called the old wall keeps blocking the path, although nothing stands
  // there now.
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_GT(agent->remainingDistance(), 13.0f);
  // After this bake the wall covers z from -8.5 to -7.5, behind the start at -6, and no longer
  // touches the direct line.
  ASSERT_TRUE(system().Bake(*agent->gameObject()->scene()));
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_NEAR(agent->remainingDistance(), 12.0f, 0.05f) << "the wall now stands behind the agent";
}

TEST_F(NavComponentsTest, EachLoadedSceneBakesItsOwnMesh) {
  NavMeshAgent* agent = CreateAgent(kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  // The next level: a floor far away, with an agent on it.
  world.engine().RegisterBuildScene(1, "Game", [](Scene& scene, std::string&) {
    // The scene is passed explicitly so that the objects go into the level being built and not
    // into the one still running.
    GameObject* ground = GameObject::Create("Floor", &scene);
    ground->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    ground->AddComponent<NavMeshSurface>();
    GameObject* walker = GameObject::Create("Agent", &scene);
    walker->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    walker->AddComponent<NavMeshAgent>();
    return true;
  });
  // This only requests the load; the new scene is there after the following step. `agent` and the
  // fixture's shapes belong to the old scene and are not touched from here on.
  world.engine().LoadSceneAsync(1);
  world.Step();
  auto* next = FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(next, nullptr);
  // The goal lies on the first level's floor, 100 m from this one. Accepting it would mean that a
  // mesh had outlived its scene.
  EXPECT_FALSE(next->SetDestination(kGoal)) << "the old level's floor is gone";
  EXPECT_TRUE(next->SetDestination({103.0f, 0.0f, 3.0f}));
}

TEST_F(NavComponentsTest, AChasingCharacterWalksTheAgentsPathWithoutDoubleSpeed) {
  GameObject* targetObject = world.Create("Player");
  targetObject->transform()->SetPosition(kGoal);
  NavMeshAgent* agent = CreateAgent(kStart);
  // The character turns the body, so the agent must not; with both at work the two rotations would
  // compete.
  agent->updateRotation = false;
  agent->stoppingDistance = 1.0f;
  agent->speed = 2.0f;
  auto* character = agent->gameObject()->AddComponent<ThirdPersonCharacter>();
  agent->gameObject()->AddComponent<Chaser>()->target = targetObject->transform();
  Transform* body = agent->transform();

  Vector3 previous = body->position();
  float fastest = 0.0f;
  // Runs the full twenty seconds without leaving early, so the speed limit is also checked while
  // the body stands at its target.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    world.Step();
    fastest = std::max(fastest, Flat(body->position(), previous) / kDt);
    previous = body->position();
  }
  // Both components could move the body. If they both did, it would cover up to twice the agent's
  // 2 m per second; the lower bound after this shows that it did reach its walking speed.
  EXPECT_LE(fastest, agent->speed + 0.01f) << "only the character moves the body";
  EXPECT_GT(fastest, agent->speed * 0.9f);
  EXPECT_NEAR(Flat(body->position(), kGoal), 1.0f, 0.1f) << "stands at the stopping distance";
  EXPECT_EQ(character->speed(), 0.0f);
  // The character, not the agent, turned the body toward the player.
  EXPECT_GT(Vector3::Dot(body->forward(), (kGoal - body->position()).normalized()), 0.9f);
}

TEST_F(NavComponentsTest, TheCharactersSpeedIsZeroWhileItIsGivenNoMovement) {
  GameObject* object = world.Create("Character");
  auto* character = object->AddComponent<ThirdPersonCharacter>();
  auto* walker = object->AddComponent<Walker>();
  walker->velocity = {0.0f, 0.0f, 2.0f};
  world.Advance(1.0f);
  EXPECT_NEAR(character->speed(), 2.0f, 1e-4f);
  EXPECT_NEAR(object->transform()->position().z, 2.0f, 0.05f);

  // No Move call arrives from here on. The speed must fall to zero on the next frame instead of
  // keeping the last requested movement, or the character would slide on by itself.
  walker->walking = false;
  world.Step();
  EXPECT_EQ(character->speed(), 0.0f);
  const Vector3 rest = object->transform()->position();
  world.Advance(0.5f);
  EXPECT_EQ(object->transform()->position(), rest);
  EXPECT_EQ(character->speed(), 0.0f);
}

TEST_F(NavComponentsTest, TheCharacterSetsTheAnimatorParametersItsControllerHas) {
  GameObject* object = world.Create("Character");
  std::string error;
  // The controller declares just two parameters, and its state names no clip, so the clip loader
  // may return nothing.
  auto controller = AnimatorController::Parse(
      R"({"parameters": [{"name": "Forward", "type": "float"}, {"name": "OnGround", "type": "bool"}],
          "states": [{"name": "Locomotion"}]})",
      "locomotion", "locomotion.controller.json",
      [](const std::string&, std::string&) { return std::shared_ptr<const AnimationClip>(); },
      error);
  ASSERT_TRUE(controller) << error;
  auto* animator = object->AddComponent<Animator>();
  animator->SetController(controller);
  auto* character = object->AddComponent<ThirdPersonCharacter>();
  auto* walker = object->AddComponent<Walker>();
  // Half the run speed, so "Forward", which is the speed as a share of runSpeed, should settle at
  // 0.5.
  walker->velocity = {0.0f, 0.0f, character->runSpeed / 2.0f};
  world.Advance(0.5f);
  EXPECT_NEAR(animator->GetFloat("Forward"), 0.5f, 1e-4f);
  EXPECT_TRUE(animator->GetBool("OnGround"));
  walker->walking = false;
  world.Step();
  // One frame without movement brings the parameter to exactly zero; it does not fade out.
  EXPECT_EQ(animator->GetFloat("Forward"), 0.0f);
  EXPECT_FALSE(Log::Contains("no parameter")) << "parameters the controller lacks are left alone";
}

// A turn of 90 degrees is closed by `fraction` of what is left on each frame. A negative fraction
// means that the test leaves the character's own default in place.
struct RotateCase {
  float fraction;
  int frames;
  float expectedRemaining;  // degrees, from a 90 degree turn
};

class CharacterRotateToCamera : public ::testing::TestWithParam<RotateCase> {
 protected:
  TestWorld world;
};

TEST_P(CharacterRotateToCamera, ClosesTheSetFractionOfTheTurnEveryFrame) {
  const RotateCase& c = GetParam();
  GameObject* object = world.Create("Player");
  auto* character = object->AddComponent<ThirdPersonCharacter>();
  // Zero has to pass this check, as it is a real setting that means no turning at all.
  if (c.fraction >= 0.0f) character->rotationSpeed = c.fraction;
  Transform* camera = world.Create("Main Camera")->transform();
  camera->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  character->cameraTransform = camera;
  // One call for each frame, and each works on what the last one left: with 0.5 the angle goes 90,
  // 45, 22.5, 11.25. Since the share is per call and not per second, the same time at another
  // frame rate gives another angle.
  for (int frame = 0; frame < c.frames; ++frame) {
    character->RotateToCamera();
    world.Step();
  }
  EXPECT_NEAR(Quaternion::Angle(object->transform()->rotation(), camera->rotation()),
              c.expectedRemaining, 2e-2f);
}

// Remaining = 90 * (1 - fraction)^frames; a negative fraction keeps the default of 0.01.
INSTANTIATE_TEST_SUITE_P(Fractions, CharacterRotateToCamera,
                         ::testing::Values(RotateCase{-1.0f, 1, 89.1f},
                                           RotateCase{-1.0f, 60, 49.244f},
                                           RotateCase{0.5f, 1, 45.0f}, RotateCase{0.5f, 3, 11.25f},
                                           RotateCase{0.0f, 10, 90.0f}, RotateCase{1.0f, 1, 0.0f}));

TEST_F(NavComponentsTest, RotateToCameraStartsFromTheBodysCurrentRotation) {
  GameObject* object = world.Create("Player");
  auto* character = object->AddComponent<ThirdPersonCharacter>();
  character->rotationSpeed = 0.5f;
  // Goes half the way toward +X, from yaw 0 to 45.
  character->RotateToCamera({1.0f, 0.0f, 0.0f});
  // Something else turns the body the rest of the way; the next call starts from there.
  object->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  // Half of the remaining 0 degrees leaves the body at 90. Had the character remembered its own 45
  // and gone on from there, the result would be 67.5.
  character->RotateToCamera({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(object->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST(NavContent, ShapesAndAgentsAreAuthoredInASceneFile) {
  // The type names in the scene file are looked up when it loads, so the components have to be
  // registered first.
  RegisterNavTypes();
  TestWorld world;
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  // The same floor and wall as above, the wall as a scaled unit box.
  std::ofstream(assets.path() / "scenes/Nav.json") << R"json({"children": [
    {"name": "Floor", "components": [{"type": "NavMeshSurface", "size": [20, 0, 20]}]},
    {"name": "Wall", "position": [0, 1, 0], "scale": [6, 2, 1],
     "components": [{"type": "NavMeshObstacle"}]},
    {"name": "Enemy", "position": [0, 0, -6], "components": [
      {"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 1, "updateRotation": false},
      {"type": "ThirdPersonCharacter", "rotationSpeed": 0.05, "cameraTransform": "/Floor"}]}]})json";
  // The scene file is complete by now, because the temporary stream that wrote it closed at the
  // end of its statement. The directory must be set before the load, as the scene's path is
  // relative to it.
  ContentLibrary::Of(world.engine()).SetAssetsDir(assets.path());
  world.engine().RegisterBuildScene(1, "Nav", [&world](Scene& scene, std::string& error) {
    return ContentLibrary::Of(world.engine()).LoadScene(scene, "scenes/Nav.json", error);
  });
  auto load = world.engine().LoadSceneAsync(1);
  world.Step();
  // Comes first because a failed parse would otherwise show only as missing components below.
  ASSERT_EQ(load->error, "");

  auto* agent = FindObjectOfType<NavMeshAgent>();
  auto* character = FindObjectOfType<ThirdPersonCharacter>();
  ASSERT_NE(agent, nullptr);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(agent->speed, 2.0f);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_EQ(character->rotationSpeed, 0.05f);
  // The file names the camera by an object path, and this shows that the path was resolved to a
  // transform.
  EXPECT_NE(character->cameraTransform.get(), nullptr);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  // The obstacle has no size in the file, so its 6 x 2 x 1 m come from the object's scale. A bake
  // that ignored scale would leave a small box and a path close to 12 m.
  EXPECT_GT(agent->remainingDistance(), 13.0f) << "around the scaled wall";
  // A little over 12 m of walking at 2 m per second takes between 6 and 7 seconds, so 12 leaves
  // room to brake and settle. Nothing calls Move on the character here, so this time the agent
  // itself carries the body.
  world.Advance(12.0f);
  EXPECT_NEAR(Flat(agent->transform()->position(), kGoal), 1.0f, 0.03f);
}

}  // namespace
