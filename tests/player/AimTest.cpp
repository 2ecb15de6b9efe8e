// The aim and the throw in the shipped game scene: the throw lands where the marker points, the
// marker's colour and the throw agree, a drag moves the aimed point evenly, and the view turns
// to the next fight on arriving at a checkpoint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "enemies/SmallEnemyController.h"
#include "level/GameplayManager.h"
#include "level/ShippedGameFixture.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/math/Color.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "player/LevelsVariables.h"
#include "player/NextFightView.h"
#include "player/PlayerController.h"
#include "player/ThrowAim.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::StaticChecks;
using game::ThrowAim;
using game::ThrowController;

class AimTest : public level_test::ShippedGameTest {
 protected:
  // Level 1 from the start-up scene, played until the character stands with control.
  void Play(bool keepEnemies = false) {
    OpenGame();
    PlayUntilControl();
    world.Advance(0.1f);
    thrower = ThrowController::_instance();
    ASSERT_NE(thrower, nullptr);
    rig = manager->vcam.get();
    ASSERT_NE(rig, nullptr);
    if (!keepEnemies)
      for (const auto& group : layout().allEnemyGroups)
        if (group) group->SetActive(false);  // out of the way; the level still counts them
    world.Advance(1.0f);
  }

  game::LevelsVariables& layout() {
    return *manager->currentlevelGraphicsObj->GetComponent<game::LevelsVariables>();
  }
  static engine::Camera& camera() { return *engine::Camera::main(); }
  static Vector2 Centre() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  }

  // A solid board on the aim ray's layer, `distance` metres from the hand along the ray, facing
  // the camera (wide enough that a short drag keeps the ray on it).
  engine::GameObject* BlockOnRay(float distance) {
    const ThrowAim aim = *ThrowAim::Compute(*thrower);
    const float handAlong = Vector3::Dot(aim.launch - aim.ray.origin, aim.ray.direction);
    engine::GameObject* block = world.Create("Block");
    block->transform()->SetPosition(aim.ray.GetPoint(handAlong + distance));
    block->transform()->SetRotation(engine::Quaternion::LookRotation(aim.ray.direction));
    block->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 0.2f});
    world.Step(2);
    return block;
  }

  // One of level 1's small enemies, alone, stood on the ray `distance` metres from the hand,
  // then the view turned until the point `offset` pixels from its body's middle is under the
  // marker; awake or dormant all along (the detector riding ahead would wake it).
  game::SmallEnemyController* EnemyOnRay(float distance, bool awake, Vector2 offset) {
    engine::GameObject* group = layout().allEnemyGroups[0].get();
    group->SetActive(true);
    engine::Transform* enemy = group->transform()->GetChild(0);
    auto* body = enemy->GetChild(0)->gameObject()->GetComponent<game::SmallEnemyController>();
    if (!body) return nullptr;
    for (int i = 1; i < group->transform()->childCount(); ++i)
      group->transform()->GetChild(i)->gameObject()->SetActive(false);
    const ThrowAim before = *ThrowAim::Compute(*thrower);
    const float handAlong = Vector3::Dot(before.launch - before.ray.origin, before.ray.direction);
    Vector3 at = before.ray.GetPoint(handAlong + distance);
    at.y = 0.0f;
    enemy->SetPosition(at);
    enemy->GetChild(0)->SetLocalPosition({});
    world.Step();
    for (int i = 0; i < 30; ++i) {
      const Vector3 screen = camera().WorldToScreenPoint(BodyMiddle(*body));
      rig->NudgeAimPoint(Centre() - Vector2{screen.x, screen.y} - offset);
      body->isActive = awake;
      world.Step();
    }
    return body;
  }
  static Vector3 BodyMiddle(const game::SmallEnemyController& body) {
    for (const engine::Collider* collider : body.gameObject()->GetComponents<engine::Collider>())
      if (!collider->isTrigger()) return collider->transform()->TransformPoint(collider->center());
    return body.transform()->position() + Vector3::up();
  }

  // Throws now and follows the axe until it turns back or stops: the nearest its path came to
  // `point` (along the segments between frames, as the flight is a line between steps).
  float ThrowAndMeasure(const Vector3& point) {
    input().Tap(Centre());
    world.Step();
    for (int i = 0; i < 60 && thrower->hasWeapon; ++i) world.Step();
    EXPECT_FALSE(thrower->hasWeapon) << "the throw never let the axe go";
    float nearest = std::numeric_limits<float>::infinity();
    Vector3 last = thrower->weapon->position();
    for (int i = 0; i < 90 && !thrower->pulling && !thrower->hasWeapon; ++i) {
      world.Step();
      const Vector3 now = thrower->weapon->position();
      const Vector3 leg = now - last;
      const float t =
          leg.sqrMagnitude() > 0.0f
              ? std::clamp(Vector3::Dot(point - last, leg) / leg.sqrMagnitude(), 0.0f, 1.0f)
              : 0.0f;
      nearest = std::min(nearest, Vector3::Distance(point, last + leg * t));
      last = now;
    }
    return nearest;
  }

  ThrowController* thrower = nullptr;
  engine::FreeLookCamera* rig = nullptr;
};

