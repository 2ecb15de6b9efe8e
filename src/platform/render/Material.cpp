/*
 * Stores a material's colours and floats as two lists of name and value that are searched
 * linearly. Setting a name overwrites its value or appends an entry, so a name occurs at most once
 * in a list, and reading an absent name returns a fallback without adding it. The same lookups
 * serve the test of whether two materials can share a batch.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace engine {

namespace {

// Works on const and mutable property lists alike.
template <typename List>
auto FindProperty(List& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

template <typename Value>
void SetProperty(std::vector<std::pair<std::string, Value>>& list, std::string_view name,
                 const Value& value) {
  auto it = FindProperty(list, name);
  if (it != list.end()) {
    it->second = value;
  } else {
    list.emplace_back(std::string(name), value);
  }
}

template <typename Value>
Value GetProperty(const std::vector<std::pair<std::string, Value>>& list, std::string_view name,
                  const Value& missing) {
  auto it = FindProperty(list, name);
  return it != list.end() ? it->second : missing;
}

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) {
  colors_.emplace_back(std::string(kColor), glm::vec4(1.0f));
  colors_.emplace_back(std::string(kEmissionColor), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
  SetProperty(colors_, property, value);
}

glm::vec4 Material::GetColor(std::string_view property) const {
  return GetProperty(colors_, property, glm::vec4(0.0f));
}

bool Material::HasColor(std::string_view property) const {
  return FindProperty(colors_, property) != colors_.end();
}

void Material::SetFloat(std::string_view property, float value) {
  SetProperty(floats_, property, value);
}

float Material::GetFloat(std::string_view property) const {
  return GetProperty(floats_, property, 0.0f);
}

bool Material::HasFloat(std::string_view property) const {
  return FindProperty(floats_, property) != floats_.end();
}

std::shared_ptr<Material> Material::CreateInstance() const {
  auto copy = std::make_shared<Material>(*this);
  // The suffix is added on each call, so an instance of "Rock (Instance)" is named "Rock
  // (Instance) (Instance)".
  copy->name_ = name_ + " (Instance)";
  return copy;
}

bool Material::SameLookExceptColor(const Material& other) const {
  if (mode_ != other.mode_ || shading_ != other.shading_ || doubleSided_ != other.doubleSided_)
    return false;
  // Properties are looked up by name: the two lists may hold them in another order.
  auto sameColors = [&](const Material& a, const Material& b) {
    return std::all_of(a.colors_.begin(), a.colors_.end(), [&](const auto& p) {
      // Presence is checked first because a missing colour reads as transparent black and would
      // otherwise equal a property explicitly set to that.
      return p.first == kColor || (b.HasColor(p.first) && b.GetColor(p.first) == p.second);
    });
  };
  auto sameFloats = [&](const Material& a, const Material& b) {
    return std::all_of(a.floats_.begin(), a.floats_.end(), [&](const auto& p) {
      return b.HasFloat(p.first) && b.GetFloat(p.first) == p.second;
    });
  };
  // Each test walks only its first argument's list, so both directions are needed. If only `other`
  // has "_Rim" at 0.5, sameFloats(*this, other) finds nothing to compare and passes, while
  // sameFloats(other, *this) fails.
  return sameColors(*this, other) && sameColors(other, *this) && sameFloats(*this, other) &&
         sameFloats(other, *this);
}

}  // namespace engine
