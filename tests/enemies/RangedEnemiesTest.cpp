// The boss, the shooter, the chaser and the projectiles, built from the shipped templates and
// run with real physics.

#include <string>

#include "app/Startup.h"
#include "enemies/Boss.h"
#include "enemies/EnemyFixture.h"
#include "enemies/Hazards.h"
#include "enemies/NoticeCue.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Objects.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "presentation/CameraFollow.h"

namespace enemies_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::Boss;
using game::StaticChecks;

class RangedEnemyTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    app::RegisterComponentTypes();
    ASSERT_EQ(testing_support::LoadShippedMaterials(), "");
    engine::ContentLibrary::Of(world->engine()).SetAssetsDir(engine::AssetPaths::Root());
    popTemplate = Object("Pop");
    blastTemplate = Object("Big Blast");
    manager->ballPopEfx = popTemplate;
    manager->fireBlastBigEfx = blastTemplate;
    lifeStatus = Object("Life Status");
    lifeBar = Object("Life Bar", lifeStatus->transform());
    lifeStatus->SetActive(false);
    lifeBar->SetActive(false);
    manager->PlayerLifeStatusParent = lifeStatus;
    manager->playerLifeStatusBarParent = lifeBar;
    fill = Object("Fill", lifeBar->transform())->AddComponent<engine::Image>();
    manager->playerLifeStatusBarFillImage = fill;

    // The character as its template has it: a kinematic body with a trigger capsule.
    player = Object("Player");
    player->SetTag("Player");
    player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetCenter({0, 0.9f, 0});
    player->AddComponent<game::PlayerController>();
    world->Step();
    StaticChecks::canManualControl = true;
  }

  GameObject* Spawn(const std::string& file, Vector3 at, Vector3 euler = {}) {
    std::string error;
    GameObject* templ = engine::ContentLibrary::Of(world->engine()).LoadPrefab(file, error);
    EXPECT_NE(templ, nullptr) << error;
    return templ ? engine::Instantiate(*templ, at, Quaternion::Euler(euler)) : nullptr;
  }
  // A player shot from `at` along `direction` at 30 m/s, as the gun fires it.
  engine::Ref<GameObject> Shoot(Vector3 at, Vector3 direction) {
    GameObject* shot = Spawn("prefabs/effects/Bullet.json", at);
    shot->GetComponent<engine::Rigidbody>()->AddForce(direction.normalized() * 30.0f,
                                                      engine::ForceMode::Impulse);
    return engine::Ref<GameObject>(shot);
  }
  // Copies of an effect template in the scene.
  static int Copies(const engine::Ref<GameObject>& templ) {
    int count = 0;
    for (const auto* t : engine::FindObjectsOfType<engine::Transform>())
      if (t->gameObject() != templ.get() && t->gameObject()->name().rfind(templ->name(), 0) == 0)
        ++count;
    return count;
  }
  template <typename T>
  static int Count() {
    return static_cast<int>(engine::FindObjectsOfType<T>().size());
  }
  // Runs frames until `done` holds, at most `limit` of them; false if it never did.
  template <typename F>
  bool StepUntil(F done, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world->Step();
    }
    return done();
  }

  engine::Ref<GameObject> popTemplate, blastTemplate, lifeStatus, lifeBar;
  engine::Ref<engine::Image> fill;
  GameObject* player = nullptr;
};

// The detector riding ahead of the character wakes the boss: the life bar comes up and the boss
// fires every half second from its muzzle while it swings between its two orientations.
TEST_F(RangedEnemyTest, DetectorWakesTheBossWhichFiresAndSwings) {
  GameObject* bossObject = Spawn("prefabs/enemies/Boss.json", {0, 0, 12}, {0, 180, 0});
  auto* boss = bossObject->GetComponent<Boss>();
  world->Step();
  world->Advance(1.5f);
  EXPECT_EQ(Count<game::BossBullet>(), 0) << "asleep, it holds its fire";
  EXPECT_FALSE(lifeBar->activeInHierarchy());

  GameObject* detector = Spawn("prefabs/enemies/Detector.json", {0, 1.5f, 8});
  detector->GetComponent<game::CameraFollow>()->SetEnabled(false);
  world->Step(3);
  EXPECT_TRUE(boss->isActive);
  EXPECT_TRUE(lifeBar->activeInHierarchy());
  detector->SetActive(false);

  EXPECT_EQ(Count<game::BossBullet>(), 0) << "its first shot waits out the warning";
  world->Advance(game::NoticeCue::kWarningLead);
  const int first = Count<game::BossBullet>();
  EXPECT_EQ(first, 1);
  world->Advance(1.0f);
  EXPECT_EQ(Count<game::BossBullet>(), first + 2);
  StaticChecks::canManualControl = false;
  world->Advance(1.0f);
  EXPECT_EQ(Count<game::BossBullet>(), first + 2) << "no fire while play is not live";

  // A leg of the swing takes about 2.3 s at lerpTime 1.
  const int index = boss->angleIndex();
  bool turned = false;
  for (int frame = 0; frame < 150 && !turned; ++frame) {
    world->Step();
    turned = boss->angleIndex() != index;
  }
  EXPECT_TRUE(turned) << "the leg ended within 2.5 s";
  const float yaw = bossObject->transform()->eulerAngles().y;
  EXPECT_GT(yaw, 165.0f);
  EXPECT_LT(yaw, 195.0f);
}

