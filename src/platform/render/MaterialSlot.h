#pragma once

#include <memory>
#include <optional>

#include "platform/render/Material.h"

namespace engine {

// A renderer's material: the shared one until the renderer asks to change its own, then a
// private instance copied from it (copy on write). Copying a slot copies its instance too, so
// two renderers never share an instance. A renderer that only changes its colour keeps the
// shared material and a colour of its own (SetColor): it still draws in one batch with the
// other renderers of that material.
class MaterialSlot {
 public:
  MaterialSlot() = default;
  explicit MaterialSlot(std::shared_ptr<const Material> shared) : shared_(std::move(shared)) {}
  MaterialSlot(const MaterialSlot& other);
  MaterialSlot& operator=(const MaterialSlot& other);
  MaterialSlot(MaterialSlot&&) noexcept = default;
  MaterialSlot& operator=(MaterialSlot&&) noexcept = default;
  ~MaterialSlot() = default;

  // Replaces the shared material and drops the instance.
  void SetShared(std::shared_ptr<const Material> shared);
  const std::shared_ptr<const Material>& Shared() const { return shared_; }

  // The renderer's own material, made on first use from the shared one (or from a default
  // material when there is none). Changing it leaves the shared material as it is.
  Material& Instance();
  bool HasInstance() const { return instance_ != nullptr; }

  // What to draw: the instance if there is one, else the shared material (may be null).
  std::shared_ptr<const Material> Current() const;

  // Draws this "_Color" instead of the material's: on the instance if there is one, else as a
  // colour of the slot's own (no copy of the material). An instance made later starts from it.
  void SetColor(const glm::vec4& color);
  // The slot's own colour, when it has one and no instance.
  const std::optional<glm::vec4>& OwnColor() const { return color_; }
  // The "_Color" drawn: the own colour, else the current material's (white without one).
  glm::vec4 DrawnColor() const;

 private:
  std::shared_ptr<const Material> shared_;
  std::shared_ptr<Material> instance_;
  std::optional<glm::vec4> color_;  // never set while there is an instance
};

}  // namespace engine
