/*
 * Decodes sprite pictures on first request and hands out pointers that stay owned by the cache.
 */
#include "platform/ui/UiTexture.h"

#include <stb_image.h>

#include "platform/core/Log.h"

namespace engine {

const UiTexture* UiTextureCache::Get(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  // The empty slot goes in before decoding, so a failed load leaves a null entry and later calls
  // return null without another read or log line.
  std::unique_ptr<UiTexture>& slot = loaded_[name];
  const std::string file = name.ends_with(".png") ? name : name + ".png";
  const std::filesystem::path path = folder_ / file;
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA, hence w * h * 4 bytes below.
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::Write("UI sprite '" + name + "' could not be loaded from " + path.string() + ": " +
               (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
    return nullptr;
  }
  slot = std::make_unique<UiTexture>();
  slot->width = w;
  slot->height = h;
  slot->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return slot.get();
}

}  // namespace engine
