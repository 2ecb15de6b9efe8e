/*
 * Plays a pretend rewarded video as a small state machine: a load counts down to ready, showing
 * consumes the ready video, and the end of the video returns it to idle. Requests and the close
 * button only set state; time advances in Tick, which the driver system calls from its late-frame
 * step. The overlay exists from ShowRewardedVideo until Finish, and the driver and the button both
 * look the object up in the current SDK set instead of keeping a pointer.
 */
#include "platform/sdk/DesktopRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Null for an object without a RectTransform. The callers here use the result unchecked, so they
// pass only objects made by CreateUiObject.
RectTransform* RectOf(GameObject* object) {
  return dynamic_cast<RectTransform*>(object->transform());
}

// Anchors on opposite corners with no extra size make the object as large as its parent; a later
// change of anchoredPosition shifts it without resizing it.
void Stretch(GameObject* object) {
  RectTransform* rect = RectOf(object);
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  rect->anchoredPosition = {0.0f, 0.0f};
}

Text* AddLabel(const char* name, Transform* parent, std::string value, int size) {
  GameObject* object = CreateUiObject(name, parent);
  Stretch(object);
  auto* text = object->AddComponent<Text>();
  text->text = std::move(value);
  text->fontSize = size;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::white();
  // Labels take no presses, so one on the "X" lands on the Close button's image beneath it.
  text->raycastTarget = false;
  return text;
}

std::string CountdownText(float secondsLeft) {
  // Rounding up keeps the count at 1 until the time is really over: 4.2 seconds left shows 5, and
  // 0.1 shows 1.
  const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
  return "Reward in " + std::to_string(whole);
}

// Ticks the installed stand-in once a frame, after the game's own per-frame work.
class DesktopRewardedVideoDriver final : public EngineSystem {
 public:
  void LateFrame() override {
    // The cast gives null when another rewarded-video SDK has been installed; the frame then does
    // nothing.
    if (auto* video = dynamic_cast<DesktopRewardedVideo*>(&Sdk::Current().RewardedVideo()))
      video->Tick(Time::unscaledDeltaTime());
  }
};

}  // namespace

void DesktopRewardedVideo::Initialize(bool isTesting) {
  testMode_ = isTesting;
  Log::Write(std::string("DesktopRewardedVideo: initialised") + (isTesting ? " in test mode" : ""));
}

void DesktopRewardedVideo::LoadRewardedVideo(const std::string& unitId) {
  // A load is ignored while one is running, waiting or on screen, so unitId_ stays that of the
  // video it was requested for.
  if (ready_ || loading_ || showing_) return;
  unitId_ = unitId;
  loading_ = true;
  loadLeft_ = kLoadSeconds;
}

void DesktopRewardedVideo::ShowRewardedVideo() {
  if (!ready_ || showing_) return;
  // One load pays for one showing: the next needs a new LoadRewardedVideo, accepted only after
  // Finish.
  ready_ = false;
  showing_ = true;
  // RequestClose can be called with no video on screen; a request left over from then would end
  // this one on its first tick.
  closeRequested_ = false;
  // Must be set before BuildOverlay, which writes the first countdown text from it.
  videoLeft_ = kVideoSeconds;
  BuildOverlay();
  Log::Write("DesktopRewardedVideo: showing a video of unit " + unitId_);
  Emit(rewarded_video_event::kOpened);
}

void DesktopRewardedVideo::Tick(float realSeconds) {
  if (loading_) {
    loadLeft_ -= realSeconds;
    // With frames of 0.4 seconds, the one-second load goes 0.6, 0.2, -0.2 and is ready on the
    // third tick.
    if (loadLeft_ <= 0.0f) {
      loading_ = false;
      ready_ = true;
    }
  }
  if (!showing_) return;
  // Tested before the time is taken off, so a close requested before the tick that would have
  // completed the video still counts as early and earns no reward.
  if (closeRequested_) {
    Finish(false);
    return;
  }
  videoLeft_ -= realSeconds;
  if (videoLeft_ <= 0.0f) {
    Finish(true);
    return;
  }
  if (Text* text = countdown_.get()) text->text = CountdownText(videoLeft_);
}

void DesktopRewardedVideo::BuildOverlay() {
  GameObject* root = CreateUiObject("RewardedVideoOverlay");
  // A video may be on screen while a scene loads; the overlay stays until the video ends.
  DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kOverlaySortingOrder;
  canvas->shrinkToFit = true;

  GameObject* panel = CreateUiObject("Panel", root->transform());
  Stretch(panel);
  // The panel takes every press, so nothing of the game under it reacts.
  panel->AddComponent<Image>()->color = Color{0.04f, 0.04f, 0.07f, 0.97f};

  Text* title = AddLabel("Title", panel->transform(), testMode_ ? "Test video" : "Video", 72);
  RectOf(title->gameObject())->anchoredPosition = {0.0f, 200.0f};
  countdown_ = Ref<Text>(AddLabel("Countdown", panel->transform(), CountdownText(videoLeft_), 56));

  GameObject* close = CreateUiObject("Close", panel->transform());
  RectTransform* closeRect = RectOf(close);
  closeRect->anchorMin = closeRect->anchorMax = {1.0f, 1.0f};
  // With pivot and anchor both on the top right corner, the offset of -40 leaves a margin of 40
  // units to each edge.
  closeRect->pivot = {1.0f, 1.0f};
  closeRect->anchoredPosition = {-40.0f, -40.0f};
  closeRect->sizeDelta = {140.0f, 140.0f};
  close->AddComponent<Image>()->color = Color{0.3f, 0.3f, 0.34f, 1.0f};
  // The button reaches the stand-in through the SDK set, so it never outlives what it calls.
  close->AddComponent<Button>()->onClick.AddListener([] {
    if (auto* video = dynamic_cast<DesktopRewardedVideo*>(&Sdk::Current().RewardedVideo()))
      video->RequestClose();
  });
  AddLabel("X", close->transform(), "X", 64);

  overlay_ = Ref<GameObject>(root);
}

// State is cleared before the events go out, so a handler that loads the next video is not turned
// away by the showing_ check.
void DesktopRewardedVideo::Finish(bool watched) {
  showing_ = false;
  closeRequested_ = false;
  if (GameObject* root = overlay_.get()) Destroy(root);
  overlay_ = {};
  countdown_ = {};
  Log::Write(watched ? "DesktopRewardedVideo: video watched to the end"
                     : "DesktopRewardedVideo: video closed early");
  if (watched) Emit(rewarded_video_event::kRewarded);
  Emit(rewarded_video_event::kClosed);
}

void InstallDesktopRewardedVideo(Engine& engine) {
  Sdk::Current().Set(std::make_unique<DesktopRewardedVideo>());
  engine.AddSystem(std::make_unique<DesktopRewardedVideoDriver>());
}

}  // namespace engine
