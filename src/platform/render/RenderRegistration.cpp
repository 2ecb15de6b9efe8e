/*
 * Ties the names used in content to the C++ types, members and enum values behind them.
 * RegisterRenderComponents is the single entry point: asset resolvers and enum names go in first,
 * then the components, with struct types ahead of the components that hold them. Each chain pairs
 * a string with a member pointer, so content depends on the string, and a C++ member can be
 * renamed without touching content. No state is kept here; everything lands in AssetResolver and
 * ComponentRegistry.
 */
#include "platform/render/RenderRegistration.h"

#include <memory>
#include <string>

#include "platform/content/AssetResolver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshExploder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"

namespace engine {

namespace {

// Both resolvers store the lookup's result in `out` and report success by whether it is null, so a
// name that is not found gives false and leaves `out` null. The library is asked when a name is
// resolved, not at registration, so it need not be filled yet when this runs.
void RegisterAssets() {
  AssetResolver::Register<std::shared_ptr<Material>>(
      "material", [](const std::string& name, std::shared_ptr<Material>& out) {
        out = Materials::Library().Find(name);
        return out != nullptr;
      });
  // Registered for a pointer to const: content gets a mesh it can share but not change through
  // that pointer.
  AssetResolver::Register<std::shared_ptr<const Mesh>>(
      "mesh", [](const std::string& name, std::shared_ptr<const Mesh>& out) {
        out = Meshes::Library().Find(name);
        return out != nullptr;
      });
}

// The strings repeat the enumerators' spelling. A new enumerator needs an entry here before
// content can name it.
void RegisterEnums() {
  ComponentRegistry::RegisterEnum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                                     {"SolidColor", CameraClearFlags::SolidColor},
                                                     {"DepthOnly", CameraClearFlags::DepthOnly},
                                                     {"Nothing", CameraClearFlags::Nothing}});
  // Directional is the only light type that has a name for content.
  ComponentRegistry::RegisterEnum<LightType>({{"Directional", LightType::Directional}});
  ComponentRegistry::RegisterEnum<ParticleSystemShapeType>(
      {{"Sphere", ParticleSystemShapeType::Sphere}, {"Cone", ParticleSystemShapeType::Cone}});
  ComponentRegistry::RegisterEnum<ParticleSystemSimulationSpace>(
      {{"Local", ParticleSystemSimulationSpace::Local},
       {"World", ParticleSystemSimulationSpace::World}});
  ComponentRegistry::RegisterEnum<ParticleSystemStopAction>(
      {{"None", ParticleSystemStopAction::None},
       {"Disable", ParticleSystemStopAction::Disable},
       {"Destroy", ParticleSystemStopAction::Destroy}});
}

