/*
 * Reads and writes one RenderSettingsValues object, which Current() fetches from EngineService for
 * each accessor here. RenderSystem reads that object through values() while it builds a frame, so
 * a change shows in the next frame built.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/EngineService.h"

namespace engine {

namespace {

RenderSettingsValues& Current() {
  return EngineService<RenderSettingsValues>();
}

}  // namespace

bool RenderSettings::fog() {
  return Current().fog;
}
void RenderSettings::SetFog(bool on) {
  Current().fog = on;
}
float RenderSettings::fogStartDistance() {
  return Current().fogStartDistance;
}
void RenderSettings::SetFogStartDistance(float distance) {
  Current().fogStartDistance = distance;
}
float RenderSettings::fogEndDistance() {
  return Current().fogEndDistance;
}
void RenderSettings::SetFogEndDistance(float distance) {
  Current().fogEndDistance = distance;
}
Color RenderSettings::fogColor() {
  return Current().fogColor;
}
void RenderSettings::SetFogColor(const Color& color) {
  Current().fogColor = color;
}
Color RenderSettings::ambientLight() {
  return Current().ambientLight;
}
void RenderSettings::SetAmbientLight(const Color& color) {
  Current().ambientLight = color;
}
// The reference is to the stored pointer itself, so a later SetSkybox changes what it shows; copy
// the shared_ptr to hold on to the material.
const std::shared_ptr<Material>& RenderSettings::skybox() {
  return Current().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
  Current().skybox = std::move(material);
}
const RenderSettingsValues& RenderSettings::values() {
  return Current();
}
// Replaces all six values together, so a null skybox in `values` clears the current sky.
void RenderSettings::SetValues(const RenderSettingsValues& values) {
  Current() = values;
}

}  // namespace engine
