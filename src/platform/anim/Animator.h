#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

// Plays an animator controller on the rig under its object. Each frame, in its LateUpdate (so
// parameters set in any Update of the frame are seen), it advances the playing states by the
// scaled frame time, takes at most one transition, poses the bones found by name below its
// object (blending both states during a cross-fade) and then calls the animation events the
// clips passed. Bones no clip of the controller names are left alone; a bone a playing clip
// does not key is held at its rest pose (its pose when the animator first bound the rig).
class Animator : public Behaviour {
  ENGINE_COMPONENT(Animator)

  // Authored fields.
  std::string controllerName;    // loaded from the animation library on first use
  float speed = 1.0f;            // scales the whole machine, cross-fades included
  bool applyRootMotion = false;  // move this object by the clips' root displacement

  Animator() = default;
  // A copy keeps the authored fields and the controller and starts from the entry state.
  Animator(const Animator& other);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  // The controller in use, loading `controllerName` if needed; null when it does not load.
  const AnimatorController* controller() const;

  // Parameters. A name the controller does not have, or of another type, is logged once and
  // otherwise ignored; getters then give false or 0.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // a trigger reads true while set
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state, or cross-fades to it over `fade` seconds, at a normalized start time.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  void CrossFade(std::string_view state, float fade, float normalizedTime = 0.0f);

  // One step of `deltaTime` seconds: what LateUpdate does with the frame's scaled time.
  void Advance(float deltaTime);
  // Finds the bones again and takes their current pose as the rest pose.
  void Rebind();

  // Queries. Names are empty while no controller is playing.
  const std::string& CurrentStateName() const;
  const std::string& NextStateName() const;  // the cross-fade's destination, or empty
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  bool IsInTransition() const { return fading_; }
  // The destination's weight during a cross-fade, from 0 to 1; 0 otherwise.
  float TransitionProgress() const;
  // The current state's play time over its length: it keeps growing past 1, its whole part
  // counting the passes made.
  float NormalizedTime() const;
  float NextNormalizedTime() const;

  void Awake() override;
  void LateUpdate() override;

  // Animation events call a method by name on the components of the animator's object: by
  // default every registered method of that name (InvokeOnObject of the component registry).
  // An invoker returns how many methods it called; an event that reaches none is logged once
  // per animator. Setting an empty invoker restores the default.
  using EventInvoker = std::function<int(GameObject& object, const std::string& method)>;
  static void SetEventInvoker(EventInvoker invoker);

 private:
  struct Playing {
    int state = -1;
    double time = 0.0;      // seconds of clip time since the state started
    double previous = 0.0;  // the time before the last step
    bool fresh = true;      // events at the start time are still due
  };
  struct Binding {
    std::string bone;
    Ref<Transform> transform;
    Vector3 restPosition;
    Quaternion restRotation;
  };

  // Loads `controllerName` when it changed; the getters call it too, as a fresh animator
  // whose name was set after Awake has not loaded yet.
  bool EnsureLoaded();
  bool Loaded() const { return const_cast<Animator*>(this)->EnsureLoaded(); }
  int Parameter(std::string_view name, ParameterType type, bool triggerAsBool = false) const;
  void Warn(std::string_view key, const std::string& line) const;
  void Enter(Playing& playing, int state, float normalizedTime);
  void StartTransition(const StateTransition& transition);
  bool Holds(const TransitionCondition& condition) const;
  bool ExitReached(const Playing& playing, float exitTime) const;
  void TryTransitions();
  void Step(Playing& playing, double amount, std::vector<std::string>& events);
  void Bind();
  void ApplyPose();
  void ApplyRootMotion(const Playing& playing, float weight);
  float Length(const Playing& playing) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::string loadedName_;     // the name controller_ was loaded from
  std::string failedName_;     // a name that did not load, not retried
  std::vector<float> values_;  // one per parameter
  Playing current_;
  Playing next_;
  bool fading_ = false;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool bound_ = false;
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> stateBindings_;  // per state: clip bone -> binding
  struct BonePose {
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<BonePose> pose_, nextPose_;  // scratch, kept to spare allocations
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
