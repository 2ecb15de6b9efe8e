#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class BlendMode {
  Opaque,       // depth written, drawn first
  Transparent,  // alpha blended after the opaque items, farthest first
};

enum class ShadingModel {
  Lit,    // two directional lights, soft ambient, optional rim ("_Rim")
  Unlit,  // the colour as it is (still fogged)
};

// Named colour and float properties plus how to blend and shade. New materials have
// "_Color" white and "_EmissionColor" black; "_Color2" is the sky's top colour.
// Shared materials live in a MaterialLibrary; a renderer that changes its own colours works
// on an instance (see MaterialSlot), never on the shared one.
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kColor2 = "_Color2";
  static constexpr std::string_view kRim = "_Rim";  // rim light strength, 0 = none

  explicit Material(std::string name = "Default-Material");

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetColor(std::string_view property, const glm::vec4& value);
  // A missing property reads as transparent black.
  glm::vec4 GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;

  // The main colour, "_Color".
  glm::vec4 Color() const { return GetColor(kColor); }
  void SetColor(const glm::vec4& value) { SetColor(kColor, value); }

  void SetFloat(std::string_view property, float value);
  // A missing property reads as 0.
  float GetFloat(std::string_view property) const;
  bool HasFloat(std::string_view property) const;

  BlendMode Mode() const { return mode_; }
  void SetMode(BlendMode mode) { mode_ = mode; }
  ShadingModel Shading() const { return shading_; }
  void SetShading(ShadingModel shading) { shading_ = shading; }
  // Draws the back faces too (leaves, flags, single quads seen from both sides).
  bool DoubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }

  // A private copy named "<name> (Instance)".
  std::shared_ptr<Material> CreateInstance() const;

  // Everything but the name and "_Color" is the same: the two draw in one batch, each item
  // with its own colour.
  bool SameLookExceptColor(const Material& other) const;

 private:
  std::string name_;
  std::vector<std::pair<std::string, glm::vec4>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  BlendMode mode_ = BlendMode::Opaque;
  ShadingModel shading_ = ShadingModel::Lit;
  bool doubleSided_ = false;
};

}  // namespace engine
