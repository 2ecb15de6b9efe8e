#pragma once

#include <filesystem>
#include <string>

#include "platform/render/PixelBuffer.h"

namespace engine {

// Writes the pixels as an opaque RGB PNG, top row first. On failure returns false, leaves
// no partial file behind and puts the reason, naming the file, in `error`.
bool WritePng(const PixelBuffer& pixels, const std::filesystem::path& path, std::string& error);

}  // namespace engine
