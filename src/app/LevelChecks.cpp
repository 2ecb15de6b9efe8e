/*
 * Inspects a level that stands in a scene and lists what would keep it from being played through,
 * carrying on after most problems so that one run reports many. The layout record on the root
 * gives the stops and enemy groups, and a pass over the object tree finds the finish, the coins
 * and the detector. The geometric checks then work from those lists. The walk is traced before the
 * coins are checked, because they are measured against it.
 */
#include "app/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "enemies/MoveTweenForFlowerGears.h"
#include "level/LevelAssembler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "player/LevelsVariables.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector3;

// How far a path corner may miss the point it was asked for: the checkpoint bars are 8 m wide.
constexpr float kArrival = 1.0f;
// An enemy's body reaches this far around its position into the detector's box.
constexpr float kBody = 0.4f;
// The character's trigger and a coin's touch when the walk passes beside a coin.
constexpr float kCoinReach = 1.2f;
// Compared with the coin's world y, not with its height over the walk.
constexpr float kCoinHighest = 2.5f;
// The farthest a reward target may stand from the last stop, and the lowest and highest.
constexpr float kTargetReach = 30.0f;

// Builds the path from the object upwards and leaves out the level's own name, so an enemy under a
// group reads "Group/Enemy".
std::string PathOf(const GameObject& object, const GameObject& level) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform()->parent(); t && t->gameObject() != &level;
       t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

std::string Metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f m", value);
  return text;
}

