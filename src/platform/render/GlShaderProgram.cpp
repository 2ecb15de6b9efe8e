/*
 * Turns a vertex and a fragment source into a linked GL program and owns its name, with 0 meaning
 * that none is held. Build prefixes each source, compiles both stages and links them, and replaces
 * the program held so far only once the link has succeeded. A failure at any step frees the
 * objects made on the way, so a failed rebuild leaves an earlier program in place.
 */
#include "platform/render/GlShaderProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // Holds at least one zero byte, so a reported length of 0 gives an empty string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

// Returns 0 on failure with the driver's log in `log`; on success the caller owns the shader and
// must delete it.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// GLSL wants #version ahead of any other code, so this text has to come first. ES fragment shaders
// have no default float precision, hence the precision lines.
std::string GlShaderProgram::VersionPrefix(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
            : "#version 330 core\n";
}

GlShaderProgram::GlShaderProgram(GlShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)) {}

GlShaderProgram& GlShaderProgram::operator=(GlShaderProgram&& other) noexcept {
  if (this != &other) {
    if (program_ != 0) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

GlShaderProgram::~GlShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                            std::string_view fragmentSource, bool es, std::string& error) {
  const std::string prefix = VersionPrefix(es);
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, prefix + std::string(vertexSource), log);
  if (vertex == 0) {
    error = "Shader '" + std::string(name) + "': vertex stage does not compile: " + log;
    return false;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragmentSource), log);
  if (fragment == 0) {
    glDeleteShader(vertex);
    error = "Shader '" + std::string(name) + "': fragment stage does not compile: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it when the program goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "Shader '" + std::string(name) + "': does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace engine
