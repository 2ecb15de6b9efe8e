/*
 * Connects a renderer to the shared mesh and material libraries. The setters by name look the
 * resource up and hand it to the setters by pointer, which also refresh what depends on it: the
 * primitive tag and the material slot. Enabling and disabling put the renderer in and out of the
 * list of enabled ones.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshLibrary.h"

namespace engine {

namespace {

bool Refuse(const MeshRenderer& renderer, const char* kind, std::string_view name) {
  Log::Write("MeshRenderer on '" + renderer.name() + "': there is no " + kind + " named \"" +
             std::string(name) + "\"");
  return false;
}

}  // namespace

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  // Read before the move below leaves the pointer null.
  primitive_ = MeshLibrary::PrimitiveOf(mesh.get());
  mesh_ = std::move(mesh);
}

bool MeshRenderer::SetMesh(std::string_view name) {
  std::shared_ptr<const Mesh> mesh = Meshes::Library().Find(name);
  if (!mesh) return Refuse(*this, "mesh", name);
  SetMesh(std::move(mesh));
  return true;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  slot_.SetShared(shared_);
}

bool MeshRenderer::SetSharedMaterial(std::string_view name) {
  std::shared_ptr<Material> material = Materials::Library().Find(name);
  if (!material) return Refuse(*this, "material", name);
  SetSharedMaterial(std::move(material));
  return true;
}

void MeshRenderer::SetColor(const Color& color) {
  slot_.SetColor(ToGlm(color));
}

Color MeshRenderer::color() const {
  return ToEngine(slot_.DrawnColor());
}

// Content loading writes the fields directly, past the setters, so the primitive tag and the slot
// are brought up to date here. The shared material goes first, so that the colour applies on top
// of it.
void MeshRenderer::ApplyAuthored() {
  primitive_ = MeshLibrary::PrimitiveOf(mesh_.get());
  slot_.SetShared(shared_);
  if (!std::isnan(authoredColor_.r)) {
    SetColor(authoredColor_);
    // Back to "none given", so another call does not set the old colour again.
    authoredColor_ = Color(kNoColor, kNoColor, kNoColor, kNoColor);
  }
}

void MeshRenderer::OnEnable() {
  EnabledList<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
  EnabledList<MeshRenderer>::Remove(this);
}

}  // namespace engine
