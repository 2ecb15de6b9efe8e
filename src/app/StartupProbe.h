#pragma once

namespace app {

// Start-up timing for bench/measure-startup. With BRINDLOW_BENCH_MENU_READY set in the
// environment, the run prints the wall clock (CLOCK_REALTIME in nanoseconds) of its first
// presented frame and of the first presented frame in which the main menu takes a tap:
//   startup first-frame <ns>
//   startup menu-ready <ns> frame <n>
// and then ends. Without it, it does nothing.
class StartupProbe {
 public:
  StartupProbe();
  // Called once a frame, right after the frame was presented.
  void AfterPresent();

 private:
  bool enabled_ = false;
  int frames_ = 0;
};

}  // namespace app
