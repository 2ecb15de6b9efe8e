/*
 * Resolves a renderer's material from a shared material, an optional colour of its own and an
 * optional private instance. Creating the instance takes the colour over, so the two are not set
 * together.
 */
#include "platform/render/MaterialSlot.h"

namespace engine {

MaterialSlot::MaterialSlot(const MaterialSlot& other)
    : shared_(other.shared_),
      instance_(other.instance_ ? std::make_shared<Material>(*other.instance_) : nullptr),
      color_(other.color_) {}

MaterialSlot& MaterialSlot::operator=(const MaterialSlot& other) {
  if (this != &other) {
    shared_ = other.shared_;
    // Copied by value, so a later change through one slot does not show in the other.
    instance_ = other.instance_ ? std::make_shared<Material>(*other.instance_) : nullptr;
    color_ = other.color_;
  }
  return *this;
}

void MaterialSlot::SetShared(std::shared_ptr<const Material> shared) {
  shared_ = std::move(shared);
  instance_.reset();
  color_.reset();
}

Material& MaterialSlot::Instance() {
  if (!instance_) {
    instance_ = shared_ ? shared_->CreateInstance() : Material().CreateInstance();
    if (color_) instance_->SetColor(*color_);
    // The colour now lives in the instance; if it stayed here, DrawnColor would return it and hide
    // later changes to the instance.
    color_.reset();
  }
  return *instance_;
}

std::shared_ptr<const Material> MaterialSlot::Current() const {
  if (instance_) return instance_;
  return shared_;
}

void MaterialSlot::SetColor(const glm::vec4& color) {
  if (instance_) {
    instance_->SetColor(color);
  } else {
    color_ = color;
  }
}

glm::vec4 MaterialSlot::DrawnColor() const {
  if (color_) return *color_;
  const std::shared_ptr<const Material> current = Current();
  return current ? current->Color() : glm::vec4(1.0f);
}

}  // namespace engine
