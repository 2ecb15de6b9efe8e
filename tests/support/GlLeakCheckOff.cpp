// Linked into sanitized test programs that open GL contexts: Mesa's and ALSA's drivers keep a
// few bytes per context for the life of the process, which the leak checker cannot tell apart
// from ours. Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
