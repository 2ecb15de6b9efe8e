/*
 * Runs the shipped character against shipped obstacles and kill zones and checks what the contact
 * changes. The fixture adds a scripted vibration service and a GameplayManager to the base world;
 * a test then places prefabs, spawns the character and steps the world so that physics reports the
 * entries. Results are read from the static state of PlayerController and StaticChecks, from the
 * recorded pulses and from the log.
 */
#include <memory>
#include <string>

#include "PlayerFixture.h"
#include "enemies/Hazards.h"
#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/ScriptedVibration.h"
#include "platform/sdk/Sdk.h"

namespace {

using engine::GameObject;
using engine::Ref;
using game::PlayerController;
using game::StaticChecks;

// The shipped character walking into the shipped obstacle and kill zone: its body is a trigger,
// so what it meets arrives as trigger entries.
class ContactsTest : public player_test::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The Sdk takes ownership of the service; the fixture keeps only a plain pointer to read the
    // pulses. The base SetUp has to run first, because it creates the world used below.
    vibration = &engine::Sdk::Current().Use(std::make_unique<engine::ScriptedVibration>());
    manager = world->Create("GameplayManager")->AddComponent<game::GameplayManager>();
  }
  GameObject* Place(const std::string& file, engine::Vector3 at) {
    std::string error;
    GameObject* tmpl = library().LoadPrefab(file, error);
    EXPECT_NE(tmpl, nullptr) << error;
    return engine::Instantiate(*tmpl, at, engine::Quaternion::identity());
  }
  void Checkpoint(float z) {
    GameObject* point = world->Create("Checkpoint");
    point->SetTag("checkpoint");
    point->transform()->SetPosition({0, 0, z});
    point->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    // Listed before Spawn, whose first step makes the level layout count its lists.
    level->allCheckpoints.emplace_back(point);
  }

  engine::ScriptedVibration* vibration = nullptr;
  game::GameplayManager* manager = nullptr;
};

TEST_F(ContactsTest, AnObstacleOnTheWalkingLineIsKnockedAwayAndTheWalkGoesOn) {
  Checkpoint(8);
  Checkpoint(30);
  // The Ref turns false once the object is destroyed, so the test can ask after it when a plain
  // pointer would dangle.
  Ref<GameObject> obstacle(Place("prefabs/enemies/Obstacle.json", {0, 0.25f, 4}));
  Spawn();
  player->playerAutoMoveSpeed = 3.0f;
  PlayerController::isMovingToNextPoint = true;
  player->canWalkingDelay = true;
  world->Advance(3.0f);

  EXPECT_FALSE(obstacle) << "the obstacle with its one child is removed";
  EXPECT_FLOAT_EQ(player->playerAutoMoveSpeed, PlayerController::playerStartSpeed);
  EXPECT_EQ(vibration->Pulses(), std::vector<int>{30});
  EXPECT_TRUE(StaticChecks::canCheckForGameOver) << "an obstacle does not end the run";
  EXPECT_EQ(PlayerController::currentCheckPointNum, 1) << "the walk reached its checkpoint";
}

TEST_F(ContactsTest, EverySkinHearsWhatItsBodyMeets) {
  for (int i = 0; i < 8; ++i) {
    const std::string file = "prefabs/players/Skin0" + std::to_string(i) + ".json";
    std::string error;
    GameObject* skin = library().LoadPrefab(file, error);
    ASSERT_NE(skin, nullptr) << error;
    EXPECT_NE(skin->GetComponent<game::DetectPlayerTrigger>(), nullptr) << file;
  }
}

struct KillZoneCase {
  const char* when;
  bool live;
  bool endsRun;
};

class KillZoneFallTest : public ContactsTest, public ::testing::WithParamInterface<KillZoneCase> {};

TEST_P(KillZoneFallTest, FallingInEndsOnlyALiveRun) {
  Place("prefabs/enemies/KillZone.json", {0, -6, 0});
  Spawn();
  // Set after Spawn, which itself turns control on.
  StaticChecks::canManualControl = GetParam().live;
  engine::Log::Clear();
  // Put half a unit above the zone's origin at y -6, so three steps are enough for the entry
  // without a long fall.
  character->transform()->SetPosition({0, -5.5f, 0});
  world->Step(3);
  EXPECT_EQ(engine::Log::Contains("GameplayManager: game over"), GetParam().endsRun)
      << GetParam().when;
  EXPECT_EQ(StaticChecks::canCheckForGameOver, !GetParam().endsRun);
}

INSTANTIATE_TEST_SUITE_P(Play, KillZoneFallTest,
                         ::testing::Values(KillZoneCase{"while play is live", true, true},
                                           KillZoneCase{"after the level is over", false, false}));

}  // namespace
