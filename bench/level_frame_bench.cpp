// The first shipped level, being played, drawn offscreen at 540 x 960 with its HUD (Mesa's
// software renderer when there is no GPU), next to a bare GL program that issues the same 3D
// draws: the same meshes, model matrices, camera and colours through one plain lit shader, with
// none of the engine around it (no HUD, sky or particles). Both wait for the frame to finish,
// so the figures are wall-clock frame times. Run with --benchmark_repetitions and read the
// medians; the game's figure over the bare one is the engine's overhead.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <sys/resource.h>

#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "app/CommandLine.h"
#include "app/LaunchDirector.h"
#include "app/Startup.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "support/SourceTree.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmFrames = 240;  // past the loading screen, the level under way

using Offscreen = bench_support::OffscreenGl;

// CPU seconds of the whole process, the rasteriser's threads included: on a loaded machine a
// steadier figure of the work a frame costs than the clock.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Reports the process CPU milliseconds a frame since `startSeconds`.
void CountProcessCpu(benchmark::State& state, double startSeconds) {
  const double frames = static_cast<double>(state.iterations());
  if (frames > 0)
    state.counters["all_threads_cpu_ms"] = (ProcessCpuSeconds() - startSeconds) * 1000.0 / frames;
}

// The game as `brindlow --level 1 --play` runs it, stepped to frame kWarmFrames; then its
// time stands still so every measured frame draws the same picture.
struct PlayedLevel {
  Offscreen gl;
  engine::Engine engine;
  std::unique_ptr<app::LaunchDirector> director;
  bool ready = false;

  PlayedLevel() {
    if (!gl.device) return;
    app::DescribeApp(testing_support::kSourceAssetsDir);
    engine::Statics::ResetAll();
    app::EngineSetup setup;
    setup.assets = testing_support::kSourceAssetsDir;
    setup.device = gl.device.get();
    if (!app::AssembleEngine(engine, std::move(setup))) return;
    app::Options options;
    options.level = 1;
    options.play = true;
    director = std::make_unique<app::LaunchDirector>(options);
    engine.LoadSceneAsync(0);
    for (int i = 0; i < kWarmFrames; ++i) Frame();
    engine::Time::SetTimeScale(0.0f);
    ready = engine.loadError().empty();
  }
  ~PlayedLevel() { engine::Time::SetTimeScale(1.0f); }

  void Frame() {
    engine::Screen::SetSize(kWidth, kHeight);
    gl.context->BeginFrame();
    engine.Frame(kFrameTime);
    director->AfterFrame(engine);
    gl.context->Present();
  }
};

void BM_LevelFrameWithHud(benchmark::State& state) {
  PlayedLevel game;
  if (!game.ready) {
    state.SkipWithError(("the level did not start: " + game.gl.error).c_str());
    return;
  }
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    game.Frame();
    glFinish();
  }
  CountProcessCpu(state, cpuStart);
  const engine::FramePlan& plan = game.gl.device->LastPlan();
  state.counters["items"] = static_cast<double>(plan.DrawnItemCount());
  state.counters["draws"] = static_cast<double>(plan.BatchCount());
}
// Two seconds a run: in a fresh process the first frames (the driver's shader variants, first-touch
// page faults) would otherwise weigh on the median, the bare program's most.
constexpr double kMinSeconds = 2.0;

BENCHMARK(BM_LevelFrameWithHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
void main() {
  worldNormal = mat3(model) * normal;
  gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";
const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
out vec4 fragment;
void main() {
  float light = max(dot(normalize(worldNormal), normalize(vec3(0.4, 0.8, -0.3))), 0.0);
  fragment = vec4(color.rgb * (0.45 + 0.55 * light), color.a);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

struct BareMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indices = 0;
};

struct BareDraw {
  const BareMesh* mesh;
  glm::mat4 model;
  glm::vec4 color;
};

void BM_BareProgramSameDraws(benchmark::State& state) {
  std::vector<BareDraw> draws;
  std::map<const engine::Mesh*, BareMesh> meshes;
  glm::mat4 viewProjection{1.0f};
  PlayedLevel game;  // only to find out what the level draws
  if (!game.ready) {
    state.SkipWithError(("the level did not start: " + game.gl.error).c_str());
    return;
  }
  auto* render = game.engine.GetSystem<engine::RenderSystem>();
  const engine::RenderFrame& frame = render->frame();
  const engine::FramePlan& plan = game.gl.device->LastPlan();
  for (const engine::CameraPass& pass : plan.passes) {
    viewProjection = pass.projection * pass.view;  // the main camera's pass comes last
    for (const auto* list : {&pass.opaque, &pass.transparent})
      for (std::size_t index : *list) {
        const engine::DrawItem& item = frame.items[index];
        BareMesh& mesh = meshes[item.mesh.get()];
        if (mesh.vao == 0) {
          const auto& vertices = item.mesh->Vertices();
          const auto& indices = item.mesh->Indices();
          glGenVertexArrays(1, &mesh.vao);
          glBindVertexArray(mesh.vao);
          glGenBuffers(1, &mesh.vbo);
          glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
          glBufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(vertices.size() * sizeof(engine::Vertex)),
                       vertices.data(), GL_STATIC_DRAW);
          glGenBuffers(1, &mesh.ibo);
          glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
          glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                       indices.data(), GL_STATIC_DRAW);
          glEnableVertexAttribArray(0);
          glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                                reinterpret_cast<void*>(offsetof(engine::Vertex, position)));
          glEnableVertexAttribArray(1);
          glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                                reinterpret_cast<void*>(offsetof(engine::Vertex, normal)));
          mesh.indices = static_cast<GLsizei>(indices.size());
        }
        const glm::vec4 materialColor = item.material ? item.material->Color() : glm::vec4(1.0f);
        draws.push_back({&mesh, item.model, item.color.value_or(materialColor)});
      }
  }
  glBindVertexArray(0);

  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glLinkProgram(program);
  const GLint modelAt = glGetUniformLocation(program, "model");
  const GLint viewProjectionAt = glGetUniformLocation(program, "viewProjection");
  const GLint colorAt = glGetUniformLocation(program, "color");

  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    game.gl.context->BeginFrame();
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glClearColor(0.6f, 0.75f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glUniformMatrix4fv(viewProjectionAt, 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (const BareDraw& draw : draws) {
      glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(draw.model));
      glUniform4fv(colorAt, 1, glm::value_ptr(draw.color));
      glBindVertexArray(draw.mesh->vao);
      glDrawElements(GL_TRIANGLES, draw.mesh->indices, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    game.gl.context->Present();
    glFinish();
  }
  CountProcessCpu(state, cpuStart);
  state.counters["items"] = static_cast<double>(draws.size());
  for (auto& [mesh, bare] : meshes) {
    glDeleteBuffers(1, &bare.vbo);
    glDeleteBuffers(1, &bare.ibo);
    glDeleteVertexArrays(1, &bare.vao);
  }
  glDeleteProgram(program);
}
BENCHMARK(BM_BareProgramSameDraws)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kMinSeconds);

}  // namespace
