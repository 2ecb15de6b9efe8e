/*
 * Runs the game's frames and owns the scenes, systems and component lists they work on. Frame
 * advances the clock, swaps in a requested scene, then calls starts, fixed steps, hooks,
 * coroutines and due destroys in a fixed order. Components enter per-hook lists when attached and
 * leave null entries when detached, so a running pass keeps valid indexes; the lists are compacted
 * after the destroys. Destroy and LoadSceneAsync only queue their work for a set point of the
 * frame, while DestroyNow acts at once. Instantiate copies a tree, redirects its inner references,
 * places it in a scene and then activates it.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
// With a 0.02 s step and 0.3 s owed, eight steps use 0.16 s and the remaining 0.14 s is cut to one
// step of 0.02 s.
constexpr int kMaxFixedStepsPerFrame = 8;
// An OnDestroy hook may queue further destroys, which the next pass picks up. The cap ends a chain
// that keeps feeding itself; what is left waits for the next frame.
constexpr int kMaxDestroyPasses = 16;
}  // namespace

// Engines nest like a stack: each remembers the one that was current and puts it back when
// destroyed, so they must be destroyed in reverse order of construction.
Engine::Engine()
    : previous_(current_),
      active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      templates_(std::make_unique<Scene>("Templates", -1)) {
  current_ = this;
  loadRow_ = profile_.RowFor("scene loads");
  startRow_ = profile_.RowFor("component starts");
  coroutineRow_ = profile_.RowFor("coroutines");
  destroyRow_ = profile_.RowFor("destroys");
  active_->loaded_ = true;
  persistent_->loaded_ = true;
}

// Scenes go first because unloading calls every system and runs component hooks, which may still
// need systems and services. current_ is restored last, so those hooks still find this engine.
Engine::~Engine() {
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  UnloadScene(*templates_);
  coroutines_.Sweep();
  systems_.clear();
  services_.clear();
  current_ = previous_;
}

// A second system of the same type takes over the first one's slot, which keeps its place in the
// phase order and its profile row. systems_ and systemRows_ must stay parallel: ForEachSystem uses
// one index for both.
void Engine::PutSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  auto existing = systemsByType_.find(type);
  if (existing != systemsByType_.end()) {
    for (auto& slot : systems_)
      if (slot.get() == existing->second) {
        slot = std::move(system);
        break;
      }
  } else {
    systems_.push_back(std::move(system));
    systemRows_.push_back(profile_.RowFor(ReadableTypeName(type.name())));
  }
  systemsByType_[type] = raw;
}

void Engine::RegisterBuildScene(int buildIndex, std::string name, SceneBuilder builder) {
  buildScenes_[buildIndex] = {std::move(name), std::move(builder)};
}

bool Engine::HasBuildScene(int buildIndex) const {
  return buildScenes_.count(buildIndex) > 0;
}

// A known index is only noted here and built at the start of the next Frame, so the caller's scene
// stays alive while its hooks finish. An unknown index gives an operation that is already done and
// carries the error.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->buildIndex = buildIndex;
  if (!HasBuildScene(buildIndex)) {
    operation->error = "no scene with build index " + std::to_string(buildIndex);
    Log::Write("Scene load failed: " + operation->error);
    loadError_ = operation->error;
    operation->isDone = true;
    return operation;
  }
  pendingLoad_ = operation;
  return operation;
}

void Engine::ProcessPendingLoad() {
  if (!pendingLoad_) return;
  // Moving the request out empties pendingLoad_ first, so a load requested while this one runs is
  // kept for the next frame.
  std::shared_ptr<AsyncOperation> operation = std::move(pendingLoad_);
  const BuildScene& build = buildScenes_.at(operation->buildIndex);
  auto scene = std::make_unique<Scene>(build.name, operation->buildIndex);
  std::string error;
  if (!build.builder(*scene, error)) {
    // A scene that does not build is dropped whole; the old one stays.
    UnloadScene(*scene);
    operation->error = error.empty() ? "the scene could not be built" : error;
    loadError_ = operation->error;
    Log::Write("Scene load failed: " + operation->error);
    operation->isDone = true;
    return;
  }
  // The old scene is unloaded only now that the new one has been built. The roots are refreshed
  // further down, once active_ is the new scene, so whatever that sets off already finds it in
  // place.
  UnloadScene(*active_);
  active_ = std::move(scene);

  active_->loaded_ = true;
  for (GameObject* root : active_->GetRootGameObjects()) root->RefreshActive();
  operation->progress = 1.0f;
  operation->isDone = true;
}

// Systems hear of the unload while the objects still exist. The loop relies on DestroyNow taking
// each root out of roots_.
void Engine::UnloadScene(Scene& scene) {
  for (auto& system : systems_) system->SceneUnloading(scene);
  while (!scene.roots_.empty()) DestroyNow(scene.roots_.back().get());
}

void Engine::Frame(float deltaTime) {
  Clock& c = clock_;
  c.unscaledDeltaTime = deltaTime;
  // With a maximumDeltaTime of 0.1 and a timeScale of 0.5, a frame of 0.4 s adds 0.05 to the
  // scaled time and the full 0.4 to the unscaled time.
  c.deltaTime = std::min(deltaTime, c.maximumDeltaTime) * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += deltaTime;
  ++c.frameCount;
  coroutines_.SetClock(c.frameCount, c.time, c.unscaledTime);

  {
    const FrameProfile::Scope timed(profile_, loadRow_);
    ProcessPendingLoad();
  }
  ForEachSystem([](EngineSystem& system) { system.BeginFrame(); });
  RunPendingStarts();
  RunFixedSteps();
  // Components enabled during the fixed steps get their Start here, before the first Update pass
  // that could reach them.
  RunPendingStarts();

  RunHook(FrameHook::Update);
  {
    const FrameProfile::Scope timed(profile_, coroutineRow_);
    coroutines_.ResumeFrame();
  }
  RunHook(FrameHook::LateUpdate);
  ForEachSystem([](EngineSystem& system) { system.LateFrame(); });
  {
    const FrameProfile::Scope timed(profile_, destroyRow_);
    // Destroys run after the hooks and LateFrame, so an object queued during the frame lives
    // through the rest of its passes, and EndFrame sees the scene without it.
    RunDueDestroys();
  }
  ForEachSystem([](EngineSystem& system) { system.EndFrame(); });
}

template <typename Phase>
void Engine::ForEachSystem(Phase&& phase) {
  if (!profile_.enabled()) {
    for (auto& system : systems_) phase(*system);
    return;
  }
  // One clock reading serves as the end of a system and the start of the next, so three systems
  // need four readings rather than six.
  FrameProfile::Clock::time_point start = FrameProfile::Clock::now();
  for (size_t i = 0; i < systems_.size(); ++i) {
    phase(*systems_[i]);
    const FrameProfile::Clock::time_point end = FrameProfile::Clock::now();
    profile_.Add(systemRows_[i], end - start);
    start = end;
  }
}

void Engine::RunFixedSteps() {
  Clock& c = clock_;
  // Frame time is saved up and spent in whole steps: 0.05 s with a step of 0.02 s gives two steps
  // and carries 0.01 s over.
  fixedAccumulator_ += c.deltaTime;
  const double step = c.fixedDeltaTime;
  int steps = 0;
  const float frameDelta = c.deltaTime;
  // The small tolerance lets a step run when rounding leaves the sum a hair short. A step of zero
  // or less runs nothing.
  while (step > 0.0 && fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    c.fixedTime += step;
    c.inFixedStep = true;
    // Within a step deltaTime reads as the step length, so code shared by FixedUpdate and Update
    // can use one field; the frame's value is put back after each step.
    c.deltaTime = static_cast<float>(step);
    RunHook(FrameHook::FixedUpdate);
    {
      const FrameProfile::Scope timed(profile_, coroutineRow_);
      coroutines_.ResumeFixedStep();
    }
    ForEachSystem([step](EngineSystem& system) { system.FixedStep(static_cast<float>(step)); });
    c.inFixedStep = false;
    c.deltaTime = frameDelta;
  }
  // Past the cap the simulation falls behind rather than spiralling.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Engine::RunPendingStarts() {
  const FrameProfile::Scope timed(profile_, startRow_);
  while (!pendingStart_.empty()) {
    // A Start may enable more components and so add to pendingStart_. Swapping the list out keeps
    // this iteration valid, and the outer loop runs the newcomers in the same call.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* component = ref.get();
      // The reference may have lost its component since it was queued, and a component enabled
      // more than once before its start is queued more than once.
      if (!component || component->started_) continue;
      if (!component->isActiveAndEnabled() || component->destroying_) {
        // Starts later, when it is enabled again.
        continue;
      }
      // Set before the call, so that a Start which disables and enables its own component does not
      // queue it again.
      component->started_ = true;
      component->Start();
    }
  }
}

namespace {

// Whether a component in a hook list takes this pass's call.
// Component::isActiveAndEnabled spelled out, so that it inlines: it is asked of every entry of
// every pass.
bool Runs(const Component* component) {
  // Null entries are those ComponentDetached left behind in the list.
  if (!component || !component->started() || !component->enabled()) return false;
  const GameObject* object = component->gameObject();
  return object && object->activeInHierarchy();
}

// One pass of one hook: a tight loop of one virtual call each.
template <void (Component::*Hook)()>
void RunPass(const std::vector<Component*>& list) {
  // Components attached during the pass wait for the next one.
  for (size_t i = 0, n = list.size(); i < n; ++i)
    if (Component* component = list[i]; Runs(component)) (component->*Hook)();
}

// The order must match the FrameHook enumerators, since RunHook picks an entry by the hook's
// number.
constexpr void (Component::*kHooks[kFrameHookCount])() = {
    &Component::Update, &Component::LateUpdate, &Component::FixedUpdate, &Component::OnGUI};

}  // namespace

// The switch turns the hook into a template argument, giving each pass its own loop; the timed
// variant takes a member pointer instead.
void Engine::RunHook(FrameHook hook) {
  const std::vector<Component*>& list = hookLists_[static_cast<size_t>(hook)];
  if (profile_.enabled()) return RunHookTimed(list, kHooks[static_cast<size_t>(hook)]);
  switch (hook) {
    case FrameHook::Update:
      return RunPass<&Component::Update>(list);
    case FrameHook::LateUpdate:
      return RunPass<&Component::LateUpdate>(list);
    case FrameHook::FixedUpdate:
      return RunPass<&Component::FixedUpdate>(list);
    case FrameHook::OnGUI:
      return RunPass<&Component::OnGUI>(list);
    case FrameHook::Count:
      return;
  }
}

// The same pass with each call timed into its component type's row.
void Engine::RunHookTimed(const std::vector<Component*>& list, void (Component::*hook)()) {
  // Walked by index because a hook may attach components, which can reallocate the list, or detach
  // some, which leaves nulls. The size taken at the start keeps newcomers out of this pass.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* component = list[i];
    if (!Runs(component)) continue;
    // The row first: a hook may destroy its component.
    const size_t row = profile_.RowForType(component->TypeName());
    const FrameProfile::Clock::time_point start = FrameProfile::Clock::now();
    (component->*hook)();
    profile_.Add(row, FrameProfile::Clock::now() - start);
  }
}

// Bit h of the mask selects list h: a type overriding Update and FixedUpdate has mask 5 and joins
// lists 0 and 2. The slot recorded lets ComponentDetached find the entry without a search.
void Engine::ComponentAttached(Component* component) {
  const uint32_t hooks = component->FrameHooks();
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    if (!(hooks & (1u << h))) continue;
    component->hookSlots_[h] = static_cast<uint32_t>(hookLists_[h].size());
    hookLists_[h].push_back(component);
  }
}

void Engine::ComponentDetached(Component* component) {
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    uint32_t& slot = component->hookSlots_[h];
    if (slot == Component::kNoSlot) continue;
    // The entry is nulled rather than erased, since erasing would shift the slots of later
    // components and disturb a pass in progress. Clearing the slot makes a second detach do
    // nothing.
    hookLists_[h][slot] = nullptr;
    slot = Component::kNoSlot;
    ++nullEntries_[h];
  }
}

void Engine::ComponentEnabled(Component* component) {
  if (!component->started_) pendingStart_.emplace_back(component);
}

void Engine::CompactComponents() {
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    // A list is left alone while it has fewer than 64 nulls and they make up less than a quarter
    // of it: 10 nulls in 100 entries stay, 10 in 40 are squeezed out.
    if (nullEntries_[h] < 64 && nullEntries_[h] * 4 < list.size()) continue;
    size_t out = 0;
    for (Component* component : list) {
      if (!component) continue;
      // The recorded slot must follow the entry as it moves down, or a later detach would null
      // another component's entry. The order of the survivors does not change.
      component->hookSlots_[h] = static_cast<uint32_t>(out);
      list[out++] = component;
    }
    list.resize(out);
    nullEntries_[h] = 0;
  }
}

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  if (auto* transform = dynamic_cast<Transform*>(object)) {
    Log::Write("Destroying the transform component is not allowed; destroy its game object.");
    (void)transform;
    return;
  }
  // The id is stored rather than the pointer because the object may be gone when its time comes.
  // The delay counts scaled time, so it stands still while timeScale is 0, and a negative delay
  // counts as none.
  pendingDestroys_.push_back({object->objectId(), clock_.time + std::max(0.0f, delay)});
}

void Engine::RunDueDestroys() {
  for (int pass = 0; pass < kMaxDestroyPasses && !pendingDestroys_.empty(); ++pass) {
    std::vector<ObjectId> due;
    // Entries not yet due gather at the front and due ones at the back, both in the order
    // requested.
    auto keep = std::stable_partition(
        pendingDestroys_.begin(), pendingDestroys_.end(),
        [this](const PendingDestroy& p) { return p.due > clock_.time + 1e-6; });
    // The due ids are copied out and their entries erased before any hook runs, because a hook may
    // call Destroy and grow pendingDestroys_.
    for (auto it = keep; it != pendingDestroys_.end(); ++it) due.push_back(it->id);
    pendingDestroys_.erase(keep, pendingDestroys_.end());
    if (due.empty()) break;
    for (ObjectId id : due) {
      Object* object = Object::Find(id);
      // When Find gives null, both casts give null too and the id is skipped.
      if (auto* gameObject = dynamic_cast<GameObject*>(object))
        DestroyNow(gameObject);
      else if (auto* component = dynamic_cast<Component*>(object))
        DestroyNow(component);
    }
  }
  // In Frame this point lies after the hook passes and the coroutines, so moving list entries and
  // freeing ended routines disturbs no loop over them.
  CompactComponents();
  coroutines_.Sweep();
}

namespace {

// Lists the object itself first and each parent before its children, which sets the order of the
// hooks in DestroyNow.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectSubtree(t->GetChild(i)->gameObject(), out);
}

}  // namespace

void Engine::DestroyNow(GameObject* object) {
  if (!object || object->destroying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  coroutines_.StopAllUnder(*object);
  // The whole subtree is marked before the first hook, so a hook that calls DestroyNow on one of
  // these objects returns at once.
  for (GameObject* o : subtree) o->destroying_ = true;
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      if (c->enableCalled_) {
        // Cleared before the call, so the flag no longer asks for OnDisable if the hook leads back
        // to this component.
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
    o->activeInHierarchy_ = false;
  }
  // A second round, so the OnDisable calls of the whole subtree come before its first OnDestroy. A
  // component that never awoke gets no OnDestroy.
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) c->OnDestroy();
      ComponentDetached(c);
    }
  // Free the subtree: take it out of its owner's list.
  auto& owner = object->transform()->SiblingList();
  auto it = std::find_if(owner.begin(), owner.end(),
                         [object](const auto& o) { return o.get() == object; });
  if (it != owner.end()) {
    // Ownership moves to a local and the list entry goes first, so the list is already in order
    // when the object and the children it owns are freed at the end of the block.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    owner.erase(it);
  }
}

void Engine::DestroyNow(Component* component) {
  if (!component || component->destroying_) return;
  GameObject* object = component->gameObject();
  coroutines_.StopAll(*component);
  component->destroying_ = true;
  if (component->enableCalled_) {
    component->enableCalled_ = false;
    component->OnDisable();
  }
  if (component->awoken_) component->OnDestroy();
  ComponentDetached(component);
  // Detach comes last because the component must not be used after it.
  if (object) object->Detach(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Ownership between scenes is held at the root, so passing a child moves its entire tree.
  Transform* root = object->transform()->root();
  GameObject* rootObject = root->gameObject();
  if (rootObject->scene_ == persistent_.get()) return;
  auto& from = rootObject->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(),
                         [rootObject](const auto& o) { return o.get() == rootObject; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  rootObject->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

// Builds the copy without a scene and without activating it; Place and RefreshActive do that
// later. Each original is mapped to its copy on the way, which CopyTree needs to redirect
// references.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, CloneContext& context) {
  auto copy = std::unique_ptr<GameObject>(new GameObject(original.name_));
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  context.MapCopy(original.objectId(), copy->objectId());
  // The copy's own transform replaces the default one, keeping the authored pose.
  Transform* originalTransform = original.transform_;
  {
    auto transform = std::unique_ptr<Transform>(
        static_cast<Transform*>(originalTransform->CloneComponent().release()));
    transform->gameObject_ = copy.get();
    context.MapCopy(originalTransform->objectId(), transform->objectId());
    copy->transform_ = transform.get();
    // Slot 0 holds the transform, so this frees the default one and the loop below starts at 1.
    copy->components_[0] = std::move(transform);
  }
  for (size_t i = 1; i < original.components_.size(); ++i) {
    const Component* component = original.components_[i].get();
    if (component->destroying_) continue;
    std::unique_ptr<Component> clone = component->CloneComponent();
    context.MapCopy(component->objectId(), clone->objectId());
    clone->gameObject_ = copy.get();
    // The copy joins the hook lists now, but Runs passes it over until it is started and its
    // object is active.
    ComponentAttached(clone.get());
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : originalTransform->children_) {
    if (child->destroying_) continue;
    std::unique_ptr<GameObject> childCopy = CloneTree(*child, context);
    childCopy->transform_->parent_ = copy->transform_;
    copy->transform_->children_.push_back(std::move(childCopy));
  }
  return copy;
}

namespace {

void AddSources(const GameObject& object, CloneContext& context) {
  context.AddSource(object.objectId());
  for (const auto& component : object.components()) context.AddSource(component->objectId());
  Transform* t = object.transform();
  for (int i = 0; i < t->childCount(); ++i) AddSources(*t->GetChild(i)->gameObject(), context);
}

}  // namespace

std::unique_ptr<GameObject> Engine::CopyTree(const GameObject& original) {
  CloneContext context;
  // The ids of the whole tree must be known before the first copy is made, since a component may
  // refer to an object that is cloned later.
  AddSources(original, context);
  std::unique_ptr<GameObject> copy = CloneTree(original, context);
  // Resolving waits until the tree is complete: a reference from one child to its sibling then
  // points to the sibling's copy.
  context.Resolve();
  return copy;
}

GameObject* Engine::Place(std::unique_ptr<GameObject> copy, Transform* parent, Scene* scene) {
  GameObject* raw = copy.get();
  // A scene passed in wins, then the parent's scene, then the active one.
  if (!scene) scene = parent ? parent->gameObject()->scene_ : active_.get();
  raw->SetSceneRecursive(scene);
  raw->transform_->parent_ = parent;
  raw->transform_->MarkTreeDirty();
  if (parent)
    parent->children_.push_back(std::move(copy));
  else
    scene->roots_.push_back(std::move(copy));
  return raw;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* placed = Place(CopyTree(original), parent);
  placed->RefreshActive();
  return placed;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  GameObject* placed = Place(CopyTree(original), parent);
  // The pose is set after parenting and before activation, so whatever RefreshActive sets off
  // finds the object where it belongs.
  placed->transform_->SetPosition(position);
  placed->transform_->SetRotation(rotation);
  placed->RefreshActive();
  return placed;
}

GameObject* Engine::Instantiate(const GameObject& original, Scene& scene) {
  GameObject* placed = Place(CopyTree(original), nullptr, &scene);
  placed->RefreshActive();
  return placed;
}

// False means that the visitor asked to stop, and it travels up through every level. A skipped
// object returns true, so its own children are left out but its siblings are still visited.
bool Engine::Walk(GameObject& object, const std::function<bool(GameObject&)>& visit,
                  bool includeInactive) {
  if (object.destroying_) return true;
  if (!includeInactive && !object.activeInHierarchy_) return true;
  if (!visit(object)) return false;
  // By index: a visit may add children.
  const auto& children = object.transform_->children_;
  for (size_t i = 0; i < children.size(); ++i)
    if (!Walk(*children[i], visit, includeInactive)) return false;
  return true;
}

// Visits the active scene before the persistent one and leaves templates out; a visitor returning
// false ends the walk over both.
void Engine::ForEachGameObject(const std::function<bool(GameObject&)>& visit,
                               bool includeInactive) const {
  for (Scene* scene : {active_.get(), persistent_.get()})
    for (GameObject* root : scene->GetRootGameObjects())
      if (!Walk(*root, visit, includeInactive)) return;
}

}  // namespace engine
