#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

enum class ParameterType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers: 0 or 1; ints: a whole number
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals };

// One test on a parameter; a trigger passes while it is set (mode True).
struct TransitionCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::True;
  float threshold = 0.0f;
};

// A move from one state (or from any state) to another, taken when every condition holds
// and, if it has one, the exit time has been reached.
struct StateTransition {
  int to = -1;
  std::vector<TransitionCondition> conditions;
  float fade = 0.0f;                 // cross-fade in seconds
  std::optional<float> exitTime;     // normalized time of the source state
  float offset = 0.0f;               // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the rig keeps its rest pose
  float speed = 1.0f;
  bool loop = true;
  std::vector<StateTransition> transitions;
  // Clip length, or 1 s for a state without a clip.
  float length() const { return clip ? clip->length() : 1.0f; }
};

// Finds a clip by name; null with `error` set when there is none.
using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(const std::string& name,
                                                                        std::string& error)>;

// An animation state machine as data (assets/animations/<name>.controller.json): parameters,
// states with their clips, the entry state, and transitions from states or from any state.
// Any-state transitions are tried first, then the current state's, each list in file order;
// a cross-fade runs to its end before the next transition is tried.
class AnimatorController {
 public:
  // Reads a controller; on failure returns null and sets `error` to
  // "<source>: <JSON pointer>: <reason>".
  static std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string name,
                                                   std::string_view source,
                                                   const ClipResolver& clips, std::string& error);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<StateTransition>& anyStateTransitions() const { return anyState_; }
  int entryState() const { return entry_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorStateDef> states_;
  std::vector<StateTransition> anyState_;
  int entry_ = 0;
};

}  // namespace engine
