#pragma once

#include "platform/sdk/DesktopShareSheet.h"
#include "platform/sdk/ShareSheet.h"

namespace engine {

// Shares through the Web Share API (the phone's own share sheet) where the browser has it;
// elsewhere shows the in-game copy sheet, whose "Copy" puts the text on the page's clipboard.
class BrowserShareSheet final : public ShareSheet {
 public:
  BrowserShareSheet();
  void Show(const ShareRequest& request) override;
  bool CloseShown() override { return copySheet_.CloseShown(); }

 private:
  DesktopShareSheet copySheet_;
};

}  // namespace engine
