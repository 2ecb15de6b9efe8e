/*
 * Runs a controller's state machine over time and turns it into bone poses, root displacement and
 * event calls. Advance drives it: it loads the controller and binds the bones if needed, steps
 * current_ and, during a fade, next_, moves the root, settles the fade, looks for a transition,
 * writes the pose and calls the collected events last. Parameter values sit in values_, indexed
 * like the controller's parameter list, where the setters write them and transitions read and
 * consume them. Parameter calls, Play, CrossFade and Advance load a named controller on demand,
 * while the state and time queries only report what is there.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/BoneSearch.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// A frame that jumps over many loops of a short clip still calls each pass's events, up to
// this many passes.
constexpr long kMaxEventPasses = 1024;

// The name queries return a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoName;

int InvokeRegistered(GameObject& object, const std::string& method) {
  return InvokeOnObject(object, method);
}

// What animation events call on the running engine: the registered methods unless a test
// swaps in its own.
struct EventInvokerSlot {
  Animator::EventInvoker invoker = InvokeRegistered;
};

Animator::EventInvoker& Invoker() {
  return EngineService<EventInvokerSlot>().invoker;
}

const char* ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Trigger:
      return "trigger";
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
  }
  return "?";
}

}  // namespace

// Playback state, bindings and logged warnings are not copied. SetController then rebuilds the
// values from the controller's defaults, so the copy binds its own bones on its first Advance.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      controllerName(other.controllerName),
      speed(other.speed),
      applyRootMotion(other.applyRootMotion),
      controller_(other.controller_),
      loadedName_(other.loadedName_),
      failedName_(other.failedName_) {
  if (controller_) SetController(controller_);
}

void Animator::SetEventInvoker(EventInvoker invoker) {
  // An empty std::function would throw when called, so it is replaced by the default here and
  // Advance can call the slot unchecked.
  Invoker() = invoker ? std::move(invoker) : InvokeRegistered;
}

// Resets everything that holds an index into the old controller: parameter values, playing states
// and bone bindings. The entry state is not entered here but by the next Advance, unless Play or
// CrossFade picks a state first.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  if (controller_) controllerName = controller_->name();
  // Marks the name as loaded, so EnsureLoaded does not fetch a library controller over one that
  // was set in code.
  loadedName_ = controllerName;
  values_.clear();
  // Values follow the order of parameters(), which lets an index from FindParameter address both
  // lists.
  if (controller_)
    for (const AnimatorParameter& parameter : controller_->parameters())
      values_.push_back(parameter.defaultValue);
  current_ = {};
  next_ = {};
  fading_ = false;
  bound_ = false;
  bindings_.clear();
  stateBindings_.clear();
}

// Loads only when controllerName differs from both the last loaded and the last failed name, so a
// bad name costs one attempt instead of one per frame. Callers must stop on false, as controller_
// is then null.
bool Animator::EnsureLoaded() {
  if (!controllerName.empty() && controllerName != loadedName_ && controllerName != failedName_) {
    // The library logs why a file does not load.
    if (auto loaded = AnimationLibrary::Controller(controllerName)) {
      SetController(std::move(loaded));
    } else {
      failedName_ = controllerName;
      controller_.reset();
    }
  }
  if (!controller_) Warn("controller", "Animator on '" + name() + "' has no controller");
  return controller_ != nullptr;
}

const AnimatorController* Animator::controller() const {
  return Loaded() ? controller_.get() : nullptr;
}

void Animator::Warn(std::string_view key, const std::string& line) const {
  // The key, not the text, decides what counts as a repeat: emplace succeeds once per key, so a
  // problem met every frame gives one log line per animator.
  if (warned_.emplace(key).second) Log::Write(line);
}

// Turns a name into an index into values_, or -1 after a warning when there is no controller, no
// such parameter or another type. Both parameter warnings share one key, so a name is logged once
// whichever problem comes first.
int Animator::Parameter(std::string_view name, ParameterType type, bool triggerAsBool) const {
  if (!Loaded()) return -1;
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    Warn("param:" + std::string(name),
         "Animator on '" + this->name() + "': no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  const ParameterType actual = controller_->parameters()[index].type;
  if (actual != type && !(triggerAsBool && actual == ParameterType::Trigger)) {
    Warn("param:" + std::string(name),
         "Animator on '" + this->name() + "': parameter \"" + std::string(name) + "\" is a " +
             ParameterTypeName(actual) + ", not a " + ParameterTypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, ParameterType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  // The extra argument admits triggers for reading only; SetBool leaves it out and so refuses
  // them.
  const int i = Parameter(name, ParameterType::Bool, true);
  return i >= 0 && values_[i] != 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, ParameterType::Trigger); i >= 0) values_[i] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, ParameterType::Trigger); i >= 0) values_[i] = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, ParameterType::Float); i >= 0) values_[i] = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, ParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  // All parameter types share one float array, so the whole number is stored as a float and cast
  // back in GetInteger.
  if (int i = Parameter(name, ParameterType::Int); i >= 0) values_[i] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, ParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

// Asks the controller directly instead of through Parameter, so probing for an optional name logs
// no missing-parameter warning.
bool Animator::HasParameter(std::string_view name) const {
  return Loaded() && controller_->FindParameter(name) >= 0;
}

float Animator::Length(const Playing& playing) const {
  return controller_->states()[playing.state].length();
}

// Starts a state at a fraction of its length: 0.5 in a state 2 seconds long gives time 1.0.
// Setting previous to the same time means no root motion is owed yet, and fresh lets an event
// exactly at the start time fire in the first Step.
void Animator::Enter(Playing& playing, int state, float normalizedTime) {
  playing.state = state;
  playing.time = static_cast<double>(normalizedTime) * Length(playing);
  playing.previous = playing.time;
  playing.fresh = true;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  CrossFade(state, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float fade, float normalizedTime) {
  if (!EnsureLoaded()) return;
  const int index = controller_->FindState(state);
  if (index < 0) {
    Warn("state:" + std::string(state),
         "Animator on '" + name() + "': no state \"" + std::string(state) + "\"");
    return;
  }
  // Only two states can blend, so a fade still under way is cut short: its destination becomes the
  // current state at full weight and the new fade starts from there.
  if (fading_) {
    current_ = next_;
    fading_ = false;
  }
  // With no state playing there is nothing to blend from, so even a request with a fade time
  // enters at once.
  if (fade <= 0.0f || current_.state < 0) {
    Enter(current_, index, normalizedTime);
    return;
  }
  Enter(next_, index, normalizedTime);
  fading_ = true;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = fade;
}

void Animator::Awake() {
  // An animator added in code gets its controller afterwards; only a named one loads here.
  if (!controllerName.empty()) EnsureLoaded();
}

void Animator::LateUpdate() {
  Advance(Time::deltaTime());
}

// The order matters. Root motion reads the previous and current times that Step has just set, and
// must run before TryTransitions, because Enter makes both times equal and would drop this step's
// displacement. The pose comes after the transition, so a jump shows in the same frame.
void Animator::Advance(float deltaTime) {
  if (!EnsureLoaded()) return;
  if (current_.state < 0) Enter(current_, controller_->entryState(), 0.0f);
  if (!bound_) Bind();

  // Clamped at zero, so a negative speed or time step holds the animation still instead of running
  // it backwards.
  const double amount = std::max(0.0, static_cast<double>(deltaTime) * speed);
  std::vector<std::string> events;
  Step(current_, amount, events);
  if (fading_) {
    Step(next_, amount, events);
    // Fade time follows the animator's speed but not the states' own speeds: at speed 2, a 0.5
    // second fade ends after 0.25 seconds.
    fadeElapsed_ += static_cast<float>(amount);
  }
  if (applyRootMotion) {
    const float w = TransitionProgress();
    ApplyRootMotion(current_, 1.0f - w);
    if (fading_) ApplyRootMotion(next_, w);
  }
  if (fading_ && fadeElapsed_ >= fadeDuration_) {
    current_ = next_;
    fading_ = false;
  }
  // No transition is considered during a fade, so a trigger set meanwhile stays set until the fade
  // ends. A fade that ended just above can be followed by a new transition in this same call.
  if (!fading_) TryTransitions();
  ApplyPose();

  if (events.empty() || !gameObject()) return;
  // Events run last, from a local list, so a method that calls Play or changes the controller
  // cannot disturb the step. The invoker is copied too, so that one which replaces itself through
  // SetEventInvoker is not destroyed while it runs.
  const EventInvoker invoker = Invoker();
  for (const std::string& method : events)
    if (invoker(*gameObject(), method) == 0)
      Warn("event:" + method, "Animator on '" + name() + "': no component has a method \"" +
                                  method + "\" for the animation event");
}

// Moves one playing state forward and collects the events it passed. Time is never wrapped here; a
// looping state keeps counting up, which is how passes are told apart.
void Animator::Step(Playing& playing, double amount, std::vector<std::string>& events) {
  const AnimatorStateDef& state = controller_->states()[playing.state];
  const double from = playing.time;
  const double to = from + amount * state.speed;
  playing.previous = from;
  playing.time = to;
  const bool fresh = playing.fresh;
  playing.fresh = false;
  if (!state.clip || state.clip->events().empty()) return;

  // The interval excludes its start and includes its end, so an event on the border of two steps
  // fires once. Only a fresh state includes the start, or an event at time 0 would be missed.
  const auto due = [&](double t) { return (t > from || (fresh && t >= from)) && t <= to; };
  const double length = state.clip->length();
  long firstPass = 0;
  long lastPass = 0;
  // Each pass shifts the event times by one clip length. A step from 0.9 to 1.1 in a 1 second loop
  // covers passes 0 and 1, so an event at 0.05 is tested at 0.05 and 1.05 and fires for the
  // second. Past the limit, the oldest passes are dropped.
  if (state.loop) {
    firstPass = static_cast<long>(std::floor(from / length));
    lastPass = static_cast<long>(std::floor(to / length));
    firstPass = std::max(firstPass, lastPass - kMaxEventPasses);
  }
  for (long pass = firstPass; pass <= lastPass; ++pass)
    for (const AnimationEvent& event : state.clip->events())
      if (due(static_cast<double>(pass) * length + event.time)) events.push_back(event.function);
}

bool Animator::Holds(const TransitionCondition& condition) const {
  const float value = values_[condition.parameter];
  switch (condition.mode) {
    case ConditionMode::True:
      return value != 0.0f;
    case ConditionMode::False:
      return value == 0.0f;
    case ConditionMode::Greater:
      return value > condition.threshold;
    case ConditionMode::Less:
      return value < condition.threshold;
    case ConditionMode::Equals:
      return value == condition.threshold;
    case ConditionMode::NotEquals:
      return value != condition.threshold;
  }
  return false;
}

// A looping state reaches an exit time below 1 once per pass; otherwise the exit time is a
// point on the unwrapped normalized time, reached from then on.
bool Animator::ExitReached(const Playing& playing, float exitTime) const {
  // The second test of the looping case catches a step that jumps over the end of a pass. With
  // exit time 0.9, going from 0.85 to 1.05 leaves a fraction of only 0.05, but the whole part rose
  // from 0 to 1, so the exit counts as reached.
  const double length = Length(playing);
  const double now = playing.time / length;
  if (exitTime >= 1.0f || !controller_->states()[playing.state].loop) return now >= exitTime;
  const double before = playing.previous / length;
  return now - std::floor(now) >= exitTime || std::floor(now) > std::floor(before);
}

// Takes the first transition that passes, any-state ones before the current state's own, so list
// order is priority. A transition needs its exit time, if it has one, and all its conditions.
void Animator::TryTransitions() {
  const auto passes = [this](const StateTransition& transition) {
    if (transition.exitTime && !ExitReached(current_, *transition.exitTime)) return false;
    for (const TransitionCondition& condition : transition.conditions)
      if (!Holds(condition)) return false;
    return true;
  };
  for (const StateTransition& transition : controller_->anyStateTransitions()) {
    // Without this skip, a condition that stays true would restart the state it leads to again and
    // again.
    if (transition.to == current_.state && !transition.canTransitionToSelf) continue;
    if (passes(transition)) return StartTransition(transition);
  }
  for (const StateTransition& transition : controller_->states()[current_.state].transitions)
    if (passes(transition)) return StartTransition(transition);
}

void Animator::StartTransition(const StateTransition& transition) {
  // Only the triggers of the transition taken are consumed; one that took part in a failed test
  // stays set for a later frame.
  for (const TransitionCondition& condition : transition.conditions)
    if (controller_->parameters()[condition.parameter].type == ParameterType::Trigger)
      values_[condition.parameter] = 0.0f;
  if (transition.fade <= 0.0f) {
    Enter(current_, transition.to, transition.offset);
    return;
  }
  Enter(next_, transition.to, transition.offset);
  fading_ = true;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = transition.fade;
}

void Animator::Rebind() {
  // Cleared first, so that if no controller loads now, the next Advance with one still binds.
  bound_ = false;
  if (Loaded()) Bind();
}

// Gives each distinct bone name one binding, shared by all states. If one clip names Hips and Arm
// and another Arm and Leg, the bindings are Hips 0, Arm 1, Leg 2 and the state maps are {0, 1} and
// {1, 2}. Rest poses are read from the bones here, before this binding has posed them.
void Animator::Bind() {
  bound_ = true;
  bindings_.clear();
  stateBindings_.assign(controller_->states().size(), {});
  std::unordered_map<std::string, int> byBone;
  std::string missing;
  for (size_t s = 0; s < controller_->states().size(); ++s) {
    const AnimatorStateDef& state = controller_->states()[s];
    if (!state.clip) continue;
    for (const BoneCurves& curves : state.clip->bones()) {
      auto [it, added] = byBone.emplace(curves.bone, static_cast<int>(bindings_.size()));
      if (added) {
        Transform* bone = transform() ? FindBoneBelow(*transform(), curves.bone) : nullptr;
        if (!bone) missing += (missing.empty() ? "" : ", ") + curves.bone;
        // A bone that was not found still takes a slot with a null transform, which keeps the
        // state maps parallel to each clip's bone list; ApplyPose skips it when writing.
        bindings_.push_back({curves.bone, Ref<Transform>(bone),
                             bone ? bone->localPosition() : Vector3{},
                             bone ? bone->localRotation() : Quaternion{}});
      }
      stateBindings_[s].push_back(it->second);
    }
  }
  if (!missing.empty())
    Warn("bones", "Animator on '" + name() + "': no bones named " + missing + " below it");
}

void Animator::ApplyPose() {
  const size_t count = bindings_.size();
  if (count == 0) return;
  const auto sample = [&](const Playing& playing, std::vector<BonePose>& pose) {
    // Every bone starts from rest and only keyed channels are overwritten, so a state without a
    // clip gives the plain rest pose and nothing lingers from the state before.
    pose.resize(count);
    for (size_t i = 0; i < count; ++i)
      pose[i] = {bindings_[i].restPosition, bindings_[i].restRotation};
    const AnimatorStateDef& state = controller_->states()[playing.state];
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    const float t = clip.ClipTime(playing.time, state.loop);
    const std::vector<int>& map = stateBindings_[playing.state];
    for (size_t b = 0; b < clip.bones().size(); ++b) {
      const BoneCurves& curves = clip.bones()[b];
      BonePose& bone = pose[map[b]];
      if (!curves.rotation.empty())
        bone.rotation = Quaternion::Euler(curves.rotation.Sample(t, clip.interpolation()));
      if (!curves.position.empty()) bone.position = curves.position.Sample(t, clip.interpolation());
    }
  };
  // Poses are built in scratch arrays and blended there, since writing the bones directly would
  // lose the first state's pose before the second could be mixed in.
  sample(current_, pose_);
  if (fading_) {
    sample(next_, nextPose_);
    const float w = TransitionProgress();
    for (size_t i = 0; i < count; ++i) {
      pose_[i].position = Vector3::LerpUnclamped(pose_[i].position, nextPose_[i].position, w);
      pose_[i].rotation = Quaternion::Slerp(pose_[i].rotation, nextPose_[i].rotation, w);
    }
  }
  for (size_t i = 0; i < count; ++i)
    if (Transform* bone = bindings_[i].transform.get()) {
      bone->SetLocalPosition(pose_[i].position);
      bone->SetLocalRotation(pose_[i].rotation);
    }
}

void Animator::ApplyRootMotion(const Playing& playing, float weight) {
  const AnimatorStateDef& state = controller_->states()[playing.state];
  if (!state.clip || state.clip->root().empty() || weight <= 0.0f || !transform()) return;
  // The displacement is in the object's own space, so it is scaled and rotated before it is added
  // to the world position. During a fade both states contribute by weight, for instance 0.75 and
  // 0.25 a quarter of the way through.
  const Vector3 local = state.clip->RootDelta(playing.previous, playing.time, state.loop);
  Transform& self = *transform();
  self.SetPosition(self.position() +
                   self.rotation() * Vector3::Scale(local, self.lossyScale()) * weight);
}

float Animator::TransitionProgress() const {
  if (!fading_) return 0.0f;
  return fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

const std::string& Animator::CurrentStateName() const {
  // The controller is checked as well as the index, because a failed load drops the controller but
  // leaves current_ as it was.
  return controller_ && current_.state >= 0 ? controller_->states()[current_.state].name : kNoName;
}

const std::string& Animator::NextStateName() const {
  return controller_ && fading_ ? controller_->states()[next_.state].name : kNoName;
}

float Animator::NormalizedTime() const {
  if (!controller_ || current_.state < 0) return 0.0f;
  return static_cast<float>(current_.time / Length(current_));
}

float Animator::NextNormalizedTime() const {
  if (!controller_ || !fading_) return 0.0f;
  return static_cast<float>(next_.time / Length(next_));
}

}  // namespace engine
