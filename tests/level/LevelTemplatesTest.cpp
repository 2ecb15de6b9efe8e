#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Startup.h"
#include "enemies/Hazards.h"
#include "enemies/MoveTweenForFlowerGears.h"
#include "level/GameplayManager.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "player/LevelsVariables.h"
#include "presentation/FloatingTexts.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr float kStartZ = -15.0f;  // where the level controller creates the character
constexpr float kBoardWidth = 1.8f;
constexpr float kHalfBody = 0.5f;  // half the depth of an enemy's body

std::vector<GameObject*> Descendants(GameObject* root,
                                     const std::function<bool(GameObject&)>& keep) {
  std::vector<GameObject*> found;
  std::function<void(Transform*)> walk = [&](Transform* t) {
    if (keep(*t->gameObject())) found.push_back(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
  };
  walk(root->transform());
  return found;
}

// Distance in the ground plane from a point to the walk's polyline.
float DistanceToWalk(const std::vector<Vector3>& walk, const Vector3& p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < walk.size(); ++i) {
    const float ax = walk[i].x, az = walk[i].z, bx = walk[i + 1].x, bz = walk[i + 1].z;
    const float dx = bx - ax, dz = bz - az;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - ax) * dx + (p.z - az) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    best = std::min(best, std::hypot(p.x - (ax + t * dx), p.z - (az + t * dz)));
  }
  return best;
}

// Every template of the level cycle as the game scene lists it, checked for what a level needs
// to be played through: each runs as its own case so a broken template names itself.
class LevelCycleTest : public ::testing::TestWithParam<int> {
 protected:
  LevelCycleTest() {
    app::RegisterComponentTypes();
    EXPECT_EQ(testing_support::LoadShippedMaterials(), "");
    library().SetAssetsDir(engine::AssetPaths::Root());
  }

  engine::ContentLibrary& library() { return engine::ContentLibrary::Of(world.engine()); }

  // The cycle's template at `index`, or null (with the reason recorded) when there is none.
  GameObject* Template(int index) {
    std::string error;
    EXPECT_TRUE(library().LoadScene(*world.engine().templateScene(), "scenes/Game.json", error))
        << error;
    for (GameObject* root : world.engine().templateScene()->GetRootGameObjects()) {
      auto* manager = root->GetComponent<game::GameplayManager>();
      if (!manager) continue;
      cycleLength = static_cast<int>(manager->lowLevelsGraphicsPrefabs.size());
      if (index >= cycleLength) return nullptr;
      return manager->lowLevelsGraphicsPrefabs[index].get();
    }
    ADD_FAILURE() << "the game scene has no level controller";
    return nullptr;
  }

  testing_support::TestWorld world;
  int cycleLength = 0;
};

