/*
 * Turns each progression event into one line of JSON and appends it to a file, keeping only the
 * path between calls. Initialize prepares the directory and logs where events go. ProgressionEvent
 * does not depend on its outcome: it tries to append each time and logs a failure.
 */
#include "platform/sdk/JsonLinesAnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/SdkFiles.h"

namespace engine {

JsonLinesAnalyticsSdk::JsonLinesAnalyticsSdk(std::filesystem::path dataDirectory)
    : path_(std::move(dataDirectory) / "analytics.jsonl") {}

void JsonLinesAnalyticsSdk::Initialize() {
  std::error_code error;
  // A directory that already exists is no error here.
  std::filesystem::create_directories(path_.parent_path(), error);
  if (error) {
    Log::Write("Analytics: cannot create " + path_.parent_path().string() + ": " + error.message());
    return;
  }
  Log::Write("Analytics: events go to " + path_.string());
}

void JsonLinesAnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view version,
                                             int level) {
  // The ordered type keeps the fields as listed; plain json would sort them by name. Line breaks
  // inside `version` are escaped by the dump, so an event stays on one line.
  nlohmann::ordered_json event = {
      {"event", ProgressionStatusName(status)},
      {"version", version},
      {"level", level},
      {"time", sdk_files::UtcTimestamp(std::chrono::system_clock::now())}};
  // Invalid UTF-8 in the version text is replaced rather than thrown on.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (std::string error = sdk_files::AppendLine(path_, line); !error.empty())
    Log::Once("Analytics: event not recorded", "Analytics: event " +
                                                   std::string(ProgressionStatusName(status)) +
                                                   " not recorded, " + error);
}

}  // namespace engine
