// A whole game frame drawn offscreen at 540 x 960 (Mesa's software renderer when there is no
// GPU): 300 lit primitives in fog with two suns, a sky and 200 live particles, built from
// components by the render system, with a HUD of 40 UI elements over it; next to a frame that only
// clears and presents. Both wait for the drawing to finish, so the figures are wall-clock frame
// times. Run with
// --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "OffscreenGl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SourceTree.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrameTime = 1.0f / 60.0f;

using Offscreen = bench_support::OffscreenGl;

// Fills the current engine with the whole test scene through the static factories and settings, so
// it runs once the engine and its render system exist. The camera's far plane at 90 lies beyond
// the fog's end at 70.
void BuildScene() {
  using engine::Color;
  using engine::GameObject;
  engine::Screen::SetSize(kWidth, kHeight);
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogStartDistance(20.0f);
  engine::RenderSettings::SetFogEndDistance(70.0f);
  engine::RenderSettings::SetFogColor(Color(0.8f, 0.85f, 0.9f, 1.0f));
  auto sky = engine::Materials::Library().Create("Sky");
  sky->SetColor({0.9f, 0.92f, 1.0f, 1.0f});
  sky->SetColor(engine::Material::kColor2, {0.35f, 0.6f, 0.95f, 1.0f});
  engine::RenderSettings::SetSkybox(sky);

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0, 6, -12});
  camera->transform()->SetEulerAngles({15, 0, 0});
  camera->AddComponent<engine::Camera>()->farClipPlane = 90.0f;
  for (const engine::Vector3& angles : {engine::Vector3{50, -30, 0}, engine::Vector3{30, 150, 0}}) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(angles);
    sun->AddComponent<engine::Light>()->intensity = 0.8f;
  }

  const char* shapes[] = {"cube", "sphere", "capsule", "cylinder", "cone"};
  const char* materials[] = {"Ground", "Enemy", "Coin", "Wood"};
  const Color colours[] = {
      {0.7f, 0.7f, 0.65f}, {0.85f, 0.25f, 0.2f}, {1, 0.85f, 0.2f}, {0.65f, 0.45f, 0.25f}};
  // The materials are registered before the props are made, because the props refer to them by
  // name.
  for (int m = 0; m < 4; ++m)
    engine::Materials::Library()
        .Create(materials[m])
        ->SetColor({colours[m].r, colours[m].g, colours[m].b, 1.0f});
  // A grid of 15 columns and 20 rows. Prop 0 stands at x = -15.4, z = 0 and prop 299, in column 14
  // and row 19, at x = 15.4, z = 57. That is 69 along z from the camera at z = -12, so the last
  // row is still inside the far plane and close to full fog.
  for (int i = 0; i < 300; ++i) {
    GameObject* prop = GameObject::Create("Prop");
    const int column = i % 15;
    const int row = i / 15;
    prop->transform()->SetPosition({(column - 7) * 2.2f, 0.5f, row * 3.0f});
    auto* renderer = prop->AddComponent<engine::MeshRenderer>();
    // Five shapes and four materials share no factor, so the pairing repeats only after 20 props:
    // each of the 20 combinations occurs 15 times.
    renderer->SetMesh(shapes[i % 5]);
    renderer->SetSharedMaterial(materials[i % 4]);
    // Props 0, 7, ... 294 get a colour of their own over the shared material, 43 of the 300.
    if (i % 7 == 0) renderer->SetColor(Color(0.3f, 0.5f, 0.9f));  // a few instances
  }

  GameObject* effect = GameObject::Create("Sparks");
  effect->transform()->SetPosition({0, 2, 6});
  auto* sparks = effect->AddComponent<engine::ParticleSystem>();
  // A lifetime of a million seconds outlasts the run at 1/60 s a frame, and the emission rate
  // below is zero. The single burst of 200 therefore neither shrinks nor grows, and each timed
  // frame carries the same load.
  sparks->main.startLifetime = 1e6f;
  sparks->main.startSpeed = 0.3f;
  sparks->main.startSize = 0.4f;
  sparks->main.startColor = Color::yellow();
  sparks->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  sparks->shape.radius = 2.0f;
  sparks->emission.rateOverTime = 0.0f;
  sparks->Emit(200);
}