TEST_P(LevelCycleTest, TemplateIsPlayableFromStartToReward) {
  GameObject* level = Template(GetParam());
  if (GetParam() >= cycleLength) GTEST_SKIP() << "the cycle holds " << cycleLength << " levels";
  ASSERT_NE(level, nullptr);
  SCOPED_TRACE(level->name());
  auto* layout = level->GetComponent<game::LevelsVariables>();
  ASSERT_NE(layout, nullptr) << "no layout record on the template root";
  ASSERT_NE(layout->sideBuildingsParent.get(), nullptr);

  // The reward zone is the last child, so the level start can hide it.
  Transform* root = level->transform();
  GameObject* zone = root->GetChild(root->childCount() - 1)->gameObject();
  EXPECT_EQ(zone->name(), "Level_End_Mini_Game_Parent");

  // Checkpoints in walking order, ahead of one another, one more than the groups fought.
  ASSERT_FALSE(layout->allEnemyGroups.empty());
  ASSERT_GT(layout->allCheckpoints.size(), layout->allEnemyGroups.size());
  std::vector<Vector3> walk = {{0, 0, kStartZ}};
  for (const auto& ref : layout->allCheckpoints) {
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_EQ(ref->tag(), "checkpoint");
    EXPECT_NE(ref->layer(), 0) << ref->name() << " would blind the aim ray";
    const Vector3 p = ref->transform()->position();
    EXPECT_GT(p.z, walk.back().z) << ref->name() << " is not ahead of the one before";
    walk.push_back(p);
  }

  // Each group stands inside the detector's box while the character waits at its stop, so
  // every enemy of it wakes and the walk cannot stall on one that never comes: the middle of
  // each enemy lies no further outside the box than half an enemy's body.
  std::vector<GameObject*> detectors =
      Descendants(level, [](GameObject& o) { return o.GetComponent<game::ObjectDetector>(); });
  ASSERT_EQ(detectors.size(), 1u);
  auto* box = detectors[0]->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  const Vector3 detectorOffset =
      detectors[0]->transform()->TransformPoint(box->center()) - Vector3{0, 0, kStartZ};
  for (size_t g = 0; g < layout->allEnemyGroups.size(); ++g) {
    GameObject* group = layout->allEnemyGroups[g].get();
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->transform()->childCount(), 0) << group->name() << " has no enemies";
    const Vector3 detector = walk[g] + detectorOffset;
    for (int e = 0; e < group->transform()->childCount(); ++e) {
      const Vector3 p = group->transform()->GetChild(e)->position();
      EXPECT_LT(std::fabs(p.x - detector.x), box->size().x * 0.5f + kHalfBody)
          << group->name() << " " << e;
      EXPECT_LT(std::fabs(p.z - detector.z), box->size().z * 0.5f + kHalfBody)
          << group->name() << " " << e;
    }
  }

  // The chasers' ground: a nav mesh from the template's surfaces joins every enemy to the stop
  // it walks at.
  engine::NavMesh mesh;
  int surfaces = 0;
  for (GameObject* o : Descendants(level, [](GameObject& o) {
         return o.GetComponent<engine::NavMeshSurface>() != nullptr;
       })) {
    EXPECT_TRUE(o->GetComponent<engine::NavMeshSurface>()->AddTo(mesh));
    ++surfaces;
  }
  ASSERT_GT(surfaces, 0);
  ASSERT_TRUE(mesh.Bake()) << mesh.Error();
  for (size_t g = 0; g < layout->allEnemyGroups.size(); ++g) {
    Transform* group = layout->allEnemyGroups[g]->transform();
    for (int e = 0; e < group->childCount(); ++e) {
      const engine::NavPath path =
          mesh.FindPath(engine::ToGlm(group->GetChild(e)->position()), engine::ToGlm(walk[g]));
      EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << group->name() << " " << e;
    }
  }

  // One finish line on the last leg.
  std::vector<GameObject*> finishes =
      Descendants(level, [](GameObject& o) { return o.tag() == "Finish"; });
  ASSERT_EQ(finishes.size(), 1u);
  const float finishZ = finishes[0]->transform()->position().z;
  EXPECT_LT(finishZ, walk.back().z);
  EXPECT_GT(finishZ, walk[walk.size() - 2].z);

  // Coins lie on the walk, low over the road, apart, and spin.
  std::vector<GameObject*> coins =
      Descendants(level, [](GameObject& o) { return o.tag() == "coin"; });
  ASSERT_GE(coins.size(), 5u);
  for (size_t i = 0; i < coins.size(); ++i) {
    EXPECT_NE(coins[i]->layer(), 0) << coins[i]->name();
    auto* collider = coins[i]->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr) << coins[i]->name();
    EXPECT_TRUE(collider->isTrigger()) << coins[i]->name();
    const Vector3 p = coins[i]->transform()->position();
    EXPECT_LT(DistanceToWalk(walk, p), 0.3f) << coins[i]->name() << " is off the walk";
    EXPECT_LT(p.y, 0.9f) << coins[i]->name() << " floats at head height";
    EXPECT_NE(coins[i]->GetComponentInChildren<game::CoinHandler>(true), nullptr)
        << coins[i]->name() << " does not spin";
    for (size_t j = i + 1; j < coins.size(); ++j)
      EXPECT_GE(Vector3::Distance(p, coins[j]->transform()->position()), 1.9f)
          << coins[i]->name() << " and " << coins[j]->name() << " run together";
  }

  // Reward targets straight ahead of the last stop, a short upward drag from the aim, and far
  // enough apart that no board covers another wherever their swings are.
  std::vector<GameObject*> targets =
      Descendants(zone, [](GameObject& o) { return o.tag() == "endreward"; });
  ASSERT_GE(targets.size(), 2u);
  struct Span {
    float lo, hi;
  };
  std::vector<Span> spans;
  for (GameObject* target : targets) {
    auto* swing = target->GetComponent<game::MoveTweenForFlowerGears>();
    ASSERT_NE(swing, nullptr);
    const Vector3 p = target->transform()->position();
    EXPECT_GT(p.y, 1.5f) << target->name();
    EXPECT_LT(p.y, 2.6f) << target->name();
    EXPECT_GT(p.z - walk.back().z, 12.0f) << target->name();
    EXPECT_LT(p.z - walk.back().z, 24.0f) << target->name();
    EXPECT_LT(std::fabs(p.x - walk.back().x), 4.5f) << target->name() << " is off to the side";
    spans.push_back({std::min(p.x, swing->xPos) - kBoardWidth / 2,
                     std::max(p.x, swing->xPos) + kBoardWidth / 2});
  }
  std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.lo < b.lo; });
  for (size_t i = 0; i + 1 < spans.size(); ++i)
    EXPECT_LE(spans[i].hi, spans[i + 1].lo) << "two reward targets can cover each other";
}

