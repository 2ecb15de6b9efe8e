#pragma once

#include <string>
#include <string_view>

#include "platform/render/GlHeaders.h"

namespace engine {

// A linked GLSL program. Sources are written without a #version line; the prefix for desktop
// GL 3.3 core or GL ES 3.0 is put in front, so one text serves both.
class GlShaderProgram {
 public:
  static std::string VersionPrefix(bool es);

  GlShaderProgram() = default;
  GlShaderProgram(const GlShaderProgram&) = delete;
  GlShaderProgram& operator=(const GlShaderProgram&) = delete;
  GlShaderProgram(GlShaderProgram&& other) noexcept;
  GlShaderProgram& operator=(GlShaderProgram&& other) noexcept;
  ~GlShaderProgram();

  // Compiles and links; on failure returns false with the stage and the driver's log in
  // `error`, and the program stays empty.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             bool es, std::string& error);

  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