// Works from the inside out: the small value types, then the modules, and last the component whose
// fields are those modules. The C++ types nested in ParticleSystem get flat names with a Particle
// prefix, so PS::Burst becomes "ParticleBurst".
void RegisterParticleSystem() {
  using PS = ParticleSystem;
  ComponentRegistry::RegisterStruct<ParticleRange>("ParticleRange")
      .Field("min", &ParticleRange::min)
      .Field("max", &ParticleRange::max);
  ComponentRegistry::RegisterStruct<ParticleColor>("ParticleColor")
      .Field("color", &ParticleColor::color)
      .Field("color2", &ParticleColor::color2)
      .Field("randomBetween", &ParticleColor::randomBetween);
  ComponentRegistry::RegisterStruct<PS::MainModule>("ParticleMainModule")
      .Field("duration", &PS::MainModule::duration)
      .Field("loop", &PS::MainModule::loop)
      .Field("startLifetime", &PS::MainModule::startLifetime)
      .Field("startSpeed", &PS::MainModule::startSpeed)
      .Field("startSize", &PS::MainModule::startSize)
      .Field("startColor", &PS::MainModule::startColor)
      .Field("gravityModifier", &PS::MainModule::gravityModifier)
      .Field("simulationSpace", &PS::MainModule::simulationSpace)
      .Field("simulationSpeed", &PS::MainModule::simulationSpeed)
      .Field("playOnAwake", &PS::MainModule::playOnAwake)
      .Field("maxParticles", &PS::MainModule::maxParticles)
      .Field("stopAction", &PS::MainModule::stopAction);
  ComponentRegistry::RegisterStruct<PS::Burst>("ParticleBurst")
      .Field("time", &PS::Burst::time)
      .Field("count", &PS::Burst::count)
      .Field("cycles", &PS::Burst::cycles)
      .Field("repeatInterval", &PS::Burst::repeatInterval);
  ComponentRegistry::RegisterStruct<PS::EmissionModule>("ParticleEmissionModule")
      .Field("enabled", &PS::EmissionModule::enabled)
      .Field("rateOverTime", &PS::EmissionModule::rateOverTime)
      .Field("bursts", &PS::EmissionModule::bursts);
  ComponentRegistry::RegisterStruct<PS::ShapeModule>("ParticleShapeModule")
      .Field("enabled", &PS::ShapeModule::enabled)
      .Field("shapeType", &PS::ShapeModule::shapeType)
      .Field("angle", &PS::ShapeModule::angle)
      .Field("radius", &PS::ShapeModule::radius);
  // Registered without the "Module" ending that the main, emission and shape modules keep; the
  // size module below does the same.
  ComponentRegistry::RegisterStruct<PS::ColorOverLifetimeModule>("ParticleColorOverLifetime")
      .Field("enabled", &PS::ColorOverLifetimeModule::enabled)
      .Field("color", &PS::ColorOverLifetimeModule::color);
  ComponentRegistry::RegisterStruct<PS::SizeOverLifetimeModule>("ParticleSizeOverLifetime")
      .Field("enabled", &PS::SizeOverLifetimeModule::enabled)
      .Field("shrinkFrom", &PS::SizeOverLifetimeModule::shrinkFrom)
      .Field("endSize", &PS::SizeOverLifetimeModule::endSize);
  ComponentRegistry::Register<PS>("ParticleSystem")
      .Field("main", &PS::main)
      .Field("emission", &PS::emission)
      .Field("shape", &PS::shape)
      .Field("colorOverLifetime", &PS::colorOverLifetime)
      .Field("sizeOverLifetime", &PS::sizeOverLifetime);
}

}  // namespace

void RegisterRenderComponents() {
  RegisterAssets();
  RegisterEnums();

  // Explode is the one method registered here, so it can be reached by name as well as from C++.
  ComponentRegistry::Register<MeshExploder>("MeshExploder")
      .Field("fragmentCount", &MeshExploder::fragmentCount)
      .Field("speed", &MeshExploder::speed)
      .Field("lifetime", &MeshExploder::lifetime)
      .Method("Explode", &MeshExploder::Explode);
  // Has no fields for content to set; only the type name is registered.
  ComponentRegistry::Register<MeshExploderFragment>("MeshExploderFragment");

  // Goes by "Rect" in content, not by its C++ name. The values are fractions of the screen: on a
  // screen 540 pixels wide, x = 0.5 with width = 0.5 covers pixels 270 to 540, the right half.
  ComponentRegistry::RegisterStruct<ViewportRect>("Rect")
      .Field("x", &ViewportRect::x)
      .Field("y", &ViewportRect::y)
      .Field("width", &ViewportRect::width)
      .Field("height", &ViewportRect::height);
  ComponentRegistry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("depth", &Camera::depth)
      .Field("rect", &Camera::rect)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize);

  // "mesh" is a primitive or library mesh by name, "material" a shared material by name and
  // "color" gives the renderer an instance of its own with that "_Color".
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh_)
      .Field("material", &MeshRenderer::shared_)
      .Field("color", &MeshRenderer::authoredColor_)
      .OnLoaded(&MeshRenderer::ApplyAuthored);

  ComponentRegistry::Register<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity);

  // These members are declared in the base RenderSettingsValues, so the pointers have that base as
  // their class and Field must accept them for the derived component. Loaded values reach the
  // global RenderSettings only through Apply, which OnEnable calls; a field changed later has no
  // effect until Apply runs again.
  ComponentRegistry::Register<SceneRenderSettings>("SceneRenderSettings")
      .Field("fog", &SceneRenderSettings::fog)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("ambientLight", &SceneRenderSettings::ambientLight)
      .Field("skybox", &SceneRenderSettings::skybox);

  RegisterParticleSystem();

  // Only the authored settings are exposed. The sampled points and the sampling state stay
  // private, as they are built up at run time.
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting);
}

}  // namespace engine
