/*
 * Brings saved settings and progress into StaticChecks, sets the platform flags, then loads scene
 * 1 while Update pulses the loading caption. Start keeps that order so the values are in place
 * before the load begins.
 */
#include "state/Initialiser.h"

#include "platform/core/GameObject.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedValues.h"
#include "state/StaticChecks.h"

namespace game {

using engine::SettingsStore;

void Initialiser::Start() {
  SettingsStore& store = SettingsStore::Current();
  // Each read passes the field's present value as the default for a key that was never saved.
  StaticChecks::musicOnOrOff = ReadSavedFlag("musicOnOrOff", StaticChecks::musicOnOrOff);
  StaticChecks::vibrateOnOrOff = ReadSavedFlag("vibrateOnOrOff", StaticChecks::vibrateOnOrOff);
  StaticChecks::HighestUnlockedLevel =
      ReadSavedLevel("HighestUnlockedLevel", StaticChecks::HighestUnlockedLevel);
  // Must follow the read above, or play would resume at the default level instead of the saved
  // one.
  StaticChecks::currentLevel = StaticChecks::HighestUnlockedLevel;
  StaticChecks::totalCoins = store.GetInt("totalCoins", StaticChecks::totalCoins);
  StaticChecks::currentSelectedSkin =
      store.GetInt("currentSelectedSkin", StaticChecks::currentSelectedSkin);
  StaticChecks::isAllSkinsUnlocked =
      ReadSavedFlag("isAllSkinsUnlocked", StaticChecks::isAllSkinsUnlocked);
  StaticChecks::canShowLevelSkipPopup = false;

  if (engine::GameObject* analytics = analyticsObj.get())
    analytics->SetActive(StaticChecks::canCollectAnalyticsData &&
                         !StaticChecks::isTestingWithQuorrel);

  ApplyPlatformFlags(kBuildPlatform);
  // Read for the record only: the UI needs OpenGL ES 3.0 at the least, so the old OpenGL ES 2.0
  // phones' coarser physics step is gone with them.
  StaticChecks::deviceGraphicApi = engine::SystemInfo::graphicsDeviceVersion;

  StartCoroutine(LoadGameScene());
}

// Any platform but Android leaves all three flags false, which Share treats as a desktop build.
void Initialiser::ApplyPlatformFlags(BuildPlatform platform) {
  StaticChecks::runningInEditor = false;
  StaticChecks::runningOnIOS = false;
  StaticChecks::runningOnAndroid = platform == BuildPlatform::Android;
}

// Checks once per frame until the load reports that it is done.
engine::Coroutine Initialiser::LoadGameScene() {
  load_ = engine::Engine::Current()->LoadSceneAsync(1);
  while (!load_->isDone) co_await engine::NextFrame{};
}

// Rises for one second and falls for the next: 0.25 s gives 0.25, 1.25 s gives 0.75.
float Initialiser::CaptionAlpha(float secondsSinceStart) {
  return engine::Mathf::PingPong(secondsSinceStart, 1.0f);
}

void Initialiser::Update() {
  engine::Text* caption = loadingText.get();
  // The caption is optional; the load runs in its own coroutine and does not depend on it.
  if (!caption) return;
  caption->text = "Loading...";
  caption->color.a = CaptionAlpha(engine::Time::realtimeSinceStartup());
}

}  // namespace game
