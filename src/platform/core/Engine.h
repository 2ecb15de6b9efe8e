#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/CoroutineScheduler.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// The state of a background scene load.
struct AsyncOperation {
  int buildIndex = -1;
  bool isDone = false;
  float progress = 0.0f;
  std::string error;  // why the load failed; empty when it did not
};

// Builds the objects of a scene into `scene`; returns false (with a reason) if it cannot.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

// One running app: the clock, the scenes, the frame loop, the engine systems and the timed
// sequences. Exactly one engine is current at a time.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  // One frame of `deltaTime` seconds of real time.
  void Frame(float deltaTime);

  Clock& clock() { return clock_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  // Time spent by system and by component type; off until turned on.
  FrameProfile& profile() { return profile_; }

  // Systems, found by type; one per type. Adding a second of a type replaces the first in
  // its place in the frame order (tests swap in their own back ends this way).
  template <typename T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    PutSystem(std::type_index(typeid(T)), std::move(system));
    return raw;
  }
  template <typename T>
  T* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Engine-wide state that is not a frame system (the content libraries, render and physics
  // settings, the SDKs): one T per engine, made on first use, dropped after the systems.
  template <typename T>
  T& Service() {
    std::shared_ptr<void>& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Scenes.
  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  // Holds templates: never loaded, so its objects never run.
  Scene* templateScene() const { return templates_.get(); }
  void RegisterBuildScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasBuildScene(int buildIndex) const;
  // The load runs at the start of the next frame; the new scene then replaces the old one.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // The last load that failed, if any; the app stops on it.
  const std::string& loadError() const { return loadError_; }

  // Objects.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);
  // Copies a tree to the root of `scene`, which may be a scene still being built.
  GameObject* Instantiate(const GameObject& original, Scene& scene);
  void Destroy(Object* object, float delay = 0.0f);
  void DontDestroyOnLoad(GameObject* object);
  // Walks every object of the loaded scenes depth first; stop by returning false.
  void ForEachGameObject(const std::function<bool(GameObject&)>& visit,
                         bool includeInactive = false) const;

  // Called by game objects as components come and go.
  void ComponentAttached(Component* component);
  void ComponentDetached(Component* component);
  void ComponentEnabled(Component* component);
  // The live components that override a frame hook, in attach order; entries of components
  // detached since the last compaction are null.
  const std::vector<Component*>& ComponentsWith(FrameHook hook) const {
    return hookLists_[static_cast<size_t>(hook)];
  }

 private:
  void PutSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  void ProcessPendingLoad();
  void RunPendingStarts();
  void RunFixedSteps();
  void RunDueDestroys();
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void UnloadScene(Scene& scene);
  std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& context);
  std::unique_ptr<GameObject> CopyTree(const GameObject& original);
  GameObject* Place(std::unique_ptr<GameObject> copy, Transform* parent, Scene* scene = nullptr);
  void CompactComponents();
  static bool Walk(GameObject& object, const std::function<bool(GameObject&)>& visit,
                   bool includeInactive);
  void RunHook(FrameHook hook);
  void RunHookTimed(const std::vector<Component*>& list, void (Component::*hook)());
  // Calls `phase` on every system in frame order, timing each while the profile is on.
  template <typename Phase>
  void ForEachSystem(Phase&& phase);

  static Engine* current_;
  Engine* previous_ = nullptr;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  Clock clock_;
  double fixedAccumulator_ = 0.0;
  CoroutineScheduler coroutines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<size_t> systemRows_;  // each system's row of the profile
  FrameProfile profile_;
  size_t loadRow_, startRow_, coroutineRow_, destroyRow_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  struct BuildScene {
    std::string name;
    SceneBuilder builder;
  };
  std::unordered_map<int, BuildScene> buildScenes_;
  std::shared_ptr<AsyncOperation> pendingLoad_;
  std::string loadError_;

  std::vector<Component*> hookLists_[kFrameHookCount];
  size_t nullEntries_[kFrameHookCount] = {};
  std::vector<Ref<Component>> pendingStart_;
  struct PendingDestroy {
    ObjectId id;
    double due;
  };
  std::vector<PendingDestroy> pendingDestroys_;
};

}  // namespace engine
