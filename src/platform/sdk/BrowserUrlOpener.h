#pragma once

#include "platform/sdk/UrlOpener.h"

namespace engine {

// Opens addresses in a new browser tab (window.open with no opener, so the page opened cannot
// reach back into the game's page).
class BrowserUrlOpener final : public UrlOpener {
 protected:
  bool Launch(const std::string& url) override;
};

}  // namespace engine