// A full HUD: 40 elements, half texts and half rounded panels, bars and icons.
void BuildHud() {
  engine::GameObject* canvas = engine::CreateUiObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // Four columns and ten rows: x runs from -390 to 390 in steps of 260 and y from -800 to 730 in
  // steps of 170, which leaves gaps between elements of 240 by 120.
  for (int i = 0; i < 40; ++i) {
    engine::GameObject* element = engine::CreateUiObject("Element", canvas->transform());
    // The cast is unchecked and relies on CreateUiObject having given the element a RectTransform.
    auto* rect = static_cast<engine::RectTransform*>(element->transform());
    const float x = static_cast<float>((i % 4) * 260 - 390);
    const float y = static_cast<float>((i / 4) * 170 - 800);
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {240, 120});
    if (i % 2 == 0) {
      auto* text = element->AddComponent<engine::Text>();
      text->text = "Level " + std::to_string(i + 1);
      text->fontSize = 48;
      text->color = engine::Color::white();
    } else {
      auto* image = element->AddComponent<engine::Image>();
      // Only odd numbers get here, so i % 4 is 1 or 3: the second column holds rounded panels and
      // the fourth circles.
      image->sprite = i % 4 == 1 ? engine::Sprite::RoundedRect(30) : engine::Sprite::Circle();
      image->color = {1.0f, 0.75f, 0.2f, 0.9f};
      image->fillAmount = 0.75f;
    }
  }
}

// The benchmark library may call this several times, to settle the iteration count and for
// repetitions, so it starts from reset statics and rebuilds the scene on each call.
void BM_SceneFrame300PrimitivesFog200ParticlesHud40(benchmark::State& state) {
  engine::Statics::ResetAll();
  Offscreen gl;
  if (!gl.device) {
    // SkipWithError only marks the run as failed; the return is what keeps the missing device from
    // being used.
    state.SkipWithError(("no offscreen OpenGL: " + gl.error).c_str());
    return;
  }
  {
    // The inner scope ends the engine, whose render system was built on the device, before the
    // last ResetAll and before gl is destroyed.
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::RenderSystem>(*gl.device));
    auto* ui =
        engine.AddSystem(std::make_unique<engine::UiSystem>(testing_support::kSourceAssetsDir));
    std::string error;
    if (!ui->AttachGl(error)) {
      state.SkipWithError(("the UI cannot draw: " + error).c_str());
      return;
    }
    BuildScene();
    BuildHud();
    for (int i = 0; i < 3; ++i) engine.Frame(kFrameTime);  // uploads and first-use costs
    for (auto _ : state) {
      gl.context->BeginFrame();
      engine.Frame(kFrameTime);
      gl.context->Present();
      glFinish();
    }
    // Read from the last frame's plan, not summed over the iterations. A change in these counts
    // means that the timings compare different amounts of drawing.
    state.counters["items"] = static_cast<double>(gl.device->LastPlan().DrawnItemCount());
    state.counters["particles"] = static_cast<double>(gl.device->LastPlan().DrawnParticleCount());
  }
  engine::Statics::ResetAll();
}
// Real time also covers work done on other threads or on the GPU, which the calling thread's CPU
// time would leave out.
BENCHMARK(BM_SceneFrame300PrimitivesFog200ParticlesHud40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ClearAndPresentOnly(benchmark::State& state) {
  Offscreen gl;
  if (!gl.device) {
    state.SkipWithError(("no offscreen OpenGL: " + gl.error).c_str());
    return;
  }
  // Built by hand with one camera and nothing to draw, so no engine, components or UI take part.
  // The same frame is submitted in each iteration.
  engine::RenderFrame frame;
  frame.cameras.emplace_back().clearFlags = engine::CameraClearFlags::SolidColor;
  for (auto _ : state) {
    gl.context->BeginFrame();
    gl.device->Render(frame, {kWidth, kHeight});
    gl.context->Present();
    glFinish();
  }
}
BENCHMARK(BM_ClearAndPresentOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
