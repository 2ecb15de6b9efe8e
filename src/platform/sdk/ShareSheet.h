#pragma once

#include <string>

namespace engine {

struct ShareRequest {
  std::string subject;
  std::string text;
  std::string imagePath;  // empty: text only
};

// The phone's share sheet. Nothing comes back from it.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Show(const ShareRequest& request) = 0;
  // Closes a sheet the game itself still shows (the back key); true when there was one.
  virtual bool CloseShown() { return false; }
};

}  // namespace engine
