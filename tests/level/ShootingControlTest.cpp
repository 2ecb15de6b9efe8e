// The gun of ranged fights: when it comes up, and the stream of shots a held finger fires.

#include <string>

#include "enemies/Boss.h"
#include "enemies/RangedEnemies.h"
#include "enemies/SmallEnemyController.h"
#include "level/LevelFixture.h"
#include "level/ShootingControl.h"
#include "platform/core/Objects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace level_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::StaticChecks;

// Both tests share this scene: the camera stands at height 2 behind the origin and the boss waits
// at z 12. Its control fires copies of shotTemplate, and Shots() later finds them among the live
// rigid bodies.
class ShootingControlTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    GameObject* camera = Object("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 2, -4});
    manager = Manager();
    shotTemplate = Object("Shot");
    shotTemplate->transform()->SetPosition({0, -100, 0});
    // Gravity stays off so a copy keeps its height in flight; the stream test expects y 2 within
    // 0.01 after as much as a second in the air.
    shotTemplate->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    manager->bulletPrefab = shotTemplate;
    manager->bulletSpawnPosRef = Object("Spawn");
    manager->bulletDirectionPosRef = Object("Direction");
    GameObject* character = Object("Player");
    character->AddComponent<game::PlayerController>();
    thrower = character->AddComponent<game::ThrowController>();
    hint = Object("Hint");
    control = manager->gameObject()->AddComponent<game::ShootingControl>();
    control->hint = hint;
    boss = Object("Boss")->AddComponent<game::Boss>();
    boss->transform()->SetPosition({0, 0, 12});
    // The two frames let the components start before the statics below are written, so start-up
    // cannot overwrite the values the tests rely on.
    world->Step(2);
    StaticChecks::canManualControl = true;
    game::PlayerController::isMovingToNextPoint = false;
  }

  std::vector<GameObject*> Shots() const {
    std::vector<GameObject*> shots;
    // The template has a rigid body and the same name as its copies, so the name alone would count
    // it as a shot; it is left out by identity.
    for (auto* body : engine::FindObjectsOfType<engine::Rigidbody>())
      if (body->gameObject() != shotTemplate.get() && body->gameObject()->name() == "Shot")
        shots.push_back(body->gameObject());
    return shots;
  }

  game::GameplayManager* manager = nullptr;
  game::ThrowController* thrower = nullptr;
  game::ShootingControl* control = nullptr;
  game::Boss* boss = nullptr;
  engine::Ref<GameObject> shotTemplate, hint;
};

// Held, the finger fires a steady stream along the camera's aim and the hint shows; lifted,
// it keeps the axe in the hand.
TEST_F(ShootingControlTest, HoldingFiresAStreamAlongTheAimAndTheLiftThrowsNothing) {
  boss->isActive = true;
  world->Step();
  EXPECT_TRUE(control->fighting());
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_TRUE(Shots().empty()) << "no shot without the finger";

  input().Press({270, 480});
  // One second holds 1 / shotInterval shots, give or take one for where the first falls. An
  // interval of 0.1 would allow 9 to 11.
  world->Advance(1.0f);
  const std::vector<GameObject*> shots = Shots();
  EXPECT_NEAR(static_cast<float>(shots.size()), 1.0f / control->shotInterval, 1.0f);
  for (GameObject* shot : shots) {
    const Vector3 velocity = shot->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(velocity.magnitude(), control->shotSpeed, 0.5f);
    // A dot product above 0.99 keeps the shot within about 8 degrees of +Z.
    EXPECT_GT(Vector3::Dot(velocity.normalized(), Vector3::forward()), 0.99f);
    EXPECT_NEAR(shot->transform()->position().y, 2.0f, 0.01f) << "on the camera's aim";
  }

  boss->isActive = false;  // the fight ends while the finger is still down
  world->Step();
  EXPECT_FALSE(control->fighting());
  EXPECT_FALSE(hint->activeSelf());
  // The lift comes after the fight is over, so this checks that the gun keeps the pointer through
  // the frame of the release and gives it up one frame later. Without that hold the same lift
  // could reach the axe.
  input().Release();
  world->Step();
  EXPECT_TRUE(game::ShootingControl::TakesPointer()) << "the lift belongs to the gun";
  EXPECT_TRUE(thrower->hasWeapon);
  world->Step();
  EXPECT_FALSE(game::ShootingControl::TakesPointer());
}

// The gun comes up only for a ranged threat in reach, with play live, the character standing
// and no alert melee enemy near; the axe comes first.
TEST_F(ShootingControlTest, ComesUpOnlyForARangedThreatInReachWithNoMeleeEnemyNear) {
  struct Case {
    const char* what;
    bool awake;
    float distance;
    bool alertMelee;
    bool walking;
    bool up;
  };
  // The melee enemy stands at z 6 in every row, so its alertness is what changes, not its place.
  GameObject* melee = Object("Small Enemy");
  melee->transform()->SetPosition({1, 0, 6});
  auto* small = melee->AddComponent<game::SmallEnemyController>();
  world->Step();
  // Each row after the first changes one input of the row that brings the gun up, so a failure
  // points at one condition. The scene is shared, which is why the loop sets all four inputs anew.
  // The rows at 12 and 25 put the limit of the reach somewhere between the two.
  for (const Case& c : {Case{"awake boss", true, 12, false, false, true},
                        Case{"boss asleep", false, 12, false, false, false},
                        Case{"boss out of reach", true, 25, false, false, false},
                        Case{"an alert melee enemy near", true, 12, true, false, false},
                        Case{"walking", true, 12, false, true, false}}) {
    SCOPED_TRACE(c.what);
    boss->isActive = c.awake;
    boss->transform()->SetPosition({0, 0, c.distance});
    small->isActive = c.alertMelee;
    game::PlayerController::isMovingToNextPoint = c.walking;
    world->Step();
    EXPECT_EQ(control->fighting(), c.up);
    EXPECT_EQ(hint->activeSelf(), c.up);
  }
}

// A chaser counts once its group's detector has woken it: one of the next group, still asleep
// in reach, keeps the gun down, or it would take the finger from the axe the group in front needs.
TEST_F(ShootingControlTest, AChaserRaisesTheGunOnlyOnceAwake) {
  boss->isActive = false;
  auto* chaser = Object("Chaser")->AddComponent<game::Enemy_Ai_Follow_CK>();
  chaser->transform()->SetPosition({0, 0, 14});
  world->Step();
  EXPECT_FALSE(control->fighting()) << "asleep";
  chaser->isActive = true;
  world->Step();
  EXPECT_TRUE(control->fighting()) << "awake";
}

}  // namespace
}  // namespace level_test
