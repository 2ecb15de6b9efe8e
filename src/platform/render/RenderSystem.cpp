/*
 * Turns the enabled components of the scene into a RenderFrame and hands it to the graphics
 * device. EndFrame decides whether to draw, Render builds and submits, and BuildFrame refills the
 * one kept frame. Cameras are gathered before meshes because the detail of a primitive depends on
 * how large it looks from the main camera. Each component list is compacted before it is walked.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/TrailRenderer.h"

namespace engine {

namespace {

// Picks the detail of primitives by how large they look from one camera.
class DetailChooser {
 public:
  DetailChooser(const FrameCamera* camera, float screenHeight, float belowPixels,
                float tinyBelowPixels)
      : camera_(camera), belowPixels_(belowPixels), tinyBelowPixels_(tinyBelowPixels) {
    // Leaving pixelsPerMetre_ at 0 makes For answer Full, so a low threshold of 0 also switches
    // the tiny meshes off.
    if (!camera_ || belowPixels_ <= 0.0f) return;
    // With 960 pixels of height, a perspective camera of 60 degrees gives 960 / (2 * tan 30°),
    // about 831; an orthographic size of 5 gives 960 / 10 = 96.
    const float height = screenHeight * std::clamp(camera_->rect.height, 0.0f, 1.0f);
    // Pixels per metre at one metre away (perspective) or at any distance (orthographic).
    pixelsPerMetre_ = camera_->orthographic
                          ? height / (2.0f * std::max(camera_->orthographicSize, 1e-4f))
                          : height / (2.0f * std::tan(glm::radians(camera_->fieldOfView) * 0.5f));
  }

  // Compares the diameter of the mesh's bounding sphere, in pixels at one metre, with each
  // threshold times the distance, which saves a division and needs no special case for
  // orthographic cameras.
  MeshDetail For(const Mesh& mesh, const glm::mat4& model) const {
    if (pixelsPerMetre_ <= 0.0f) return MeshDetail::Full;
    const MeshBounds& bounds = mesh.Bounds();
    const glm::vec3 center(model * glm::vec4(bounds.Center(), 1.0f));
    // The longest of the three axis columns is the largest scale, so a stretched object is judged
    // by its longest stretch and not given too little detail.
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    const float across = 2.0f * glm::length(bounds.Extents()) * scale * pixelsPerMetre_;
    const float distance =
        camera_->orthographic ? 1.0f : std::max(glm::distance(center, camera_->position), 1e-4f);
    // Tiny is tested first because a tiny object usually passes the Low test too. At 831 pixels
    // per metre, a sphere 1 m across and 20 m away gives 831, not below 20 * 20 = 400 but below 80
    // * 20 = 1600, so it is Low.
    if (across < tinyBelowPixels_ * distance) return MeshDetail::Tiny;
    return across < belowPixels_ * distance ? MeshDetail::Low : MeshDetail::Full;
  }

 private:
  // Points into the frame's camera list, which must not grow while the chooser is in use.
  const FrameCamera* camera_;
  float belowPixels_;
  float tinyBelowPixels_;
  float pixelsPerMetre_ = 0.0f;
};

}  // namespace

RenderSystem::RenderSystem() : RenderSystem(std::make_unique<NullGraphicsDevice>()) {}

RenderSystem::RenderSystem(GraphicsDevice& device) : device_(&device) {}

// owned_ is declared before device_ and so is set first; device_ has to read it from there, as the
// parameter has already been moved from.
RenderSystem::RenderSystem(std::unique_ptr<GraphicsDevice> device)
    : owned_(std::move(device)), device_(owned_.get()) {}

RenderSystem::~RenderSystem() = default;

// The first frame to draw a scene uploads its meshes and has the driver build the shader
// variants they need, tens of milliseconds on a software renderer. Behind an opaque panel (the
// loading screen at each level start) the scene is therefore still drawn once, on the second
// hidden frame after a load (the first is the load itself), so the frame that uncovers it
// costs what any other does.
constexpr int kWarmingHiddenFrame = 2;

void RenderSystem::EndFrame() {
  if (!renderEveryFrame) return;
  // A visible frame is drawn at once and cancels any pending warm-up.
  if (!(sceneHidden && sceneHidden())) {
    hiddenSinceLoad_ = -1;
    // After an unload the count is 0: the first hidden frame makes it 1 and draws nothing, the
    // second makes it 2 and draws, and -1 then stops the drawing until the next unload.
    Render();
  } else if (hiddenSinceLoad_ >= 0 && ++hiddenSinceLoad_ == kWarmingHiddenFrame) {
    hiddenSinceLoad_ = -1;
    Render();
  }
}

void RenderSystem::SceneUnloading(Scene&) {
  hiddenSinceLoad_ = 0;
}

void RenderSystem::Render() {
  device_->Render(BuildFrame(), Screen::size());
}

const RenderFrame& RenderSystem::BuildFrame() {
  RenderFrame& frame = frame_;
  frame.cameras.clear();
  frame.items.clear();
  frame.particles.clear();

  EnabledList<Camera>::Compact();
  const Camera* main = Camera::main();
  // An index is kept, not a pointer, since push_back may move the cameras. It stays 0, the first
  // camera, when the main one is not in the list.
  std::size_t mainIndex = 0;
  EnabledList<Camera>::ForEach([&](Camera& camera) {
    if (&camera == main) mainIndex = frame.cameras.size();
    frame.cameras.push_back(camera.Describe());
  });

  EnabledList<Light>::Compact();
  // Clears last frame's lights, so slots left unfilled hold default values.
  frame.lights = {};
  std::size_t lights = 0;
  Light::ForEachShining([&](Light& light) {
    if (lights < frame.lights.size() && light.type == LightType::Directional)
      frame.lights[lights++] = light.Describe();
  });

  const RenderSettingsValues& settings = RenderSettings::values();
  frame.ambientColor = ToGlm(settings.ambientLight);
  frame.fog.enabled = settings.fog;
  frame.fog.start = settings.fogStartDistance;
  frame.fog.end = settings.fogEndDistance;
  frame.fog.color = ToGlm(settings.fogColor);
  frame.skyMaterial = settings.skybox;

  const glm::ivec2 screen = Screen::size();
  const DetailChooser detail(frame.cameras.empty() ? nullptr : &frame.cameras[mainIndex],
                             static_cast<float>(screen.y), lowDetailBelowPixels,
                             tinyDetailBelowPixels);
  EnabledList<MeshRenderer>::Compact();
  EnabledList<MeshRenderer>::ForEach([&](MeshRenderer& renderer) {
    // Checked before emplace_back, so a renderer without a mesh leaves no blank item.
    if (!renderer.mesh()) return;
    DrawItem& item = frame.items.emplace_back();
    item.model = renderer.transform()->localToWorldMatrix().m;
    const auto& primitive = renderer.primitive();
    // The detail is measured on the renderer's own mesh, so the choice does not depend on which
    // version was drawn before.
    item.mesh = primitive
                    ? MeshLibrary::Primitive(*primitive, detail.For(*renderer.mesh(), item.model))
                    : renderer.mesh();
    item.material = renderer.drawnMaterial();
    item.color = renderer.ownColor();
    item.layer = renderer.gameObject()->layer();
  });

  EnabledList<ParticleSystem>::Compact();
  EnabledList<ParticleSystem>::ForEach(
      [&](ParticleSystem& system) { system.AppendTo(frame.particles); });

  EnabledList<TrailRenderer>::Compact();
  // Unlike the other lists, trails are not cleared at the start: AppendTo overwrites the strips
  // from the front to reuse their point storage, and the resize below drops those left over from
  // last frame.
  std::size_t trails = 0;
  EnabledList<TrailRenderer>::ForEach(
      [&](TrailRenderer& trail) { trail.AppendTo(frame.trails, trails); });
  frame.trails.resize(trails);
  return frame;
}

}  // namespace engine
