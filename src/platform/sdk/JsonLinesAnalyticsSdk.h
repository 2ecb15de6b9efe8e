#pragma once

#include <filesystem>

#include "platform/sdk/AnalyticsSdk.h"

namespace engine {

// The desktop analytics SDK: one JSON object a line in `analytics.jsonl` of the data directory,
// with the fields event, version, level and time (UTC). An event that cannot be written costs
// one log line, never the game.
class JsonLinesAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit JsonLinesAnalyticsSdk(std::filesystem::path dataDirectory);

  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view version, int level) override;

  const std::filesystem::path& FilePath() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
