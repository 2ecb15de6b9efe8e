#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/RewardedVideoSdk.h"

namespace engine {

class Engine;
class Text;

// The desktop stand-in for the ad network: a load takes about a second, and a shown video is a
// full-screen in-game overlay that counts down a few seconds with a close button. Watched to the
// end it raises "onAdOpened", "onRewarded", "onAdClosed"; closed early it skips "onRewarded".
// Time runs through Tick, once a frame, in real (unscaled) seconds.
class DesktopRewardedVideo final : public RewardedVideoSdk {
 public:
  static constexpr float kLoadSeconds = 1.0f;
  static constexpr float kVideoSeconds = 5.0f;
  // Above every canvas of the game.
  static constexpr int kOverlaySortingOrder = 10000;

  void Initialize(bool isTesting) override;
  bool IsRewardedVideoReady() const override { return ready_; }
  void LoadRewardedVideo(const std::string& unitId) override;
  void ShowRewardedVideo() override;
  bool NeedsNetwork() const override { return false; }

  void Tick(float realSeconds);
  // What the close button does.
  void RequestClose() { closeRequested_ = true; }

  bool showing() const { return showing_; }
  GameObject* overlay() const { return overlay_.get(); }

 private:
  void BuildOverlay();
  void Finish(bool watched);

  bool testMode_ = false;
  bool loading_ = false;
  bool ready_ = false;
  bool showing_ = false;
  bool closeRequested_ = false;
  float loadLeft_ = 0.0f;
  float videoLeft_ = 0.0f;
  std::string unitId_;
  Ref<GameObject> overlay_;
  Ref<Text> countdown_;
};

// Installs the stand-in as the process's rewarded-video SDK and adds the engine system that
// ticks it every frame.
void InstallDesktopRewardedVideo(Engine& engine);

}  // namespace engine
