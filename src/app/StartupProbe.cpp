/*
 * Measures start-up by counting presented frames and printing the clock twice. The constructor
 * decides once whether to measure; AfterPresent then works from enabled_ and frames_ until the
 * menu is up, when it switches itself off and quits.
 */
#include "app/StartupProbe.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "level/GameplayManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

namespace app {
namespace {

long long RealtimeNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

}  // namespace

StartupProbe::StartupProbe() {
  // An unset variable and an empty one both leave the probe off.
  const char* asked = std::getenv("BRINDLOW_BENCH_MENU_READY");
  enabled_ = asked && *asked;
}

void StartupProbe::AfterPresent() {
  if (!enabled_) return;
  ++frames_;
  if (frames_ == 1) std::printf("startup first-frame %lld\n", RealtimeNanoseconds());
  const game::GameplayManager* manager = game::GameplayManager::_instance();
  if (!manager || !Shown(manager->mainMenuParent) || Shown(manager->loadingScreenParent)) return;
  std::printf("startup menu-ready %lld frame %d\n", RealtimeNanoseconds(), frames_);
  std::fflush(stdout);
  // A frame presented after Quit then prints nothing more.
  enabled_ = false;
  engine::Application::Quit();
}

}  // namespace app