struct LandingCase {
  const char* name;
  float distance;  // metres from the hand to a block on the ray; 0: no block
  float pitch;     // the rig's vertical value: 0 and 1 are its limits
  bool gravity;    // the axe flies under gravity (the shipped one does not)
};

class ThrowLandingTest : public AimTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(ThrowLandingTest, TheAxePassesWithinThirtyCentimetresOfThePointUnderTheMarker) {
  const LandingCase& c = GetParam();
  Play();
  rig->yAxis.value = c.pitch;
  if (c.gravity) thrower->weaponRb->SetUseGravity(true);
  world.Advance(0.5f);
  engine::GameObject* block = c.distance > 0.0f ? BlockOnRay(c.distance) : nullptr;
  const ThrowAim aim = *ThrowAim::Current();
  if (block) {
    ASSERT_EQ(aim.object.get(), block)
        << "the ray meets " << (aim.object ? aim.object->name() : "-") << " first";
  }
  EXPECT_LT(ThrowAndMeasure(aim.point), 0.3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Aim, ThrowLandingTest,
    ::testing::Values(LandingCase{"5 m", 5.0f, 0.15f, false},
                      LandingCase{"15 m", 15.0f, 0.15f, false},
                      LandingCase{"30 m", 29.5f, 0.15f, false},
                      LandingCase{"15 m under gravity", 15.0f, 0.15f, true},
                      LandingCase{"30 m under gravity", 29.5f, 0.15f, true},
                      LandingCase{"highest view, looking down", 0.0f, 1.0f, false},
                      LandingCase{"lowest view, looking up", 0.0f, 0.0f, false},
                      LandingCase{"lowest view under gravity", 0.0f, 0.0f, true}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace_if(
          name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
      return name;
    });

struct AgreeCase {
  const char* name;
  float distance;  // of the enemy from the hand
  bool awake;
  bool green;  // the marker's colour, and a hit when thrown
};

class MarkerAgreesTest : public AimTest, public ::testing::WithParamInterface<AgreeCase> {};

TEST_P(MarkerAgreesTest, TheMarkerIsGreenExactlyWhenTheThrowStrikesTheEnemyUnderIt) {
  const AgreeCase& c = GetParam();
  Play();
  game::SmallEnemyController* body = EnemyOnRay(c.distance, c.awake, {});
  ASSERT_NE(body, nullptr);
  const ThrowAim* aim = ThrowAim::Current();
  ASSERT_NE(aim, nullptr);
  // Beyond the throw's reach the ray is not followed: nothing is under the marker.
  ASSERT_EQ(aim->object.get(), c.distance < thrower->throwReach ? body->gameObject() : nullptr)
      << c.name << " " << (aim->object ? aim->object->name() : "-");
  EXPECT_EQ(manager->axeAimImage->color == engine::Color::green(), aim->green());
  EXPECT_EQ(aim->green(), c.green) << c.name;

  input().Tap(Centre());
  world.Advance(2.0f);
  const ThrowController::Tally& tally = thrower->tally();
  EXPECT_EQ(tally.throws, 1);
  EXPECT_EQ(tally.greenThrows, c.green ? 1 : 0);
  EXPECT_EQ(tally.greenHits, c.green ? 1 : 0) << "a green throw strikes what was green";
}

INSTANTIATE_TEST_SUITE_P(Aim, MarkerAgreesTest,
                         ::testing::Values(AgreeCase{"awake_at_10_m", 10.0f, true, true},
                                           AgreeCase{"awake_beyond_reach", 34.0f, true, false},
                                           AgreeCase{"dormant_at_10_m", 10.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class AimAssistTest : public AimTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AimAssistTest, WithTheFingerDownAnEnemyNearTheMarkerPullsTheAimOntoItsMiddle) {
  const bool assist = GetParam();
  Play();
  const float width = static_cast<float>(engine::Screen::width());
  const Vector2 off{0.02f * width, 0.0f};  // within the 3% of the pull
  game::SmallEnemyController* body = EnemyOnRay(10.0f, true, off);
  ASSERT_NE(body, nullptr);
  thrower->aimAssist = assist;
  input().Press({Centre().x, Centre().y * 0.6f});  // held still, no drag
  for (int i = 0; i < 30; ++i) {
    body->isActive = true;
    world.Step();
  }
  const Vector3 screen = camera().WorldToScreenPoint(BodyMiddle(*body));
  const float gap = Vector2::Distance({screen.x, screen.y}, Centre());
  if (assist)
    EXPECT_LT(gap, 2.0f) << "pulled onto the body's middle";
  else
    EXPECT_NEAR(gap, off.x, 2.0f) << "switched off, the aim stays";
}

INSTANTIATE_TEST_SUITE_P(Aim, AimAssistTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "on" : "off"; });

struct GainCase {
  const char* name;
  float distance;  // of the aimed point from the hand
  Vector2 drag;    // pixels
};

class EvenAimTest : public AimTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(EvenAimTest, ADragMovesThePointUnderTheMarkerByAsManyPixels) {
  const GainCase& c = GetParam();
  Play();
  world.Advance(3.0f);  // the camera settles at its standing distance
  BlockOnRay(c.distance);
  const ThrowAim aim = *ThrowAim::Current();
  const Vector3 point = aim.point;
  const float heightBefore = camera().transform()->position().y;

  const Vector2 from{Centre().x, Centre().y * 0.6f};
  input().Press(from);
  world.Step();
  input().DragTo(from + c.drag, 8);
  world.Step(9);
  const Vector3 screen = camera().WorldToScreenPoint(point);
  const Vector2 moved = Vector2{screen.x, screen.y} - Centre();
  // The aimed point moves against the finger: the view follows the finger.
  const Vector2 expected = c.drag * -1.0f;
  EXPECT_NEAR(moved.x, expected.x, 0.15f * c.drag.magnitude() + 1.0f) << c.name;
  EXPECT_NEAR(moved.y, expected.y, 0.15f * c.drag.magnitude() + 1.0f) << c.name;
  if (c.drag.y == 0.0f) {
    EXPECT_NEAR(camera().transform()->position().y, heightBefore, 0.02f)
        << "a sideways drag keeps the orbit's height";
  }

  // Lifting the finger throws; the view stays where the drag left it.
  const engine::Quaternion held = camera().transform()->rotation();
  input().Release();
  world.Advance(0.5f);
  EXPECT_LT(engine::Quaternion::Angle(held, camera().transform()->rotation()), 0.5f)
      << "no jump of the view on release";
}

INSTANTIATE_TEST_SUITE_P(Aim, EvenAimTest,
                         ::testing::Values(GainCase{"across_near", 5.0f, {60.0f, 0.0f}},
                                           GainCase{"across_far", 25.0f, {60.0f, 0.0f}},
                                           GainCase{"up_near", 5.0f, {0.0f, 60.0f}},
                                           GainCase{"up_far", 25.0f, {0.0f, 60.0f}},
                                           GainCase{"down_near", 5.0f, {0.0f, -30.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimTest, TheSavedSensitivityScalesBothAxesAlike) {
  Play();
  world.Advance(3.0f);
  rig->dragSensitivity = 2.0f;
  BlockOnRay(15.0f);
  const Vector3 point = ThrowAim::Current()->point;
  const Vector2 from{Centre().x, Centre().y * 0.6f};
  input().Press(from);
  world.Step();
  input().DragTo(from + Vector2{30.0f, 30.0f}, 6);
  world.Step(7);
  const Vector3 screen = camera().WorldToScreenPoint(point);
  EXPECT_NEAR(screen.x - Centre().x, -60.0f, 9.0f);
  EXPECT_NEAR(screen.y - Centre().y, -60.0f, 9.0f);
}

class FaceFightTest : public AimTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FaceFightTest, OnArrivalTheViewTurnsToTheNextGroupUnlessTheFingerIsDown) {
  const bool fingerDown = GetParam();
  Play(true);
  // Look away, then clear the first group: the walk goes to the next checkpoint.
  rig->xAxis.value = 60.0f;
  engine::Transform* first = layout().allEnemyGroups[0]->transform();
  for (int i = 0; i < first->childCount(); ++i) engine::Destroy(first->GetChild(i)->gameObject());
  const int checkpoint = game::PlayerController::currentCheckPointNum;
  if (fingerDown) input().Press({10.0f, 10.0f});
  for (int i = 0; i < 900 && game::PlayerController::currentCheckPointNum == checkpoint; ++i)
    world.Step();
  ASSERT_GT(game::PlayerController::currentCheckPointNum, checkpoint) << "never arrived";
  world.Advance(0.5f);
  const auto centre = game::NextFightCentre();
  ASSERT_TRUE(centre.has_value());
  const Vector3 screen = camera().WorldToScreenPoint(*centre);
  const float off = std::fabs(screen.x - Centre().x) / engine::Screen::width();
  if (fingerDown)
    EXPECT_GT(off, 0.1f) << "the finger was down: the view stays";
  else
    EXPECT_LT(off, 0.03f) << "the group stands at the screen's middle";
}

INSTANTIATE_TEST_SUITE_P(Aim, FaceFightTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "finger_down" : "finger_up"; });

// Level 1 teaches: its enemies, awake, stand until the first throw.
TEST_F(AimTest, LevelOnesEnemiesWaitForTheFirstThrow) {
  Play(true);
  std::vector<engine::Transform*> bodies;
  engine::Transform* first = layout().allEnemyGroups[0]->transform();
  for (int i = 0; i < first->childCount(); ++i) {
    engine::Transform* body =
        first->GetChild(i)->childCount() > 0 ? first->GetChild(i)->GetChild(0) : first->GetChild(i);
    if (auto* enemy = body->gameObject()->GetComponent<game::SmallEnemyController>()) {
      enemy->isActive = true;
      bodies.push_back(body);
    }
  }
  ASSERT_FALSE(bodies.empty());
  auto farthestMove = [&](const std::vector<Vector3>& from) {
    float most = 0.0f;
    for (size_t i = 0; i < bodies.size(); ++i)
      most = std::max(most, Vector3::Distance(from[i], bodies[i]->position()));
    return most;
  };
  auto where = [&] {
    std::vector<Vector3> at;
    for (engine::Transform* body : bodies) at.push_back(body->position());
    return at;
  };
  const std::vector<Vector3> before = where();
  world.Advance(2.0f);
  EXPECT_LT(farthestMove(before), 0.01f) << "awake, they wait for the first throw";
  input().Tap(Centre());
  const std::vector<Vector3> thrown = where();
  world.Advance(1.0f);
  EXPECT_GT(farthestMove(thrown), 0.5f) << "the throw sets them walking";
}

TEST(SolveThrowTest, TheLowerArcAndNothingBeyondReach) {
  const Vector3 gravity{0.0f, -9.81f, 0.0f};
  const auto velocity = game::SolveThrow({}, {20.0f, 0.0f, 0.0f}, 20.0f, gravity, 0.02f);
  ASSERT_TRUE(velocity.has_value());
  EXPECT_NEAR(velocity->magnitude(), 20.0f, 0.2f);
  EXPECT_LT(velocity->y, velocity->x) << "the lower of the two arcs";
  // Stepped as the physics steps it, it passes the point.
  const float time = 20.0f / velocity->x;
  const float steps = std::round(time / 0.02f);
  const Vector3 at = game::ThrowPointAt({}, *velocity, gravity, 0.02f, steps * 0.02f);
  EXPECT_LT(Vector3::Distance(at, {20.0f, 0.0f, 0.0f}), 0.3f);
  EXPECT_FALSE(game::SolveThrow({}, {60.0f, 0.0f, 0.0f}, 20.0f, gravity, 0.02f).has_value())
      << "beyond the farthest arc";
}

}  // namespace
