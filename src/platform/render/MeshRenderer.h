#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialSlot.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"

namespace engine {

// Draws a mesh at its object's transform with a material, while it is enabled and its object
// is active. The mesh is a primitive or a mesh of Meshes::Library(), by name. The shared
// material comes from Materials::Library() and may be shared by many renderers; material()
// gives this renderer its own instance, copied from the shared one on first use, so changing
// it changes this renderer only; SetColor gives it a colour of its own and keeps drawing the
// shared material. Copies (Instantiate) take their own copy of an instance and colour.
class MeshRenderer final : public Component {
  ENGINE_COMPONENT(MeshRenderer)

  MeshRenderer() = default;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  // Which built-in primitive the mesh is, if it is one (drawn with less detail when small).
  const std::optional<PrimitiveType>& primitive() const { return primitive_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // A primitive name ("cube", "sphere", ...) or a mesh of the library; false, with a log line
  // naming the object, when there is no such mesh (the renderer keeps its mesh then).
  bool SetMesh(std::string_view name);

  // The shared material, or null (the device's default white lit material is drawn then).
  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  // Replaces the shared material and drops this renderer's instance.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // A material of the library; false, with a log line, when there is none of that name.
  bool SetSharedMaterial(std::string_view name);

  // This renderer's own material instance, made on first use.
  Material& material() { return slot_.Instance(); }
  bool hasMaterialInstance() const { return slot_.HasInstance(); }
  // What is drawn: the instance if there is one, else the shared material (may be null), in
  // ownColor() when the renderer has one.
  std::shared_ptr<const Material> drawnMaterial() const { return slot_.Current(); }

  // Draws this "_Color" from now on, for this renderer only: on its instance if it has one,
  // else as its own colour over the shared material (no copy of the material is made).
  void SetColor(const Color& color);
  // The drawn "_Color" (white when there is no material).
  Color color() const;
  // The colour set by SetColor while the renderer has no instance.
  const std::optional<glm::vec4>& ownColor() const { return slot_.OwnColor(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<MeshRenderer>;
  friend void RegisterRenderComponents();
  // After a content file has set the mesh, material and colour fields.
  void ApplyAuthored();

  EnabledSlot listSlot_;
  std::shared_ptr<const Mesh> mesh_;
  std::optional<PrimitiveType> primitive_;
  std::shared_ptr<Material> shared_;
  MaterialSlot slot_;
  // The authored "color" shortcut; not a number when the content gives none.
  Color authoredColor_{kNoColor, kNoColor, kNoColor, kNoColor};
  static constexpr float kNoColor = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace engine
