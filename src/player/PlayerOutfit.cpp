/*
 * Dresses a character when its component wakes. Dress colours the body slots, hides the hair mesh
 * if asked, then builds one new object per outfit piece under the bone that FindBelow locates by
 * name. The rig has to exist by then, since the bones are looked up on the spot.
 */
#include "player/PlayerOutfit.h"

#include "platform/anim/CharacterRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

// Searches depth first and returns the first match in child order, or null; the root's own name is
// not tested.
engine::Transform* FindBelow(engine::Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    engine::Transform* child = root.GetChild(i);
    if (child->gameObject()->name() == name) return child;
    if (engine::Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void PlayerOutfit::Awake() {
  Dress(*gameObject());
}

// Pieces are created anew on each call, so dressing one character twice leaves it with two sets.
void PlayerOutfit::Dress(engine::GameObject& character) const {
  using engine::CharacterRigBuilder;
  CharacterRigBuilder::SetSlotColor(character, "skin", skin);
  CharacterRigBuilder::SetSlotColor(character, "shirt", shirt);
  CharacterRigBuilder::SetSlotColor(character, "pants", pants);
  CharacterRigBuilder::SetSlotColor(character, "shoes", shoes);
  CharacterRigBuilder::SetSlotColor(character, "hair", hair);
  if (hideHair) {
    if (engine::Transform* hairMesh = FindBelow(*character.transform(), "HairMesh"))
      hairMesh->gameObject()->SetActive(false);
  }
  for (const OutfitPiece& piece : pieces) {
    // Searched again for each piece, so a piece can also hang on an earlier one by giving its name
    // as the bone.
    engine::Transform* bone = FindBelow(*character.transform(), piece.bone);
    if (!bone) {
      engine::Log::Write("PlayerOutfit: no bone \"" + piece.bone + "\" for the piece \"" +
                         piece.name + "\" on " + character.name());
      continue;
    }
    engine::GameObject* object = engine::GameObject::Create(piece.name, character.scene());
    engine::Transform* t = object->transform();
    // Parented first, so that the position, rotation and scale set next are relative to the bone.
    t->SetParent(bone, false);
    t->SetLocalPosition(piece.position);
    t->SetLocalEulerAngles(piece.rotation);
    t->SetLocalScale(piece.scale);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(piece.mesh);
    renderer->SetSharedMaterial(piece.material);
    renderer->SetColor(piece.color);
  }
}

}  // namespace game
