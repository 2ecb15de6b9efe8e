#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Pixels the UI draws with: the font atlas or a sprite picture. The GL renderer uploads one
// the first time it is drawn; without GL only the pixels are kept.
struct UiTexture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // row 0 is the top row
  mutable unsigned glName = 0;      // set by the GL renderer
};

// Sprite pictures by name: "coin" or "coin.png" is `<folder>/coin.png`. A picture that does not
// load is logged once with the reason, and the image draws without it.
class UiTextureCache {
 public:
  explicit UiTextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // Null when the picture cannot be had.
  const UiTexture* Get(const std::string& name);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<UiTexture>> loaded_;  // null entry: failed
};

}  // namespace engine
