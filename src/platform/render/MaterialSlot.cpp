#include "platform/render/MaterialSlot.h"

namespace engine {

MaterialSlot::MaterialSlot(const MaterialSlot& other)
    : shared_(other.shared_),
      instance_(other.instance_ ? std::make_shared<Material>(*other.instance_) : nullptr) {}

MaterialSlot& MaterialSlot::operator=(const MaterialSlot& other) {
  if (this != &other) {
    shared_ = other.shared_;
    instance_ = other.instance_ ? std::make_shared<Material>(*other.instance_) : nullptr;
  }
  return *this;
}

void MaterialSlot::SetShared(std::shared_ptr<const Material> shared) {
  shared_ = std::move(shared);
  instance_.reset();
}

Material& MaterialSlot::Instance() {
  if (!instance_) instance_ = shared_ ? shared_->CreateInstance() : Material().CreateInstance();
  return *instance_;
}

std::shared_ptr<const Material> MaterialSlot::Current() const {
  if (instance_) return instance_;
  return shared_;
}

}  // namespace engine
