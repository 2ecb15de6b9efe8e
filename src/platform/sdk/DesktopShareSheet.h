#pragma once

#include "platform/sdk/ShareSheet.h"

namespace engine {

// A desktop has no share sheet: the request is written to the log as one line.
class DesktopShareSheet final : public ShareSheet {
 public:
  void Show(const ShareRequest& request) override;
};

}  // namespace engine
