/*
 * Builds an animator controller from JSON text, turning names into list indices and rejecting
 * input that does not fit. Parse reads parameters first, then states, then the entry and the
 * transitions, because conditions look up parameters and transitions look up states that must
 * already be in the controller. The Read helpers handle one value each and report problems through
 * Fail with the JSON pointer of the bad value. Such an error unwinds to Parse, which turns it into
 * a message and a null result, so callers get a complete controller or none.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/anim/AnimJson.h"

namespace engine {

using animjson::Child;
using animjson::Fail;
using animjson::Json;

// A linear search that gives the index, or -1 when absent. Parse also uses it on the half-built
// list to detect duplicates, which would otherwise be hidden behind the first match.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Used when a transition gives no "fade", so an immediate switch has to be written as a fade of 0.
constexpr float kDefaultFade = 0.25f;

ParameterType ReadType(const Json& value, const std::string& pointer) {
  const std::string type = animjson::Text(value, pointer);
  if (type == "bool") return ParameterType::Bool;
  if (type == "trigger") return ParameterType::Trigger;
  if (type == "float") return ParameterType::Float;
  if (type == "int") return ParameterType::Int;
  // Fail throws, which is why no return follows it.
  Fail(pointer, "expected \"bool\", \"trigger\", \"float\" or \"int\"");
}

// Reads one test on a parameter. Which keys are allowed depends on the parameter's type, so the
// name is resolved first and the keys are judged afterwards.
TransitionCondition ReadCondition(const Json& value, const AnimatorController& controller,
                                  const std::string& pointer) {
  animjson::RequireObject(value, pointer);
  animjson::OnlyKeys(value, {"param", "is", "greater", "less", "equals", "notEquals"}, pointer);
  const std::string name =
      animjson::Text(animjson::Member(value, "param", pointer), pointer + "/param");
  TransitionCondition condition;
  condition.parameter = controller.FindParameter(name);
  if (condition.parameter < 0) Fail(pointer + "/param", "no parameter named \"" + name + "\"");
  const ParameterType type = controller.parameters()[condition.parameter].type;

  static constexpr const char* kComparisons[] = {"greater", "less", "equals", "notEquals"};
  static constexpr ConditionMode kModes[] = {ConditionMode::Greater, ConditionMode::Less,
                                             ConditionMode::Equals, ConditionMode::NotEquals};
  // Comparisons are counted while they are read, and the last one found stays in the condition.
  // This is harmless because a number condition with any count but one is refused below: "greater"
  // together with "less" counts 2 and fails. A range is written as two conditions, which must both
  // hold.
  int comparisons = 0;
  for (size_t i = 0; i < 4; ++i) {
    auto it = value.find(kComparisons[i]);
    if (it == value.end()) continue;
    ++comparisons;
    condition.mode = kModes[i];
    condition.threshold = animjson::Number(*it, Child(pointer, kComparisons[i]));
  }
  const bool hasIs = value.contains("is");
  switch (type) {
    case ParameterType::Bool:
      // Checking for "is" first also guards the lookup below, which needs the key to exist.
      if (!hasIs || comparisons > 0)
        Fail(pointer, "a bool condition is {\"param\", \"is\": true|false}");
      condition.mode = animjson::Boolean(value["is"], pointer + "/is") ? ConditionMode::True
                                                                       : ConditionMode::False;
      break;
    case ParameterType::Trigger:
      if (hasIs || comparisons > 0) Fail(pointer, "a trigger condition is only {\"param\"}");
      // A set trigger is stored as a nonzero value, so the plain truth test serves it too; the
      // animator clears it when the transition is taken.
      condition.mode = ConditionMode::True;
      break;
    case ParameterType::Float:
    case ParameterType::Int:
      if (hasIs || comparisons != 1)
        Fail(pointer, "a number condition has one of greater, less, equals, notEquals");
      break;
  }
  return condition;
}

// Shared by both transition lists; the flag only selects the permitted keys. The caller has
// already checked that the value is an object and, for a state's own transitions, handles "from"
// itself.
StateTransition ReadTransition(const Json& value, const AnimatorController& controller,
                               bool fromAnyState, const std::string& pointer) {
  if (fromAnyState)
    animjson::OnlyKeys(value, {"to", "when", "fade", "exitTime", "offset", "canTransitionToSelf"},
                       pointer);
  else
    animjson::OnlyKeys(value, {"from", "to", "when", "fade", "exitTime", "offset"}, pointer);
  StateTransition transition;
  const std::string to = animjson::Text(animjson::Member(value, "to", pointer), pointer + "/to");
  transition.to = controller.FindState(to);
  if (transition.to < 0) Fail(pointer + "/to", "no state named \"" + to + "\"");
  if (auto it = value.find("when"); it != value.end()) {
    animjson::RequireArray(*it, pointer + "/when");
    for (size_t i = 0; i < it->size(); ++i)
      transition.conditions.push_back(
          ReadCondition((*it)[i], controller, Child(pointer + "/when", i)));
  }
  transition.fade = animjson::NumberOr(value, "fade", kDefaultFade, pointer);
  if (transition.fade < 0.0f) Fail(pointer + "/fade", "must not be negative");
  if (auto it = value.find("exitTime"); it != value.end()) {
    // There is no upper limit, since values above 1 count passes: 2.5 means halfway through the
    // third pass.
    transition.exitTime = animjson::Number(*it, pointer + "/exitTime");
    if (*transition.exitTime < 0.0f) Fail(pointer + "/exitTime", "must not be negative");
  }
  transition.offset = animjson::NumberOr(value, "offset", 0.0f, pointer);
  // The offset is the normalized time at which the destination starts, so 0.25 skips its first
  // quarter.
  if (transition.offset < 0.0f || transition.offset > 1.0f)
    Fail(pointer + "/offset", "must be within 0 to 1");
  // For a state's own transition the key was refused above, so this gives false there; the
  // animator consults the flag for any-state transitions only.
  transition.canTransitionToSelf =
      animjson::BooleanOr(value, "canTransitionToSelf", false, pointer);
  // With neither, the transition would pass on every check and its source state would be left at
  // once.
  if (transition.conditions.empty() && !transition.exitTime)
    Fail(pointer, "needs conditions (\"when\") or an exit time");
  return transition;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              std::string name,
                                                              std::string_view source,
                                                              const ClipResolver& clips,
                                                              std::string& error) {
  // Only load errors are caught; other exceptions, such as running out of memory, reach the
  // caller. The controller stays local until the end, so a failure halfway discards it whole.
  try {
    const Json doc = animjson::ParseText(text);
    animjson::RequireObject(doc, "");
    animjson::OnlyKeys(doc, {"parameters", "entry", "states", "transitions", "anyState"}, "");
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::move(name);

    if (auto it = doc.find("parameters"); it != doc.end()) {
      animjson::RequireArray(*it, "/parameters");
      for (size_t i = 0; i < it->size(); ++i) {
        // The pointer of the current element, such as "/parameters/2", is extended by each check
        // below, so an error names the exact value.
        const std::string at = Child("/parameters", i);
        const Json& entry = animjson::RequireObject((*it)[i], at);
        animjson::OnlyKeys(entry, {"name", "type", "default"}, at);
        AnimatorParameter parameter;
        parameter.name = animjson::Text(animjson::Member(entry, "name", at), at + "/name");
        if (parameter.name.empty()) Fail(at + "/name", "empty parameter name");
        // Checked before the parameter is appended, so the search sees just the earlier ones.
        if (controller->FindParameter(parameter.name) >= 0)
          Fail(at + "/name", "a second parameter named \"" + parameter.name + "\"");
        parameter.type = ReadType(animjson::Member(entry, "type", at), at + "/type");
        if (auto d = entry.find("default"); d != entry.end()) {
          switch (parameter.type) {
            case ParameterType::Bool:
              parameter.defaultValue = animjson::Boolean(*d, at + "/default") ? 1.0f : 0.0f;
              break;
            case ParameterType::Trigger:
              // No break is needed, as Fail does not return.
              Fail(at + "/default", "a trigger starts unset");
            case ParameterType::Float:
              parameter.defaultValue = animjson::Number(*d, at + "/default");
              break;
            case ParameterType::Int:
              parameter.defaultValue = animjson::Number(*d, at + "/default");
              // Values are held as floats, so an int default is tested by rounding: 3.0 passes and
              // 2.5 is refused.
              if (parameter.defaultValue != std::round(parameter.defaultValue))
                Fail(at + "/default", "expected a whole number");
              break;
          }
        }
        controller->parameters_.push_back(std::move(parameter));
      }
    }

    const Json& states = animjson::RequireArray(animjson::Member(doc, "states", ""), "/states");
    // The animator enters a state before it plays anything, so an empty list could not be used.
    if (states.empty()) Fail("/states", "needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string at = Child("/states", i);
      const Json& entry = animjson::RequireObject(states[i], at);
      animjson::OnlyKeys(entry, {"name", "clip", "speed", "loop"}, at);
      AnimatorStateDef state;
      state.name = animjson::Text(animjson::Member(entry, "name", at), at + "/name");
      if (state.name.empty()) Fail(at + "/name", "empty state name");
      if (controller->FindState(state.name) >= 0)
        Fail(at + "/name", "a second state named \"" + state.name + "\"");
      // A missing or null "clip" is allowed and gives a state that holds the rest pose. A clip
      // that is named must load, or the whole controller is rejected.
      if (auto c = entry.find("clip"); c != entry.end() && !c->is_null()) {
        const std::string clipName = animjson::Text(*c, at + "/clip");
        std::string why;
        // An empty resolver is treated as one that finds nothing, so a controller whose states
        // name no clips can be parsed without one.
        state.clip = clips ? clips(clipName, why) : nullptr;
        if (!state.clip)
          Fail(at + "/clip", "clip \"" + clipName + "\" does not load" +
                                 (why.empty() ? std::string() : ": " + why));
      }
      state.speed = animjson::NumberOr(entry, "speed", 1.0f, at);
      // The animator's stepping relies on time not running backwards; 0 is accepted and freezes
      // the state.
      if (state.speed < 0.0f) Fail(at + "/speed", "must not be negative");
      // Read after the clip, because the clip's own loop setting is the default. A state without a
      // clip loops unless told otherwise.
      state.loop = animjson::BooleanOr(entry, "loop", state.clip ? state.clip->loop() : true, at);
      controller->states_.push_back(std::move(state));
    }

    if (auto it = doc.find("entry"); it != doc.end()) {
      const std::string entry = animjson::Text(*it, "/entry");
      controller->entry_ = controller->FindState(entry);
      if (controller->entry_ < 0) Fail("/entry", "no state named \"" + entry + "\"");
    }

    // Read once all states exist, so a transition may lead to a state listed later than its
    // source.
    if (auto it = doc.find("transitions"); it != doc.end()) {
      animjson::RequireArray(*it, "/transitions");
      for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = Child("/transitions", i);
        const Json& entry = animjson::RequireObject((*it)[i], at);
        const std::string from = animjson::Text(animjson::Member(entry, "from", at), at + "/from");
        const int source = controller->FindState(from);
        if (source < 0) Fail(at + "/from", "no state named \"" + from + "\"");
        StateTransition transition = ReadTransition(entry, *controller, false, at);
        // Each transition is stored with its source state in the order of the text, and that order
        // decides which one wins when several pass in the same frame.
        controller->states_[source].transitions.push_back(std::move(transition));
      }
    }
    if (auto it = doc.find("anyState"); it != doc.end()) {
      animjson::RequireArray(*it, "/anyState");
      for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = Child("/anyState", i);
        animjson::RequireObject((*it)[i], at);
        // These belong to no single state, so they go in a list of their own, which the animator
        // tries first.
        controller->anyState_.push_back(ReadTransition((*it)[i], *controller, true, at));
      }
    }
    return controller;
  } catch (const animjson::LoadError& e) {
    // The error text is written only on failure; after a success it still holds whatever the
    // caller had in it.
    error = animjson::Describe(source, e);
    return nullptr;
  }
}

}  // namespace engine
