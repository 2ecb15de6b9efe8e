#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace game {

// One extra piece of a skin's outfit (a hat brim, a crown, a cape...): a primitive held by a
// bone of the character rig.
struct OutfitPiece {
  std::string name;
  std::string bone = "Head";
  std::string mesh = "cube";  // a primitive or a mesh of the library
  std::string material = "PlayerSkin";
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  engine::Color color = engine::Color::white();
};

// Dresses the primitive character a skin is made of: colours its body parts by slot and adds
// the skin's outfit pieces to its bones when the character is created, so each skin is one
// short template over the shared character.
class PlayerOutfit : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerOutfit)

  engine::Color skin{0.98f, 0.80f, 0.66f, 1.0f};
  engine::Color shirt{0.98f, 0.55f, 0.16f, 1.0f};
  engine::Color pants{0.20f, 0.30f, 0.55f, 1.0f};
  engine::Color shoes{0.14f, 0.12f, 0.12f, 1.0f};
  engine::Color hair{0.36f, 0.20f, 0.10f, 1.0f};
  bool hideHair = false;  // bald, or a hat that covers it all
  std::vector<OutfitPiece> pieces;

  void Awake() override;

  // Colours and pieces on `character` (its rig is looked up by bone name).
  void Dress(engine::GameObject& character) const;
};

}  // namespace game