// Hits 1 to 250 each take one point and the shot, and shrink the bar; hit 251 blows the boss up,
// opens the wall, hides the bar and flies on.
TEST_F(RangedEnemyTest, BossFallsToTheTwoHundredFiftyFirstHit) {
  GameObject* wall = Object("Path Blocker Wall");
  GameObject* bossObject = Spawn("prefabs/enemies/Boss.json", {0, 0, 10}, {0, 180, 0});
  bossObject->GetComponent<Boss>()->pathBlockerWall = wall;
  world->Step();
  bossObject->GetComponent<Boss>()->EnableBossLifeBarFunc();
  ASSERT_TRUE(lifeBar->activeInHierarchy());
  const engine::Ref<GameObject> boss(bossObject);

  for (int hit = 1; hit <= 250; ++hit) {
    const float before = fill->fillAmount;
    const engine::Ref<GameObject> shot = Shoot({0, 2.3f, 5}, {0, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return !shot; })) << "shot " << hit << " was not taken";
    ASSERT_EQ(Boss::bossHealth, 250.0f - static_cast<float>(hit));
    ASSERT_TRUE(fill->fillAmount < before || before <= 0.002f) << "hit " << hit;
  }
  EXPECT_TRUE(boss);
  EXPECT_TRUE(wall->activeSelf());
  EXPECT_GE(fill->fillAmount, 0.0f);

  // One of its shots is still in the air, away from the character.
  const engine::Ref<GameObject> inFlight(
      Spawn("prefabs/enemies/BossBullet.json", {6, 1.5f, 4}, {0, 180, 0}));
  const int pops = Copies(popTemplate);
  const engine::Ref<GameObject> last = Shoot({0, 2.3f, 5}, {0, 0, 1});
  ASSERT_TRUE(StepUntil([&] { return !boss; }));
  EXPECT_TRUE(last) << "the shot that finished the boss flies on";
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_FALSE(lifeBar->activeInHierarchy());
  EXPECT_EQ(Copies(blastTemplate), 1);
  EXPECT_FALSE(inFlight) << "the boss's shots burst with it";
  EXPECT_EQ(Copies(popTemplate), pops + 1);
}

// Every boss that starts fills the shared health again.
TEST_F(RangedEnemyTest, ASecondBossResetsTheSharedHealth) {
  Spawn("prefabs/enemies/Boss.json", {-6, 0, 10});
  world->Step();
  Boss::bossHealth = 40.0f;
  Spawn("prefabs/enemies/Boss.json", {6, 0, 10});
  world->Step();
  EXPECT_EQ(Boss::bossHealth, 250.0f);
}

// An enemy shot that reaches the character ends a live run with a pop; after a death or the
// level end it passes through. Both kinds fly at their own speed.
TEST_F(RangedEnemyTest, EnemyShotEndsOnlyALiveRun) {
  struct Case {
    const char* file;
    float speed;
    bool live;
  };
  for (const Case& c : {Case{"prefabs/enemies/BossBullet.json", 5.0f, true},
                        Case{"prefabs/enemies/BossBullet.json", 5.0f, false},
                        Case{"prefabs/enemies/EnemyBullet.json", 1.0f, true}}) {
    SCOPED_TRACE(std::string(c.file) + (c.live ? " live" : " not live"));
    StaticChecks::canManualControl = c.live;
    StaticChecks::canCheckForGameOver = true;
    const int pops = Copies(popTemplate);
    const engine::Ref<GameObject> shot(Spawn(c.file, {0, 1.2f, -2.0f * c.speed}));
    world->Advance(1.0f);
    if (shot) {
      EXPECT_NEAR(shot->transform()->position().z, -c.speed, 0.1f * c.speed);
    }
    world->Advance(1.5f);
    if (c.live) {
      EXPECT_FALSE(shot);
      EXPECT_FALSE(StaticChecks::canCheckForGameOver) << "game over";
      EXPECT_EQ(Copies(popTemplate), pops + 1);
    } else {
      ASSERT_TRUE(shot);
      EXPECT_GT(shot->transform()->position().z, 1.0f) << "flew on past the character";
      EXPECT_TRUE(StaticChecks::canCheckForGameOver);
      EXPECT_EQ(Copies(popTemplate), pops);
      engine::Destroy(shot.get());
    }
    world->Step();
  }
}

