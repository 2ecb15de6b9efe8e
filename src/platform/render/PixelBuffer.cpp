/*
 * Allocates a zero-filled RGBA byte buffer and reads single pixels back, as bytes or as floats
 * divided by 255.
 */
#include "platform/render/PixelBuffer.h"

#include <algorithm>
#include <cassert>

namespace engine {

// A negative size becomes 0 and gives an empty buffer. data_ is declared after width_ and height_,
// so its length is computed from the clamped values.
PixelBuffer::PixelBuffer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      data_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0) {}

glm::u8vec4 PixelBuffer::At(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  // Four bytes a pixel, row after row: in a buffer 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  const std::uint8_t* p = data_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4u;
  return {p[0], p[1], p[2], p[3]};
}

glm::vec4 PixelBuffer::ColorAt(int x, int y) const {
  return glm::vec4(At(x, y)) / 255.0f;
}

}  // namespace engine
