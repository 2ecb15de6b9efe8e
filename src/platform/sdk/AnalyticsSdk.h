#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

// The analytics SDK: progression events, each with the app's version text and a level number.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view version, int level) = 0;
};

}  // namespace engine
