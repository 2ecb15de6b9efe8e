#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace engine {

// Parses content files ahead of their first load, on a thread of its own. A window run starts
// one as soon as its window is open, so the scene and prefab files are mostly parsed by the
// time the start-up scene asks for the game scene, instead of in the frame that loads it. A load
// takes a file's document once, and only while the file's text is still the text that was
// parsed; a file that is not ready, changed or does not parse is read and parsed by the load
// as always, with its usual errors. One prefetch runs at a time.
class ContentPrefetch {
 public:
  // Parses the files of `assetsDir`: the scenes, largest first, then the prefabs.
  explicit ContentPrefetch(std::filesystem::path assetsDir);
  // Stops the thread and drops what no load took.
  ~ContentPrefetch();
  // Waits until the thread has gone through every file (a run never needs to).
  void Wait();
  ContentPrefetch(const ContentPrefetch&) = delete;
  ContentPrefetch& operator=(const ContentPrefetch&) = delete;

  // The document parsed from exactly `text` for the file at `path` (a lexically normal full
  // path), handed over once; null when there is none. Either way the file is claimed: the
  // thread does not parse it after this.
  static std::shared_ptr<const nlohmann::json> Take(const std::string& path,
                                                    const std::string& text);

 private:
  std::thread worker_;
  bool owner_ = false;  // false when another prefetch was running already
};

}  // namespace engine
