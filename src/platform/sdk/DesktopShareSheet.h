#pragma once

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ShareSheet.h"

namespace engine {

// A desktop has no share sheet: each request is written to the log as one line and, while an
// engine runs, shown as an in-game sheet with the text, a "Copy" button that puts the text on
// the system clipboard, and a "Close" button. A new request replaces a sheet still open.
class DesktopShareSheet final : public ShareSheet {
 public:
  // Puts text on the clipboard; true when it did.
  using Clipboard = std::function<bool(const std::string& text)>;

  // Above every canvas of the game.
  static constexpr int kSheetSortingOrder = 9000;

  // The default clipboard is SDL's (it needs SDL's video subsystem, so headless runs log that
  // nothing was copied).
  explicit DesktopShareSheet(Clipboard clipboard = &SdlClipboard);

  void Show(const ShareRequest& request) override;

  // What the sheet's buttons do.
  bool Copy();
  void Close();

  bool showing() const { return sheet_.get() != nullptr; }
  GameObject* sheet() const { return sheet_.get(); }
  const std::string& shownText() const { return text_; }

  static bool SdlClipboard(const std::string& text);

 private:
  void BuildSheet(const ShareRequest& request);

  Clipboard clipboard_;
  std::string text_;
  Ref<GameObject> sheet_;
};

}  // namespace engine