// Height is ignored, so a point above or below the ground still counts as reached.
float FlatDistance(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Distance on the ground from `p` to the polyline `walk`.
float DistanceToWalk(const Vector3& p, const std::vector<Vector3>& walk) {
  // An empty walk is infinitely far away, so any limit compared with it is exceeded.
  float best = walk.empty() ? INFINITY : FlatDistance(p, walk.front());
  for (size_t i = 1; i < walk.size(); ++i) {
    const Vector3 a = walk[i - 1];
    const Vector3 ab{walk[i].x - a.x, 0, walk[i].z - a.z};
    const float length2 = ab.x * ab.x + ab.z * ab.z;
    // The legs of the walk repeat their shared stop, which makes segments of zero length; t = 0
    // avoids dividing by zero there.
    float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / length2 : 0.0f;
    // Clamping keeps the nearest point on the segment. From (0, 0) to (10, 0), the point (13, 4)
    // gives t = 1.3, cut to 1, and a distance of 5.
    t = std::clamp(t, 0.0f, 1.0f);
    best = std::min(best, FlatDistance(p, {a.x + ab.x * t, 0, a.z + ab.z * t}));
  }
  return best;
}

void Visit(GameObject& object, const std::function<void(GameObject&)>& visit) {
  visit(object);
  for (int i = 0; i < object.transform()->childCount(); ++i)
    Visit(*object.transform()->GetChild(i)->gameObject(), visit);
}

// Good for one Run: the lists are filled as it goes and never reset. The engine and the level are
// held by reference and must outlive it.
class Inspection {
 public:
  Inspection(engine::Engine& engine, GameObject& level, const Vector3& start)
      : engine_(engine), level_(level), start_(start) {}

  std::vector<LevelProblem> Run() {
    const auto* layout = level_.GetComponent<game::LevelsVariables>();
    if (!layout) {
      Problem(level_, "has no LevelsVariables layout record on its root");
      return problems_;
    }
    ReadStops(*layout);
    ReadGroups(*layout);
    Visit(level_, [this](GameObject& object) { Collect(object); });
    if (!finish_) Problem({}, "has no finish line (an object tagged \"Finish\")");
    if (!detector_) Problem({}, "has no Detector: no enemy would ever wake");
    CheckRewardZone();
    // Without a usable checkpoint there is only the start, so there is no leg to walk.
    if (stops_.size() < 2) return problems_;
    CheckWalk();
    CheckDetectorReach();
    CheckCoins();
    return problems_;
  }

 private:
  void Problem(const GameObject& object, const std::string& what) {
    problems_.push_back({PathOf(object, level_), what});
  }
  // An empty object name is used for problems of the level as a whole.
  void Problem(const std::string& object, const std::string& what) {
    problems_.push_back({object, what});
  }

  void ReadStops(const game::LevelsVariables& layout) {
    stops_.push_back(start_);
    if (layout.allCheckpoints.empty()) Problem({}, "lists no checkpoints (allCheckpoints)");
    for (size_t i = 0; i < layout.allCheckpoints.size(); ++i) {
      // A null entry is left out of both lists, which keeps stops_[i] paired with checkpoints_[i -
      // 1]. For A, null, B the stops are start, A, B and the checkpoints A, B.
      if (const GameObject* checkpoint = layout.allCheckpoints[i].get()) {
        checkpoints_.push_back(checkpoint);
        stops_.push_back(checkpoint->transform()->position());
      } else {
        Problem("allCheckpoints[" + std::to_string(i) + "]", "names no object");
      }
    }
  }

  void ReadGroups(const game::LevelsVariables& layout) {
    if (layout.allEnemyGroups.empty()) Problem({}, "lists no enemy groups (allEnemyGroups)");
    // There must be fewer groups than checkpoints: three checkpoints allow at most two groups. An
    // empty checkpoint list has been reported already and is not reported again here.
    if (layout.allEnemyGroups.size() >= layout.allCheckpoints.size() &&
        !layout.allCheckpoints.empty())
      Problem({}, "has " + std::to_string(layout.allEnemyGroups.size()) + " groups for " +
                      std::to_string(layout.allCheckpoints.size()) +
                      " checkpoints: the leg after the last group carries the finish line");
    for (size_t i = 0; i < layout.allEnemyGroups.size(); ++i) {
      GameObject* group = layout.allEnemyGroups[i].get();
      if (!group) {
        Problem("allEnemyGroups[" + std::to_string(i) + "]", "names no object");
        continue;
      }
      // An empty group is reported but still kept, so the groups after it stay matched to their
      // stops.
      if (group->transform()->childCount() == 0) Problem(*group, "holds no enemy");
      groups_.push_back(group);
    }
  }

  void Collect(GameObject& object) {
    // The first finish in tree order wins, while a later detector replaces an earlier one.
    if (object.CompareTag("Finish") && !finish_) finish_ = &object;
    if (object.CompareTag("coin")) coins_.push_back(&object);
    // Requiring the collider here lets CheckDetectorReach use it without a null test.
    if (object.name() == "Detector" && object.GetComponent<engine::BoxCollider>())
      detector_ = &object;
  }

  void CheckRewardZone() {
    const engine::Transform* root = level_.transform();
    GameObject* zone =
        root->childCount() > 0 ? root->GetChild(root->childCount() - 1)->gameObject() : nullptr;
    if (!zone || zone->name() != game::kRewardZoneName) {
      Problem({}, std::string("has no reward zone as its last child (\"") + game::kRewardZoneName +
                      "\")");
      return;
    }
    const auto targets = zone->GetComponentsInChildren<game::MoveTweenForFlowerGears>(true);
    if (targets.empty()) Problem(*zone, "holds no reward target");
    if (stops_.size() < 2) return;
    const Vector3 last = stops_.back();
    // The direction of the last leg decides what is ahead. If it runs along +z to z = 10, a target
    // at z = 12 passes, and one at z = 10 is level with the checkpoint and is reported.
    const Vector3 ahead = (last - stops_[stops_.size() - 2]).normalized();
    for (const auto* target : targets) {
      const Vector3 at = target->transform()->position();
      const float distance = Vector3::Distance(at, last);
      if (distance > kTargetReach)
        Problem(*target->gameObject(), "stands " + Metres(distance) +
                                           " from the last checkpoint, beyond a throw (" +
                                           Metres(kTargetReach) + ")");
      else if (Vector3::Dot(at - last, ahead) <= 0.0f)
        Problem(*target->gameObject(), "stands behind the last checkpoint");
    }
  }

  // The character walks from the start through every checkpoint in order.
  void CheckWalk() {
    const engine::NavMesh* mesh = engine::NavMeshSystem::Of(engine_).MeshFor(*level_.scene());
    if (!mesh) {
      Problem({}, "has no walkable ground (no navigation mesh: a NavMeshSurface under the walk)");
      return;
    }
    walk_.push_back(start_);
    for (size_t i = 1; i < stops_.size(); ++i) {
      // Each leg starts from the stop itself, not from where the previous path ended.
      const engine::NavPath path =
          mesh->FindPath(engine::ToGlm(stops_[i - 1]), engine::ToGlm(stops_[i]));
      const std::string from = i == 1 ? "the start" : checkpoints_[i - 2]->name();
      // This test comes first because the last corner is read below, and an empty path has none.
      if (path.status == engine::NavPathStatus::Invalid || path.corners.empty()) {
        Problem(*checkpoints_[i - 1],
                "has no navigation path from " + from + " (off the walkable ground)");
        // Dropping the part already traced makes CheckCoins skip its work, so coins on later legs
        // are not reported as off the walk.
        walk_.clear();
        return;
      }
      const Vector3 end = engine::ToEngine(path.corners.back());
      // Even a complete path may end away from the point asked for, so its last corner is measured
      // as well.
      if (path.status != engine::NavPathStatus::Complete ||
          FlatDistance(end, stops_[i]) > kArrival) {
        Problem(*checkpoints_[i - 1], "cannot be reached from " + from + ": the walk stops " +
                                          Metres(FlatDistance(end, stops_[i])) + " short");
        walk_.clear();
        return;
      }
      for (const glm::vec3& corner : path.corners) walk_.push_back(engine::ToEngine(corner));
    }
    if (finish_ && DistanceToWalk(finish_->transform()->position(), walk_) > kArrival)
      Problem(*finish_, "lies off the walk: the character never crosses it");
  }

  // At each stop the detector rides at its start offset from the character; every enemy of the
  // group fought from there must stand inside its box, or it never wakes.
  void CheckDetectorReach() {
    if (!detector_) return;
    const auto* box = detector_->GetComponent<engine::BoxCollider>();
    const Vector3 scale = detector_->transform()->lossyScale();
    // With a size of 6 and a scale of 2, the half width is 6 * 2 / 2 + 0.4 = 6.4 m. Height stays 0
    // because only x and z are compared.
    const Vector3 half{box->size().x * scale.x / 2 + kBody, 0, box->size().z * scale.z / 2 + kBody};
    const Vector3 offset = detector_->transform()->position() - start_;
    // Group 0 is fought from the start and group i from stops_[i]; groups beyond the last stop are
    // not measured.
    for (size_t i = 0; i < groups_.size() && i < stops_.size(); ++i) {
      const Vector3 centre = stops_[i] + offset + box->center();
      for (int k = 0; k < groups_[i]->transform()->childCount(); ++k) {
        const GameObject* enemy = groups_[i]->transform()->GetChild(k)->gameObject();
        const Vector3 at = enemy->transform()->position();
        if (std::abs(at.x - centre.x) > half.x || std::abs(at.z - centre.z) > half.z)
          Problem(*enemy, "stands outside the detector's box from its stop (" +
                              std::string(i == 0 ? "the start" : checkpoints_[i - 1]->name()) +
                              "): it never wakes");
      }
    }
  }

  // Coins are taken by walking through them.
  void CheckCoins() {
    // The walk is empty when CheckWalk found no full path.
    if (walk_.size() < 2) return;
    for (const GameObject* coin : coins_) {
      const Vector3 at = coin->transform()->position();
      const float off = DistanceToWalk(at, walk_);
      // A coin gets one problem at most, and its height matters only when it is near enough to the
      // walk.
      if (off > kCoinReach)
        Problem(*coin, "lies " + Metres(off) + " off the walk: the character never takes it");
      else if (at.y > kCoinHighest)
        Problem(*coin, "hangs " + Metres(at.y) + " up, over the character's head");
    }
  }

  engine::Engine& engine_;
  GameObject& level_;
  Vector3 start_;
  std::vector<Vector3> stops_;  // the start, then each checkpoint
  std::vector<const GameObject*> checkpoints_;
  std::vector<GameObject*> groups_;
  std::vector<const GameObject*> coins_;
  std::vector<Vector3> walk_;  // the navigation path through every stop
  const GameObject* finish_ = nullptr;
  const GameObject* detector_ = nullptr;
  std::vector<LevelProblem> problems_;
};

}  // namespace

// Positions are read as they are now, so the level must already be in place, with its navigation
// mesh built. An empty result means that no check found a problem.
std::vector<LevelProblem> InspectLevel(engine::Engine& engine, engine::GameObject& level,
                                       const engine::Vector3& start) {
  return Inspection(engine, level, start).Run();
}

}  // namespace app
