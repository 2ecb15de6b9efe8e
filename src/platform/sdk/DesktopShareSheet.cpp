#include "platform/sdk/DesktopShareSheet.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

void DesktopShareSheet::Show(const ShareRequest& request) {
  // JSON quoting keeps line feeds of the text from splitting the log line.
  auto quoted = [](const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string line =
      "Share sheet: subject " + quoted(request.subject) + ", text " + quoted(request.text);
  if (!request.imagePath.empty()) line += ", image " + quoted(request.imagePath);
  Log::Write(line);
}

}  // namespace engine
