#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <zlib.h>

namespace engine {

namespace {

void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char (&type)[5], const unsigned char* data,
              std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const PixelBuffer& pixels, const std::filesystem::path& path, std::string& error) {
  if (pixels.Empty()) {
    error = "Cannot write PNG '" + path.string() + "': the image is empty";
    return false;
  }
  const std::size_t width = static_cast<std::size_t>(pixels.Width());
  const std::size_t height = static_cast<std::size_t>(pixels.Height());
  // PNG rows run top to bottom; the buffer's run bottom to top. Alpha is dropped so a
  // screenshot is never see-through. Each row is stored with the "sub" filter (each byte less
  // the one a pixel to its left), which makes the flat areas of a screenshot runs of zeros.
  const std::size_t rowBytes = 1 + width * 3;
  std::vector<unsigned char> filtered(rowBytes * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* from = pixels.Data() + (height - 1 - y) * width * 4;
    unsigned char* row = filtered.data() + y * rowBytes;
    row[0] = 1;
    unsigned char left[3] = {0, 0, 0};
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        const unsigned char value = from[x * 4 + c];
        row[1 + x * 3 + c] = static_cast<unsigned char>(value - left[c]);
        left[c] = value;
      }
  }
  // The fastest deflate level: a screenshot is written once and read by tools, so its size
  // matters far less than the time spent at the end of a run.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_BEST_SPEED) != Z_OK) {
    error = "Cannot write PNG '" + path.string() + "': encoding failed";
    return false;
  }

  std::vector<unsigned char> encoded = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits a channel, RGB, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(encoded, "IHDR", header.data(), header.size());
  PutChunk(encoded, "IDAT", packed.data(), packedSize);
  PutChunk(encoded, "IEND", nullptr, 0);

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
