#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/GlShaderProgram.h"

struct ImDrawData;

namespace engine {

struct UiTexture;

// Draws Dear ImGui's draw data with OpenGL through libepoxy. Written here rather than taken
// from Dear ImGui's own OpenGL back end because Debian builds that one for desktop GL only,
// and the phone builds run on OpenGL ES 3.0: the shaders below compile as GLSL 3.30 core or as
// GLSL ES 3.00, whichever the current context speaks. Texture ids are UiTexture pointers,
// uploaded on first use.
class UiGlRenderer {
 public:
  UiGlRenderer() = default;
  ~UiGlRenderer() =
      default;  // no GL calls: Release() frees the GL objects while a context is current
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  bool Initialise(std::string& error);
  void Release();
  // Into the bound framebuffer, whose size is the draw data's display size.
  void Render(const ImDrawData& data);

 private:
  unsigned TextureFor(const UiTexture* texture);

  GlShaderProgram program_;
  int projectionLocation_ = -1;
  int textureLocation_ = -1;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ebo_ = 0;
  std::unordered_map<const UiTexture*, unsigned> names_;  // uploaded textures
};

}  // namespace engine
