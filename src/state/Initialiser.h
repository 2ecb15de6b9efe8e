#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

// The platform a build reports at start-up. Desktop builds report no phone platform; the
// Android values stay reachable through the BRINDLOW_ANDROID_FLAGS build option.
enum class BuildPlatform { Desktop, Android };
#ifdef BRINDLOW_ANDROID_FLAGS
inline constexpr BuildPlatform kBuildPlatform = BuildPlatform::Android;
#else
inline constexpr BuildPlatform kBuildPlatform = BuildPlatform::Desktop;
#endif

// The start-up scene's one component: restores the saved settings, records the platform,
// applies the old-graphics physics rule and loads the game scene in the background while the
// loading caption blinks.
class Initialiser : public engine::Behaviour {
  ENGINE_COMPONENT(Initialiser)

  engine::Ref<engine::GameObject> analyticsObj;
  engine::Ref<engine::Text> loadingText;

  void Start() override;
  void Update() override;

  static void ApplyPlatformFlags(BuildPlatform platform);
  // The caption's alpha at a given time since the app started.
  static float CaptionAlpha(float secondsSinceStart);

 private:
  engine::Coroutine LoadGameScene();
  std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace game