// A player shot meeting an enemy shot takes both away, with the pop at the player shot.
TEST_F(RangedEnemyTest, PlayerShotTakesDownAnEnemyShot) {
  const engine::Ref<GameObject> enemyShot(
      Spawn("prefabs/enemies/BossBullet.json", {0, 1.5f, 12}, {0, 180, 0}));
  world->Step();
  const engine::Ref<GameObject> shot = Shoot({0, 1.5f, 2}, {0, 0, 1});
  Vector3 shotAt;
  ASSERT_TRUE(StepUntil([&] {
    if (shot) shotAt = shot->transform()->position();
    return !shot && !enemyShot;
  }));
  ASSERT_EQ(Copies(popTemplate), 1);
  for (const auto* t : engine::FindObjectsOfType<engine::Transform>())
    if (t->gameObject() != popTemplate.get() && t->gameObject()->name().rfind("Pop", 0) == 0) {
      EXPECT_LT(Vector3::Distance(t->position(), shotAt), 1.0f);
    }
}

// The shooter keeps facing the character, fires every 5 s once awake (the first shot a warning
// lead after it woke), and one shot pops it.
TEST_F(RangedEnemyTest, ShooterFacesFiresWhileAwakeAndPopsToOneShot) {
  GameObject* shooterObject = Spawn("prefabs/enemies/Shooter.json", {4, 0, 10});
  auto* shooter = shooterObject->GetComponent<game::Enemy_Ai_Custom_CK>();
  world->Advance(2.0f);
  const Vector3 toPlayer =
      (player->transform()->position() - shooterObject->transform()->position());
  EXPECT_GT(Vector3::Dot(shooterObject->transform()->forward(), toPlayer.normalized()), 0.99f);
  EXPECT_EQ(Count<game::EnemyBullet>(), 0);

  shooter->isActive = true;
  world->Advance(game::NoticeCue::kWarningLead - 0.1f);
  EXPECT_EQ(Count<game::EnemyBullet>(), 0) << "the warning comes first";
  world->Advance(0.15f);
  EXPECT_EQ(Count<game::EnemyBullet>(), 1);
  world->Advance(4.8f);
  EXPECT_EQ(Count<game::EnemyBullet>(), 1);
  world->Advance(0.3f);
  EXPECT_EQ(Count<game::EnemyBullet>(), 2);

  // Out of the way of its own shots, which the player's would take down first.
  shooter->isActive = false;
  for (auto* enemyShot : engine::FindObjectsOfType<game::EnemyBullet>())
    engine::Destroy(enemyShot->gameObject());
  world->Step();
  const engine::Ref<GameObject> shooterRef(shooterObject);
  const Vector3 body = shooterObject->transform()->position() + Vector3(0, 1.4f, 0);
  const Vector3 from(0, 1.4f, 3);
  const engine::Ref<GameObject> shot = Shoot(from, body - from);
  ASSERT_TRUE(StepUntil([&] { return !shooterRef; }));
  EXPECT_FALSE(shot);
  EXPECT_EQ(Copies(popTemplate), 1) << "the yellow enemy pop";
}

// A chaser waits with its group until the detector wakes it, however long play has been live: one
// of a later group that ran at the character early would end up behind it, where nobody can
// reach it and its group never clears. Awake, it walks at the character over the mesh while play
// is live; once play stops it walks on to the last place it was sent to, stands there, and takes
// up the chase when play resumes.
TEST_F(RangedEnemyTest, ChaserWaitsForTheDetectorThenWalksOnToItsLastDestination) {
  GameObject* ground = Object("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->transform()->SetLocalScale({60, 1, 60});
  ground->AddComponent<engine::BoxCollider>();
  auto* surface = ground->AddComponent<engine::NavMeshSurface>();
  surface->center = {0, 0.5f, 0};
  surface->size = {1, 0, 1};
  GameObject* chaser = Spawn("prefabs/enemies/Chaser.json", {0, 0, 24});
  world->Advance(4.0f);
  EXPECT_LT(Vector3::Distance(chaser->transform()->position(), {0, 0, 24}), 0.05f)
      << "asleep, it keeps its place";
  EXPECT_FALSE(chaser->GetComponent<game::Enemy_Ai_Follow_CK>()->isActive);

  GameObject* detector = Spawn("prefabs/enemies/Detector.json", {0, 1.5f, 20});
  detector->GetComponent<game::CameraFollow>()->SetEnabled(false);
  world->Step(3);
  EXPECT_TRUE(chaser->GetComponent<game::Enemy_Ai_Follow_CK>()->isActive);
  detector->SetActive(false);

  world->Advance(0.5f);
  EXPECT_LT(chaser->transform()->position().z, 24.0f) << "awake, it comes on";
  StaticChecks::canManualControl = false;
  player->transform()->SetPosition({10, 0, -10});
  world->Advance(12.0f);
  const Vector3 at = chaser->transform()->position();
  EXPECT_NEAR(Vector3::Distance(at, {0, 0, 0}), 3.0f, 0.6f) << "stands at its stopping distance";
  world->Advance(1.0f);
  EXPECT_LT(Vector3::Distance(chaser->transform()->position(), at), 0.05f) << "and stays";

  StaticChecks::canManualControl = true;
  world->Advance(8.0f);
  EXPECT_NEAR(Vector3::Distance(chaser->transform()->position(), player->transform()->position()),
              3.0f, 0.6f);
}

}  // namespace
}  // namespace enemies_test
