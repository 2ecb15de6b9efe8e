#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/PrimitiveType.h"

namespace engine {

// A bone of the humanoid rig: its name, its parent bone (empty for the hips, which hang from
// the character's own object) and its rest position in the parent. Every bone rests with no
// local rotation, so clip angles read the same on every bone:
//   X: spine, neck and head tip forward with +X; a hanging arm or leg swings forward with -X
//      and back with +X; knees bend with +X, elbows with -X.
//   Y: +Y turns to the character's right.
//   Z: +Z raises the right arm sideways (and tips the spine to the left); -Z the left arm.
struct RigBone {
  std::string name;
  std::string parent;
  Vector3 localPosition;
};

// A piece of the character's body: a primitive shape held by a bone. `size` is the shape's
// full extent in metres along each axis; `scale` is the local scale that gives the built-in
// primitive that extent. `colorSlot` names the material colour it takes ("skin", "shirt",
// "pants", "shoes", "hair", "eyes").
struct BodyPart {
  std::string name;  // the part's object, a child of its bone
  std::string bone;
  PrimitiveType primitive = PrimitiveType::Sphere;
  Vector3 localPosition;
  Vector3 localEulerAngles;
  Vector3 size;
  std::string colorSlot;

  Vector3 scale() const;
};

// The colours of the body's colour slots.
struct CharacterColors {
  Color skin{0.98f, 0.80f, 0.66f, 1.0f};
  Color shirt{0.20f, 0.50f, 0.90f, 1.0f};
  Color pants{0.18f, 0.22f, 0.35f, 1.0f};
  Color shoes{0.12f, 0.10f, 0.10f, 1.0f};
  Color hair{0.35f, 0.20f, 0.08f, 1.0f};
  Color eyes{0.06f, 0.06f, 0.08f, 1.0f};
  // The colour of a slot by name; white for an unknown slot.
  Color Of(std::string_view slot) const;
};

// The primitive humanoid: 1.8 m tall, feet on the ground at the object's origin, facing +Z.
// Bones: Hips > Spine > Chest > Neck > Head; Chest > {Left,Right}Shoulder > ...UpperArm >
// ...Forearm > ...Hand; Hips > {Left,Right}UpperLeg > ...LowerLeg > ...Foot. The right hand
// holds the attach point "Hand" (at the palm; carried props go under it).
class CharacterRigBuilder {
 public:
  static constexpr const char* kAttachPoint = "Hand";

  static const std::vector<RigBone>& Bones();
  static const std::vector<BodyPart>& Parts();
  static bool IsBone(std::string_view name);

  // Builds the bones under `character` and one object per body part, each with a mesh renderer
  // drawing its primitive in its slot's colour (its own material instance); returns the hips.
  static Transform* Build(GameObject& character, const CharacterColors& colors = {});
  // Recolours every body part of one slot (skins, enemy colours).
  static void SetSlotColor(const GameObject& character, std::string_view slot, const Color& color);
  // Calls `visit` with each body part object found under `character` and its description.
  static void ForEachPart(const GameObject& character,
                          const std::function<void(GameObject&, const BodyPart&)>& visit);
};

}  // namespace engine
