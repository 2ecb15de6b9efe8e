/*
 * Turns named-argument requests into tweens. Each starting call wraps its arguments in a Request,
 * which logs the keys it does not know, reads typed values from it, picks a channel and passes
 * that with the settings to the current runner. A missing target ends the call before any argument
 * is read, because the Request needs the object for its messages and its transform. Wrong optional
 * arguments fall back to defaults, while a missing goal refuses the whole request. The calls that
 * count, halt or end tweens go straight to the runner.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenChannels.h"
#include "platform/tween/TweenNames.h"
#include "platform/tween/TweenPath.h"

namespace engine {

namespace {

// A result of 0 is taken to mean that nothing was called, so a mistyped method name shows up in
// the log instead of passing silently.
void CallMethod(GameObject& target, const std::string& method) {
  if (InvokeOnObject(target, method) == 0)
    Log::Write("Tween completion: no component of \"" + target.name() +
               "\" has a registered method \"" + method + "\"");
}

// The keys every request takes.
constexpr std::string_view kTimingKeys[] = {
    "time", "delay", "easetype", "looptype", "ignoretimescale", "oncomplete", "oncompletetarget"};

// Reads one request's arguments, logging each wrong or unknown one by name.
class Request {
 public:
  Request(std::string_view kind, GameObject* target, const Args& args,
          std::initializer_list<std::string_view> keys)
      : kind_(kind), keys_(keys), target_(target), args_(args) {
    if (!target_) {
      Log::Write("Tween " + kind_ + " was asked for without an object");
      // The key check is skipped because Problem reads the target's name.
      return;
    }
    // Args stores its keys in lower case, so both key lists must be written in lower case to
    // match: "easeType" arrives here as "easetype".
    for (const auto& [key, value] : args_.entries()) {
      const bool known =
          std::find(std::begin(kTimingKeys), std::end(kTimingKeys), key) != std::end(kTimingKeys) ||
          Accepts(key);
      if (!known) Problem("unknown argument \"" + key + "\" is ignored");
    }
  }

  bool valid() const { return target_ != nullptr; }
  // Needs valid() to be true, as does Problem; both dereference the target.
  Transform& transform() const { return *target_->transform(); }

  void Problem(const std::string& what) const {
    Log::Write("Tween " + kind_ + " on \"" + target_->name() + "\": " + what);
  }

  // Null means either a missing key, which is not logged, or a value of another kind, which is.
  // The kind must match exactly, without conversion. The pointer leads into the arguments and
  // lasts only as long as they do.
  template <typename T>
  const T* Get(std::string_view key, std::string_view expected) const {
    const ArgValue* value = args_.Find(key);
    if (!value) return nullptr;
    if (const T* typed = value->As<T>()) return typed;
    Problem("\"" + std::string(key) + "\" should be " + std::string(expected) + ", not " +
            std::string(value->KindName()) + "; it is ignored");
    return nullptr;
  }

  // Content often writes whole numbers, and {"time", 2} is stored as an int, so both number kinds
  // are tried before the value counts as wrong.
  std::optional<float> Float(std::string_view key) const {
    const ArgValue* value = args_.Find(key);
    if (!value) return std::nullopt;
    if (const float* f = value->As<float>()) return *f;
    if (const int* i = value->As<int>()) return static_cast<float>(*i);
    // Called just for its log message: the value is known to be neither float nor int by now, so
    // the result is null.
    Get<float>(key, "a number");
    return std::nullopt;
  }

  // A number is not taken as a flag: {"islocal", 1} is logged and reads as not given.
  std::optional<bool> Flag(std::string_view key) const {
    const bool* flag = Get<bool>(key, "a flag");
    return flag ? std::optional<bool>(*flag) : std::nullopt;
  }

  std::optional<std::string> Text(std::string_view key) const {
    const std::string* text = Get<std::string>(key, "a text");
    return text ? std::optional<std::string>(*text) : std::nullopt;
  }

  // A live object given for `key`; null when missing or destroyed (logged).
  Ref<GameObject> LiveObject(std::string_view key) const {
    const Ref<GameObject>* object =
        args_.Find(key) ? args_.Find(key)->As<Ref<GameObject>>() : nullptr;
    // A value of another kind gives an empty Ref without a log, so callers ask HoldsObject first.
    if (object && !*object) Problem("\"" + std::string(key) + "\" is a destroyed object");
    return object ? *object : Ref<GameObject>();
  }

  // Tests the kind of the value, not whether the object still lives. A destroyed object therefore
  // still takes its caller's object branch, where LiveObject reports it.
  bool HoldsObject(std::string_view key) const {
    const ArgValue* value = args_.Find(key);
    return value && value->As<Ref<GameObject>>();
  }

  // "amount" (or `vectorKey`) with "x", "y", "z" laid over it; the mask tells which axes
  // were given.
  std::optional<std::pair<Vector3, AxisMask>> Axes(std::string_view vectorKey) const {
    // The vector is read first so that single axes can override it: "amount" {1, 2, 3} with "y" 5
    // gives {1, 5, 3} and all axes, while "y" 5 alone sets only the y entry of the mask.
    Vector3 value;
    AxisMask mask{false, false, false};
    bool any = false;
    if (!vectorKey.empty())
      if (const Vector3* v = Get<Vector3>(vectorKey, "a vector")) {
        value = *v;
        mask = kAllAxes;
        any = true;
      }
    constexpr std::string_view kAxisKeys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
      if (std::optional<float> f = Float(kAxisKeys[i])) {
        value[i] = *f;
        mask[i] = true;
        any = true;
      }
    // An axis of the wrong kind counts as not given, so a request whose only axis is a text ends
    // up here and its caller refuses it.
    if (!any) return std::nullopt;
    return std::make_pair(value, mask);
  }

  Space ReadSpace() const {
    std::optional<std::string> text = Text("space");
    if (!text || tween_names::SameIgnoringCase(*text, "self")) return Space::Self;
    if (tween_names::SameIgnoringCase(*text, "world")) return Space::World;
    Problem("unknown space \"" + *text + "\"; using \"self\"");
    return Space::Self;
  }

  // Starts from the TweenSettings defaults and replaces only what was given and readable. Nothing
  // in here stops the tween from starting.
  TweenSettings Settings() const {
    TweenSettings s;
    if (std::optional<float> time = Float("time")) s.duration = NonNegative("time", *time);
    if (std::optional<float> delay = Float("delay")) s.delay = NonNegative("delay", *delay);
    // Requests such as ScaleTo do not list "speed". The constructor has already logged it as
    // unknown there, and this test keeps it from taking effect anyway.
    if (std::optional<float> speed = Accepts("speed") ? Float("speed") : std::nullopt) {
      if (*speed > 0.0f)
        s.speed = *speed;
      else
        Problem("\"speed\" must be above 0; \"time\" is used");
    }
    if (std::optional<std::string> name = Text("easetype")) {
      if (std::optional<EaseType> ease = ParseEaseType(*name))
        s.ease = *ease;
      else
        Problem("unknown ease type \"" + *name + "\"; using \"" +
                std::string(EaseTypeName(s.ease)) + "\"");
    }
    if (std::optional<std::string> name = Text("looptype")) {
      if (std::optional<LoopType> loop = ParseLoopType(*name))
        s.loopType = *loop;
      else
        Problem("unknown loop type \"" + *name + "\"; using \"none\"");
    }
    // Set after the loop type is settled: a tween without looping plays once, and both looping
    // kinds get -1 because they have no set end.
    s.loops = s.loopType == LoopType::None ? 1 : -1;
    if (std::optional<bool> unscaled = Flag("ignoretimescale")) s.unscaledTime = *unscaled;
    s.onComplete = Completion();
    return s;
  }

  // The target goes along as the link, which is how Count, Stop, Resume and Kill find the tween by
  // its object.
  TweenHandle Start(std::unique_ptr<TweenChannel> channel, TweenSettings settings) const {
    return TweenRunner::Current()->Start(kind_, std::move(channel), std::move(settings), target_);
  }

 private:
  // A "delay" of -2 is logged and becomes 0. NaN fails the comparison as well and also becomes 0.
  float NonNegative(std::string_view key, float value) const {
    if (value >= 0.0f) return value;
    Problem("\"" + std::string(key) + "\" cannot be negative; using 0");
    return 0.0f;
  }

  std::function<void()> Completion() const {
    const ArgValue* value = args_.Find("oncomplete");
    if (!value) return {};
    // Tried before the text, because Get would log a callback as a value of the wrong kind.
    if (const ArgValue::Callback* callback = value->As<ArgValue::Callback>()) return *callback;
    const std::string* method = Get<std::string>("oncomplete", "a method name or a callback");
    if (!method) return {};
    // A Ref instead of the raw pointer, since the completion runs later and the object may be
    // destroyed by then; in that case nothing is called.
    Ref<GameObject> who(target_);
    if (args_.Has("oncompletetarget")) {
      if (HoldsObject("oncompletetarget")) {
        // If the other object is already destroyed, that is logged and the method is called on the
        // tweened object instead.
        if (Ref<GameObject> other = LiveObject("oncompletetarget")) who = other;
      } else {
        // Only the log message is wanted here; the result is null because the value is no object.
        Get<Ref<GameObject>>("oncompletetarget", "an object");
      }
    }
    // Everything is captured by value, since neither the Request nor its arguments need exist when
    // the tween ends.
    return [who, name = *method] {
      if (GameObject* object = who.get()) CallMethod(*object, name);
    };
  }

  // Covers only the keys particular to this request; the timing keys are checked separately.
  bool Accepts(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  }

  std::string kind_;
  // A copy, because the array behind an initializer_list does not outlive the constructing
  // expression. The views themselves point at string literals, which last.
  std::vector<std::string_view> keys_;
  GameObject* target_;
  // Held by reference, so a Request must stay within the call that received the arguments.
  const Args& args_;
};

// Logs the reason and gives the empty handle, so that a caller can refuse in one return statement.
TweenHandle Refuse(const Request& request, const std::string& why) {
  if (request.valid()) request.Problem(why + "; no tween is started");
  return {};
}

}  // namespace

TweenHandle Tween::MoveTo(GameObject* target, const Args& args) {
  Request r("MoveTo", target, args,
            {"position", "path", "movetopath", "orienttopath", "x", "y", "z", "islocal", "speed"});
  if (!r.valid()) return {};
  const bool local = r.Flag("islocal").value_or(false);
  // Read before the branches, so wrong timing arguments are logged even when the move is then
  // refused.
  TweenSettings settings = r.Settings();
  // "path" wins over "position" and the single axes, which are not looked at once it is present.
  if (args.Has("path")) {
    std::vector<Vector3> points;
    const ArgValue& path = *args.Find("path");
    if (const auto* list = path.As<ArgValue::Points>())
      points = *list;
    else if (const auto* name = path.As<std::string>())
      points = PathByName(*name);
    else
      return Refuse(r, "\"path\" should be a list of points or a path name, not " +
                           std::string(path.KindName()));
    // Checked here because with "movetopath" on, PathChannel::Begin would add the current position
    // to the empty list and run a path of one point.
    if (points.empty()) return Refuse(r, "the path has no points");
    return r.Start(std::make_unique<PathChannel>(r.transform(), std::move(points),
                                                 r.Flag("movetopath").value_or(true),
                                                 r.Flag("orienttopath").value_or(false), local),
                   std::move(settings));
  }
  const TransformProperty property =
      local ? TransformProperty::LocalPosition : TransformProperty::Position;
  // With an object the vector passed below is a placeholder: the channel reads the object's
  // position when it begins. Single axes are not laid over it.
  if (r.HoldsObject("position")) {
    Ref<GameObject> destination = r.LiveObject("position");
    if (!destination) return Refuse(r, "the destination object is gone");
    return r.Start(std::make_unique<VectorToChannel>(r.transform(), property, Vector3{}, kAllAxes,
                                                     destination),
                   std::move(settings));
  }
  // The mask goes to the channel too, so that a move on "x" alone leaves y and z free for other
  // tweens or code.
  auto axes = r.Axes("position");
  if (!axes) return Refuse(r, "it needs \"position\", \"path\" or one of \"x\", \"y\", \"z\"");
  return r.Start(
      std::make_unique<VectorToChannel>(r.transform(), property, axes->first, axes->second),
      std::move(settings));
}

TweenHandle Tween::MoveBy(GameObject* target, const Args& args) {
  Request r("MoveBy", target, args, {"amount", "x", "y", "z", "space", "speed"});
  if (!r.valid()) return {};
  auto axes = r.Axes("amount");
  if (!axes) return Refuse(r, "it needs \"amount\" or one of \"x\", \"y\", \"z\"");
  // The amount is applied through Translate along the axes of the chosen space, so with "self" an
  // amount on z follows the way the object faces.
  return r.Start(std::make_unique<OffsetChannel>(r.transform(), TransformProperty::Position,
                                                 axes->first, r.ReadSpace()),
                 r.Settings());
}

TweenHandle Tween::RotateTo(GameObject* target, const Args& args) {
  Request r("RotateTo", target, args, {"rotation", "x", "y", "z", "islocal", "speed"});
  if (!r.valid()) return {};
  const bool local = r.Flag("islocal").value_or(false);
  if (r.HoldsObject("rotation")) {
    Ref<GameObject> reference = r.LiveObject("rotation");
    if (!reference) return Refuse(r, "the object to turn like is gone");
    // The empty vector is unused, since the channel takes its end rotation from the reference
    // object in Begin.
    return r.Start(
        std::make_unique<RotateToChannel>(r.transform(), local, Vector3{}, kAllAxes, reference),
        r.Settings());
  }
  // Axes that were not given keep the Euler angles the transform has when the tween begins.
  auto axes = r.Axes("rotation");
  if (!axes) return Refuse(r, "it needs \"rotation\" or one of \"x\", \"y\", \"z\"");
  return r.Start(std::make_unique<RotateToChannel>(r.transform(), local, axes->first, axes->second),
                 r.Settings());
}

TweenHandle Tween::RotateBy(GameObject* target, const Args& args) {
  Request r("RotateBy", target, args, {"amount", "x", "y", "z", "space", "speed"});
  if (!r.valid()) return {};
  auto axes = r.Axes("amount");
  if (!axes) return Refuse(r, "it needs \"amount\" or one of \"x\", \"y\", \"z\"");
  // The channel works in degrees, so whole turns are converted here: 0.25 becomes 90 degrees and 2
  // becomes 720, which really spins twice.
  return r.Start(
      std::make_unique<RotateByChannel>(r.transform(), axes->first * 360.0f, r.ReadSpace()),
      r.Settings());
}

TweenHandle Tween::ScaleTo(GameObject* target, const Args& args) {
  Request r("ScaleTo", target, args, {"scale", "x", "y", "z"});
  if (!r.valid()) return {};
  if (r.HoldsObject("scale")) {
    Ref<GameObject> reference = r.LiveObject("scale");
    if (!reference) return Refuse(r, "the object to scale like is gone");
    // Compares local scales, so the parents of the two objects may still make them look different
    // in size.
    return r.Start(std::make_unique<VectorToChannel>(r.transform(), TransformProperty::LocalScale,
                                                     Vector3{}, kAllAxes, reference),
                   r.Settings());
  }
  auto axes = r.Axes("scale");
  if (!axes) return Refuse(r, "it needs \"scale\" or one of \"x\", \"y\", \"z\"");
  return r.Start(std::make_unique<VectorToChannel>(r.transform(), TransformProperty::LocalScale,
                                                   axes->first, axes->second),
                 r.Settings());
}

TweenHandle Tween::PunchPosition(GameObject* target, const Args& args) {
  Request r("PunchPosition", target, args, {"amount", "x", "y", "z", "space"});
  if (!r.valid()) return {};
  auto axes = r.Axes("amount");
  if (!axes) return Refuse(r, "it needs \"amount\" or one of \"x\", \"y\", \"z\"");
  TweenSettings settings = r.Settings();
  // Set after Settings so that it replaces any "easetype". The swing comes from this curve alone:
  // the channel is the one MoveBy uses, and with an amount of 2 a progress of 0.5 puts the object
  // 1 unit off.
  settings.ease = EaseType::Punch;
  return r.Start(std::make_unique<OffsetChannel>(r.transform(), TransformProperty::Position,
                                                 axes->first, r.ReadSpace()),
                 std::move(settings));
}

TweenHandle Tween::PunchScale(GameObject* target, const Args& args) {
  Request r("PunchScale", target, args, {"amount", "x", "y", "z"});
  if (!r.valid()) return {};
  auto axes = r.Axes("amount");
  if (!axes) return Refuse(r, "it needs \"amount\" or one of \"x\", \"y\", \"z\"");
  TweenSettings settings = r.Settings();
  settings.ease = EaseType::Punch;
  // No space is read, because OffsetChannel adds scale changes directly to the local scale and
  // does not use one.
  return r.Start(
      std::make_unique<OffsetChannel>(r.transform(), TransformProperty::LocalScale, axes->first),
      std::move(settings));
}

TweenHandle Tween::ShakePosition(GameObject* target, const Args& args) {
  Request r("ShakePosition", target, args, {"amount", "x", "y", "z", "space"});
  if (!r.valid()) return {};
  auto axes = r.Axes("amount");
  if (!axes) return Refuse(r, "it needs \"amount\" or one of \"x\", \"y\", \"z\"");
  TweenSettings settings = r.Settings();
  // ShakeChannel weakens the shake by 1 minus the progress, so linear progress makes it die down
  // evenly: an amount of 2 shakes by up to 1 at half time.
  settings.ease = EaseType::Linear;
  return r.Start(std::make_unique<ShakeChannel>(r.transform(), axes->first, r.ReadSpace()),
                 std::move(settings));
}

TweenHandle Tween::ValueTo(GameObject* owner, const Args& args) {
  Request r("ValueTo", owner, args, {"from", "to", "onupdate"});
  if (!r.valid()) return {};
  std::optional<float> from = r.Float("from");
  std::optional<float> to = r.Float("to");
  // A callable that takes no argument is stored as the other callback kind and is not accepted
  // here.
  const ArgValue::FloatCallback* onUpdate =
      r.Get<ArgValue::FloatCallback>("onupdate", "a callback taking the value");
  // All three are required. A value of the wrong kind has been logged by its reader already, so
  // the refusal follows as a second message.
  if (!from || !to || !onUpdate) return Refuse(r, "it needs \"from\", \"to\" and \"onupdate\"");
  // The null getter makes the channel keep the given start value. The callback is copied, since
  // the pointer leads into the arguments.
  return r.Start(std::make_unique<FloatChannel>(nullptr, *from, *to, *onUpdate), r.Settings());
}

std::vector<Vector3> Tween::PathByName(std::string_view name) {
  return TweenPath::PointsByName(name);
}

namespace {

// Without a runner there are no tweens to act on, so the result is 0 and the calls below need no
// check of their own.
template <typename Call>
int OnRunner(Call call) {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? call(*runner) : 0;
}

}  // namespace

int Tween::Count(const GameObject& object) {
  return OnRunner([&object](TweenRunner& runner) { return runner.Count(object); });
}

int Tween::Stop(const GameObject& object) {
  return OnRunner([&object](TweenRunner& runner) { return runner.Stop(object); });
}

int Tween::Resume(const GameObject& object) {
  return OnRunner([&object](TweenRunner& runner) { return runner.Resume(object); });
}

int Tween::Kill(const GameObject& object) {
  return OnRunner([&object](TweenRunner& runner) { return runner.Kill(object); });
}

}  // namespace engine