INSTANTIATE_TEST_SUITE_P(Cycle, LevelCycleTest, ::testing::Range(0, 24),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Template" + std::to_string(info.param + 1);
                         });

// Twelve places, not recolours: no two templates share their layout (the number of checkpoints,
// the groups' sizes and the turns of the walk) and their theme flags, and every theme is used.
TEST(LevelCycleVarietyTest, TemplatesDifferInLayoutAndCoverEveryTheme) {
  testing_support::TestWorld world;
  app::RegisterComponentTypes();
  ASSERT_EQ(testing_support::LoadShippedMaterials(), "");
  auto& library = engine::ContentLibrary::Of(world.engine());
  library.SetAssetsDir(engine::AssetPaths::Root());
  std::string error;
  ASSERT_TRUE(library.LoadScene(*world.engine().templateScene(), "scenes/Game.json", error))
      << error;
  const game::GameplayManager* manager = nullptr;
  for (GameObject* root : world.engine().templateScene()->GetRootGameObjects())
    if (auto* m = root->GetComponent<game::GameplayManager>()) manager = m;
  ASSERT_NE(manager, nullptr);
  ASSERT_GE(manager->lowLevelsGraphicsPrefabs.size(), 10u);

  std::set<std::string> layouts;
  bool snow = false, fog = false, castle = false, plain = false, water = false;
  for (const auto& ref : manager->lowLevelsGraphicsPrefabs) {
    const auto* layout = ref->GetComponent<game::LevelsVariables>();
    ASSERT_NE(layout, nullptr) << ref->name();
    std::string key = std::to_string(layout->allCheckpoints.size()) + "/";
    for (const auto& group : layout->allEnemyGroups)
      key += std::to_string(group->transform()->childCount());
    key += "/";
    for (const auto& checkpoint : layout->allCheckpoints)
      key += std::to_string(std::lround(checkpoint->transform()->position().x)) + ",";
    key += std::to_string(layout->isSnowLevels) + std::to_string(layout->isColorfulFog) +
           std::to_string(layout->isCastleLevel) + std::to_string(layout->isWaterBackground) +
           std::to_string(layout->isBossLevel);
    EXPECT_TRUE(layouts.insert(key).second) << ref->name() << " repeats another layout: " << key;
    snow |= layout->isSnowLevels;
    fog |= layout->isColorfulFog;
    castle |= layout->isCastleLevel;
    water |= layout->isWaterBackground;
    plain |= !layout->isSnowLevels && !layout->isColorfulFog && !layout->isCastleLevel;
  }
  EXPECT_TRUE(snow && fog && castle && plain && water);
  // The colour keys cycle at a length of their own, so the same place comes back in another
  // colour once the templates have gone round.
  EXPECT_NE(manager->fogColorGradient.colorKeys().size(), manager->lowLevelsGraphicsPrefabs.size());
}

}  // namespace
