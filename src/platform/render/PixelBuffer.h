#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// RGBA8 pixels with the bottom row first, as OpenGL reads them back.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  std::uint8_t* Data() { return data_.data(); }
  const std::uint8_t* Data() const { return data_.data(); }

  // x from the left, y from the bottom; both must be inside the buffer.
  glm::u8vec4 At(int x, int y) const;
  // The same pixel as RGBA floats in [0, 1].
  glm::vec4 ColorAt(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace engine
