/*
 * Advances each tween once per LateFrame: time is added, the channel begins once the delay has
 * passed, and eased progress is applied until Finish sets the end state and calls the completion.
 * Handles carry only an id and look the record up again on each call. Ending a tween just marks it
 * done; RemoveDone erases records after the pass, so references held during a completion callback
 * stay valid.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

namespace {

// Frame times summed in floating point land a hair before or after a leg's end.
constexpr double kTimeEpsilon = 1e-6;

// The two flags record that an object was given, because an empty Ref alone can't tell a destroyed
// object from one never set. An object that is neither a game object nor a component is linked
// without an owner, and null clears both.
void LinkTo(TweenCore& core, Object* object) {
  core.link = Ref<Object>(object);
  core.hasLink = object != nullptr;
  GameObject* owner = dynamic_cast<GameObject*>(object);
  if (!owner)
    if (auto* component = dynamic_cast<Component*>(object)) owner = component->gameObject();
  core.owner = Ref<GameObject>(owner);
  core.hasOwner = owner != nullptr;
}

// The raw progress at the end of the leg that `active` seconds fall in.
float LegEnd(const TweenSettings& s, double active) {
  // A finite ping-pong ends by its number of legs, whatever the time: 2 legs end on leg 1, back at
  // 0. An endless one ends the leg it is in: at 1.2 s with a duration of 0.5 that is leg 2, which
  // ends at 1.
  if (s.loopType != LoopType::PingPong) return 1.0f;
  int64_t leg = 0;
  if (s.loops > 0)
    leg = s.loops - 1;
  else if (s.duration > 0.0f)
    leg = static_cast<int64_t>(std::floor(std::max(0.0, active) / s.duration));
  return leg % 2 == 1 ? 0.0f : 1.0f;
}

}  // namespace

TweenCore* TweenHandle::Core() const {
  Engine* engine = Engine::Current();
  // Id 0 marks an empty handle; the runner numbers tweens from 1.
  if (!engine || id_ == 0) return nullptr;
  TweenRunner* runner = engine->GetSystem<TweenRunner>();
  return runner ? runner->Find(id_) : nullptr;
}

TweenHandle& TweenHandle::SetEase(EaseType ease) {
  if (TweenCore* core = Core()) core->settings.ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Progress is measured from elapsed minus delay, so a new delay after the start would make the
  // tween jump.
  if (TweenCore* core = Core(); core && !core->begun)
    core->settings.delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (TweenCore* core = Core()) {
    // Any negative count means endless, and 0 is raised to one leg.
    core->settings.loops = count < 0 ? -1 : std::max(1, count);
    core->settings.loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (TweenCore* core = Core()) core->settings.unscaledTime = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetLink(Object* object) {
  if (TweenCore* core = Core()) LinkTo(*core, object);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenCore* core = Core()) core->settings.onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Pause() {
  if (TweenCore* core = Core()) core->stopped = true;
}

void TweenHandle::Play() {
  // Elapsed time is kept while stopped, so the tween goes on from the same progress.
  // TweenRunner::Stop sets the same flag, so this undoes that too.
  if (TweenCore* core = Core()) core->stopped = false;
}

void TweenHandle::Kill(bool complete) {
  // A record found by Core() implies a current engine, so dereferencing it here holds.
  if (TweenCore* core = Core()) TweenRunner::Of(*Engine::Current()).End(*core, complete);
}

TweenRunner& TweenRunner::Of(Engine& engine) {
  if (TweenRunner* runner = engine.GetSystem<TweenRunner>()) return *runner;
  return *engine.AddSystem(std::make_unique<TweenRunner>(engine));
}

TweenRunner* TweenRunner::Current() {
  Engine* engine = Engine::Current();
  return engine ? &Of(*engine) : nullptr;
}

TweenHandle TweenRunner::Start(std::string kind, std::unique_ptr<TweenChannel> channel,
                               TweenSettings settings, Object* link) {
  auto core = std::make_unique<TweenCore>();
  core->id = nextId_++;
  core->kind = std::move(kind);
  core->channel = std::move(channel);
  core->settings = std::move(settings);
  core->settings.delay = std::max(0.0f, core->settings.delay);
  core->createdFrame = engine_.clock().frameCount;
  LinkTo(*core, link);
  TweenHandle handle(core->id);
  // The raw pointer is taken before the move below and stays valid when tweens_ grows, since each
  // record has its own heap allocation.
  byId_[core->id] = core.get();
  tweens_.push_back(std::move(core));
  return handle;
}

TweenCore* TweenRunner::Find(uint64_t id) {
  auto it = byId_.find(id);
  // A finished record stays in the map until the pass ends, but counts as absent.
  return it == byId_.end() || it->second->done ? nullptr : it->second;
}

// The visitor may change flags but must not add or erase records while tweens_ is being iterated.
// The count covers every unfinished tween on the object, including those already in the requested
// state.
template <typename Visit>
int TweenRunner::ForEachOn(const GameObject& object, Visit visit) const {
  int count = 0;
  for (const auto& core : tweens_)
    if (!core->done && core->hasOwner && core->owner.get() == &object) {
      visit(*core);
      ++count;
    }
  return count;
}

int TweenRunner::Count(const GameObject& object) const {
  return ForEachOn(object, [](TweenCore&) {});
}

int TweenRunner::Stop(const GameObject& object) {
  return ForEachOn(object, [](TweenCore& core) { core.stopped = true; });
}

int TweenRunner::Resume(const GameObject& object) {
  return ForEachOn(object, [](TweenCore& core) { core.stopped = false; });
}

int TweenRunner::Kill(const GameObject& object) {
  return ForEachOn(object, [](TweenCore& core) { core.done = true; });
}

size_t TweenRunner::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) { return !core->done; }));
}

bool TweenRunner::BeginIfDue(TweenCore& core) {
  if (core.begun) return true;
  if (core.elapsed + kTimeEpsilon < core.settings.delay) return false;
  // Set before the call, so Begin runs at most once for a tween.
  core.begun = true;
  if (!core.channel->Begin()) {
    core.done = true;
    return false;
  }
  // Length is known only after Begin. A length of 10 at speed 4 gives 2.5 s; a length of 0 gives
  // duration 0, which Advance finishes at once.
  if (core.settings.speed && *core.settings.speed > 0.0f)
    core.settings.duration = core.channel->Length() / *core.settings.speed;
  return true;
}

void TweenRunner::Finish(TweenCore& core, float rawProgress) {
  core.channel->Apply(Ease(core.settings.ease, rawProgress));
  // Marked done before the callback, so a Kill from inside it finds no tween and the completion
  // can't run twice.
  core.done = true;
  // Copied: the callback may start or end tweens, this one's record included.
  std::function<void()> onComplete = core.settings.onComplete;
  if (onComplete) onComplete();
}

void TweenRunner::End(TweenCore& core, bool complete) {
  if (core.done) return;
  if (!complete || !core.channel->Alive()) {
    core.done = true;
    return;
  }
  // A tween still in its delay is moved to the end of it, so that it can begin and read its start
  // state before the end state is applied. If Begin fails, no completion is called.
  core.elapsed = std::max(core.elapsed, static_cast<double>(core.settings.delay));
  if (!BeginIfDue(core)) return;
  Finish(core, LegEnd(core.settings, core.elapsed - core.settings.delay));
}

void TweenRunner::Advance(TweenCore& core, float deltaTime, uint64_t frame) {
  if (core.done) return;
  if ((core.hasLink && !core.link) || (core.hasOwner && !core.owner) || !core.channel->Alive()) {
    core.done = true;  // its object is gone: no completion
    return;
  }
  // No time is added while stopped or inactive, so a pending delay waits as well.
  if (core.stopped || (core.hasOwner && !core.owner->activeInHierarchy())) return;
  if (core.createdFrame != frame) core.elapsed += deltaTime;
  if (!BeginIfDue(core)) return;

  const TweenSettings& s = core.settings;
  const double active = core.elapsed - s.delay;
  // A duration of 0 must be caught before the division below, and ends even an endless tween.
  // Otherwise 3 legs of 0.5 s finish at 1.5 s of active time.
  if (s.duration <= 0.0f ||
      (s.loops > 0 && active + kTimeEpsilon >= static_cast<double>(s.duration) * s.loops)) {
    Finish(core, LegEnd(s, active));
    return;
  }
  const double legs = active / s.duration;
  const double leg = std::floor(legs);
  const float within = static_cast<float>(legs - leg);
  // Odd ping-pong legs run backward: at 1.25 s with a duration of 1, leg is 1 and within is 0.25,
  // so the raw progress is 0.75. The mirroring comes before the ease.
  const bool backward = s.loopType == LoopType::PingPong && static_cast<int64_t>(leg) % 2 == 1;
  core.channel->Apply(Ease(s.ease, backward ? 1.0f - within : within));
}

void TweenRunner::RemoveDone() {
  // The map goes first, while the records that hold the ids still exist.
  for (const auto& core : tweens_)
    if (core->done) byId_.erase(core->id);
  std::erase_if(tweens_, [](const auto& core) { return core->done; });
}

void TweenRunner::LateFrame() {
  const Clock& clock = engine_.clock();
  // Tweens started by a completion during the pass join it at their start state.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // A completion may append to tweens_ and reallocate it, so the loop goes by index and holds
    // the record's own pointer, which doesn't move.
    TweenCore* core = tweens_[i].get();
    Advance(*core, core->settings.unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime,
            clock.frameCount);
  }
  RemoveDone();
}

}  // namespace engine
