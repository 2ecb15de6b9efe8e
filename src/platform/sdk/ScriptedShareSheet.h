#pragma once

#include <vector>

#include "platform/sdk/ShareSheet.h"

namespace engine {

// The share sheet of tests: records each request.
class ScriptedShareSheet final : public ShareSheet {
 public:
  void Show(const ShareRequest& request) override { shown_.push_back(request); }
  const std::vector<ShareRequest>& Shown() const { return shown_; }

 private:
  std::vector<ShareRequest> shown_;
};

}  // namespace engine
