/*
 * Parses the scene and prefab files on a worker thread before they are needed. Parse puts each
 * document with its text into a store shared by the whole process, and loads collect them through
 * Take, which also marks files the thread can skip. One ContentPrefetch at a time owns the store's
 * contents; its destructor stops the thread and empties the store.
 */
#include "platform/content/ContentPrefetch.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/content/JsonText.h"

namespace engine {
namespace {

struct Parsed {
  std::string text;
  std::shared_ptr<const nlohmann::json> document;
};

// Shared by the thread and the loads; everything under `mutex`.
struct Store {
  std::mutex mutex;
  bool active = false;
  bool stopping = false;
  std::unordered_map<std::string, Parsed> ready;
  // Paths already asked for through Take, whether or not a document was ready.
  std::unordered_set<std::string> claimed;
};

Store& TheStore() {
  static Store store;
  return store;
}

// The .json files under `folder`, lexically normal; none when it cannot be read.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file(error) && it->path().extension() == ".json")
      files.push_back(it->path().lexically_normal());
  return files;
}

void Parse(std::vector<std::filesystem::path> files) {
  Store& store = TheStore();
  for (const std::filesystem::path& file : files) {
    const std::string key = file.string();
    {
      // Locked only for the checks, so a load calling Take does not wait while a file is read and
      // parsed.
      const std::lock_guard lock(store.mutex);
      if (store.stopping) return;
      if (store.claimed.contains(key)) continue;
    }
    std::optional<std::string> text = ReadContentText(file);
    if (!text) continue;
    std::string error;
    std::optional<nlohmann::json> document = ParseJsonText(*text, error);
    if (!document) continue;  // the load reports it as it always does
    const std::lock_guard lock(store.mutex);
    if (store.stopping) return;
    // Asked again because a load may have taken the file on itself during the parse.
    if (store.claimed.contains(key)) continue;
    store.ready[key] = {std::move(*text),
                        std::make_shared<const nlohmann::json>(std::move(*document))};
  }
}

}  // namespace

ContentPrefetch::ContentPrefetch(std::filesystem::path assetsDir) {
  std::vector<std::filesystem::path> files = JsonFilesUnder(assetsDir / "scenes");
  std::error_code ignored;
  std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
    return std::filesystem::file_size(a, ignored) > std::filesystem::file_size(b, ignored);
  });
  for (auto& prefab : JsonFilesUnder(assetsDir / "prefabs")) files.push_back(std::move(prefab));
  Store& store = TheStore();
  {
    const std::lock_guard lock(store.mutex);
    // `owner_` stays false, so the destructor leaves the running prefetch's store alone.
    if (store.active) return;  // one at a time: this one does nothing
    store.active = true;
    store.stopping = false;
  }
  owner_ = true;
  worker_ = std::thread(Parse, std::move(files));
}

void ContentPrefetch::Wait() {
  if (worker_.joinable()) worker_.join();
}

ContentPrefetch::~ContentPrefetch() {
  if (!owner_) return;
  Store& store = TheStore();
  {
    const std::lock_guard lock(store.mutex);
    store.stopping = true;
  }
  // Joined without the lock held, since Parse needs it to see `stopping`. The store is cleared
  // only after this, when the thread can add nothing more.
  Wait();
  const std::lock_guard lock(store.mutex);
  store.ready.clear();
  store.claimed.clear();
  store.active = false;
}

std::shared_ptr<const nlohmann::json> ContentPrefetch::Take(const std::string& path,
                                                            const std::string& text) {
  Store& store = TheStore();
  const std::lock_guard lock(store.mutex);
  if (!store.active) return nullptr;
  store.claimed.insert(path);
  auto it = store.ready.find(path);
  if (it == store.ready.end()) return nullptr;
  // A document whose text differs from the text passed in is dropped, and the caller gets null.
  // The entry goes either way, so it is handed out at most once.
  std::shared_ptr<const nlohmann::json> document =
      it->second.text == text ? std::move(it->second.document) : nullptr;
  store.ready.erase(it);
  return document;
}

}  // namespace engine
