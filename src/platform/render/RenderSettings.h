#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace engine {

// The values of the render settings, with their app-start defaults.
struct RenderSettingsValues {
  bool fog = false;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color fogColor = Color::grey();
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  // Null: Skybox cameras clear to their background colour.
  std::shared_ptr<Material> skybox;
};

// The global look of the scene: linear fog by distance from the camera, the ambient light and
// the sky material (a vertical gradient from "_Color" at the bottom to "_Color2" at the top,
// drawn behind cameras that clear to the skybox). The settings stay until they are set again;
// each engine (so each app start) begins at the defaults of RenderSettingsValues.
class RenderSettings {
 public:
  static bool fog();
  static void SetFog(bool on);
  static float fogStartDistance();
  static void SetFogStartDistance(float distance);
  static float fogEndDistance();
  static void SetFogEndDistance(float distance);
  static Color fogColor();
  static void SetFogColor(const Color& color);
  static Color ambientLight();
  static void SetAmbientLight(const Color& color);
  static const std::shared_ptr<Material>& skybox();
  static void SetSkybox(std::shared_ptr<Material> material);

  static const RenderSettingsValues& values();
  static void SetValues(const RenderSettingsValues& values);
};

// A scene's own render settings, as content: applied to RenderSettings when the scene wakes
// (and whenever the component is enabled again).
class SceneRenderSettings final : public Component, public RenderSettingsValues {
  ENGINE_COMPONENT(SceneRenderSettings)

  void Apply() const { RenderSettings::SetValues(*this); }
  void OnEnable() override { Apply(); }
};

}  // namespace engine
