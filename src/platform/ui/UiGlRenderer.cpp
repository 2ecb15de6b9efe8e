/*
 * Draws Dear ImGui's draw lists with one shader program, one vertex array and two buffers that are
 * refilled for each list. Initialise has to succeed first, since Render returns at once without a
 * program. TextureFor uploads a texture when a command first names it and keeps it until Release.
 * Render puts back the viewport and the four switches it saved.
 */
#include "platform/ui/UiGlRenderer.h"

#include <imgui.h>
#include "platform/render/GlHeaders.h"

#include <cstddef>

#include "platform/ui/UiTexture.h"

namespace engine {
namespace {

// The fixed attribute locations 0, 1 and 2 must match those in SetAttributes.
constexpr const char* kVertexBody = R"(
uniform mat4 u_projection;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentBody = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color * texture(u_texture, v_uv);
}
)";

// Points the attributes into the bound array buffer, starting `vertexOffset` vertices in, so the
// vertex array and buffer must be bound first. With 20-byte vertices, an offset of 100 starts at
// byte 2000.
void SetAttributes(size_t vertexOffset) {
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  const size_t base = vertexOffset * sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(ImDrawVert, uv)));
  // The colour is four bytes; GL_TRUE scales 0 to 255 into 0 to 1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(base + offsetof(ImDrawVert, col)));
}

}  // namespace

bool UiGlRenderer::Initialise(std::string& error) {
  const bool desktop = engine::GlIsDesktop();
  const int version = engine::GlVersion();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    error = "the UI needs OpenGL 3.3 or OpenGL ES 3.0";
    return false;
  }
  if (!program_.Build("UI", kVertexBody, kFragmentBody, !desktop, error)) return false;
  projectionLocation_ = program_.Uniform("u_projection");
  textureLocation_ = program_.Uniform("u_texture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so it is made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  SetAttributes(0);
  glBindVertexArray(0);
  return true;
}

void UiGlRenderer::Release() {
  for (const auto& [texture, name] : names_) glDeleteTextures(1, &name);
  names_.clear();
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a repeated Release skip the deletes above.
  ebo_ = vbo_ = vao_ = 0;
  program_ = GlShaderProgram();
}

// Returns the GL name for a texture, 0 for null. The map is keyed by address and the pixels are
// read only at the first upload, so changing them later has no effect on the screen. A first
// upload also leaves the new texture bound.
unsigned UiGlRenderer::TextureFor(const UiTexture* texture) {
  if (!texture) return 0;
  if (auto it = names_.find(texture); it != names_.end()) return it->second;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are read without padding, whatever alignment was set before.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->rgba.data());
  names_[texture] = name;
  return name;
}

void UiGlRenderer::Render(const ImDrawData& data) {
  const int width = static_cast<int>(data.DisplaySize.x);
  const int height = static_cast<int>(data.DisplaySize.y);
  // Leaves before any state is touched; a zero size would also divide by zero in the projection.
  if (!program_.Id() || width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

  // Saved and put back: the 3D pass sets its own state, but nothing should leak either way.
  GLint lastViewport[4];
  glGetIntegerv(GL_VIEWPORT, lastViewport);
  const GLboolean blend = glIsEnabled(GL_BLEND);
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5 gives
  // 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);

  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column, as GL expects: x from l to r maps to -1 to 1, and y from t to b maps to 1 to
  // -1 because ImGui's y runs down. With l = 0 and r = 800, x = 200 lands at 200 * 2 / 800 - 1 =
  // -0.5.
  const float projection[16] = {
      2.0f / (r - l), 0.0f, 0.0f, 0.0f,  0.0f, 2.0f / (t - b),    0.0f,
      0.0f,           0.0f, 0.0f, -1.0f, 0.0f, (r + l) / (l - r), (t + b) / (b - t),
      0.0f,           1.0f};
  // The uniform calls below act on the program in use, so this comes first.
  program_.Use();
  glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
  glUniform1i(textureLocation_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
        list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
        list->IdxBuffer.Data, GL_STREAM_DRAW);
    unsigned currentOffset = 0;
    // The previous list may have left the pointers at another offset.
    SetAttributes(0);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function that can be called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x0 = cmd.ClipRect.x - l, y0 = cmd.ClipRect.y - t;
      const float x1 = cmd.ClipRect.z - l, y1 = cmd.ClipRect.w - t;
      // Empty or inverted rectangles are skipped; glScissor rejects negative sizes.
      if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
      // GL counts scissor rows from the bottom: at a height of 600, a clip from y 100 to 150
      // starts at 600 - 150 = 450 and is 50 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, TextureFor(static_cast<const UiTexture*>(cmd.TextureId)));
      // Vertex offsets by moving the attribute pointers, which ES 3.0 allows (it has no
      // base-vertex draws).
      if (cmd.VtxOffset != currentOffset) {
        currentOffset = cmd.VtxOffset;
        SetAttributes(currentOffset);
      }
      // IdxOffset counts indices while GL wants bytes: 6 becomes 12 with 2-byte indices.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                     reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
  // Unbound so that later element buffer bindings elsewhere do not change this vertex array.
  glBindVertexArray(0);
  glUseProgram(0);

  glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
  if (blend)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  if (cull)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  if (depth)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  if (scissor)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
