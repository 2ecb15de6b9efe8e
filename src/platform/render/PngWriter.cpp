#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

// Only this file holds stb's PNG encoder; static keeps it from clashing with a linked libstb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const PixelBuffer& pixels, const std::filesystem::path& path, std::string& error) {
  if (pixels.Empty()) {
    error = "Cannot write PNG '" + path.string() + "': the image is empty";
    return false;
  }
  const int width = pixels.Width();
  const int height = pixels.Height();
  // PNG rows run top to bottom; the buffer's run bottom to top. Alpha is dropped so a
  // screenshot is never see-through.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3u);
  for (int y = 0; y < height; ++y) {
    unsigned char* row = rgb.data() + static_cast<std::size_t>(height - 1 - y) * width * 3u;
    for (int x = 0; x < width; ++x) {
      const glm::u8vec4 p = pixels.At(x, y);
      row[x * 3 + 0] = p.r;
      row[x * 3 + 1] = p.g;
      row[x * 3 + 2] = p.b;
    }
  }
  std::vector<unsigned char> encoded;
  // A light deflate level: several times faster than the default for files a little larger.
  stbi_write_png_compression_level = 2;
  if (stbi_write_png_to_func(AppendBytes, &encoded, width, height, 3, rgb.data(), width * 3) == 0) {
    error = "Cannot write PNG '" + path.string() + "': encoding failed";
    return false;
  }

  // Written beside the target and renamed into place, so a failed write never leaves a
  // damaged file or destroys an older one.
  std::filesystem::path partial = path;
  partial += ".part";
  errno = 0;
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "Cannot write PNG '" + path.string() +
            "': " + (errno != 0 ? std::strerror(errno) : "the file cannot be created");
    return false;
  }
  file.write(reinterpret_cast<const char*>(encoded.data()),
             static_cast<std::streamsize>(encoded.size()));
  file.close();
  std::error_code ec;
  if (!file) {
    std::filesystem::remove(partial, ec);
    error = "Cannot write PNG '" + path.string() + "': writing the file failed";
    return false;
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    error = "Cannot write PNG '" + path.string() + "': " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
