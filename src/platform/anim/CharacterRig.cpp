/*
 * Builds a humanoid character from two tables, one of bones and one of body parts, each made on
 * first use and then shared. The side limbs are written for the left only and mirrored to the
 * right while the tables are made. Build creates the bone objects first and then hangs the parts
 * on them. Recolouring later finds the part objects again by name, so the names in the tables are
 * what link bones, parts and built objects.
 */
#include "platform/anim/CharacterRig.h"

#include <unordered_map>

#include "platform/anim/BoneSearch.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
namespace {

// Only a leading "Left" is swapped: "LeftHand" becomes "RightHand", while "Chest" or "Head" passes
// through unchanged, so both sides can hang from the same centre bone.
std::string RightTwin(std::string name) {
  if (name.rfind("Left", 0) == 0) name.replace(0, 4, "Right");
  return name;
}

RigBone Mirrored(RigBone bone) {
  bone.name = RightTwin(bone.name);
  bone.parent = RightTwin(bone.parent);
  // Reflects across the x = 0 plane: LeftUpperLeg at x -0.10 gives RightUpperLeg at +0.10, still
  // under Hips.
  bone.localPosition.x = -bone.localPosition.x;
  return bone;
}

BodyPart Mirrored(BodyPart part) {
  part.name = RightTwin(part.name);
  part.bone = RightTwin(part.bone);
  part.localPosition.x = -part.localPosition.x;
  // A mirror in x reverses turns about y and z but leaves a turn about x as it is.
  part.localEulerAngles.y = -part.localEulerAngles.y;
  part.localEulerAngles.z = -part.localEulerAngles.z;
  return part;
}

// The left side as given, then its mirror image on the right.
template <typename T>
void AddBothSides(std::vector<T>& list, const std::vector<T>& leftSide) {
  // The mirrored copies keep the order of the left side, so a right-hand parent still comes before
  // its children.
  for (const T& left : leftSide) list.push_back(left);
  for (const T& left : leftSide) list.push_back(Mirrored(left));
}

// Every bone must come after its parent, because Build looks the parent up among the bones already
// made. The attach point goes last since it needs RightHand, and being outside the mirrored list
// it exists on one side only.
std::vector<RigBone> MakeBones() {
  // clang-format off
  std::vector<RigBone> bones = {
      {"Hips",  "",      {0.0f, 0.96f, 0.0f}},
      {"Spine", "Hips",  {0.0f, 0.10f, 0.0f}},
      {"Chest", "Spine", {0.0f, 0.20f, 0.0f}},
      {"Neck",  "Chest", {0.0f, 0.22f, 0.0f}},
      {"Head",  "Neck",  {0.0f, 0.08f, 0.0f}},
  };
  AddBothSides(bones, {
      {"LeftShoulder", "Chest",        {-0.08f, 0.17f, 0.0f}},
      {"LeftUpperArm", "LeftShoulder", {-0.16f, 0.0f, 0.0f}},
      {"LeftForearm",  "LeftUpperArm", {0.0f, -0.29f, 0.0f}},
      {"LeftHand",     "LeftForearm",  {0.0f, -0.26f, 0.0f}},
      {"LeftUpperLeg", "Hips",         {-0.10f, -0.06f, 0.0f}},
      {"LeftLowerLeg", "LeftUpperLeg", {0.0f, -0.41f, 0.0f}},
      {"LeftFoot",     "LeftLowerLeg", {0.0f, -0.41f, 0.0f}},
  });
  // clang-format on
  bones.push_back({CharacterRigBuilder::kAttachPoint, "RightHand", {0.0f, -0.07f, 0.01f}});
  return bones;
}

// Sizes and bone offsets add up to the full height. The foot bone rests at 0.96 - 0.06 - 0.41 -
// 0.41 = 0.08, and its mesh, centred 0.04 lower and 0.08 tall, reaches down to 0. The head bone
// rests at 1.56, so the hair, centred at 1.70 and 0.20 tall, ends at 1.80.
std::vector<BodyPart> MakeParts() {
  using P = PrimitiveType;
  const Vector3 straight;  // no part is turned in its bone
  // clang-format off
  std::vector<BodyPart> parts = {
      {"PelvisMesh", "Hips",  P::Capsule,  {0.0f, 0.0f, 0.0f},     straight, {0.32f, 0.18f, 0.20f}, "pants"},
      {"BellyMesh",  "Spine", P::Capsule,  {0.0f, 0.08f, 0.0f},    straight, {0.30f, 0.22f, 0.19f}, "shirt"},
      {"TorsoMesh",  "Chest", P::Capsule,  {0.0f, 0.09f, 0.0f},    straight, {0.38f, 0.34f, 0.22f}, "shirt"},
      {"NeckMesh",   "Neck",  P::Cylinder, {0.0f, 0.04f, 0.0f},    straight, {0.10f, 0.10f, 0.10f}, "skin"},
      {"HeadMesh",   "Head",  P::Sphere,   {0.0f, 0.10f, 0.0f},    straight, {0.26f, 0.26f, 0.26f}, "skin"},
      {"HairMesh",   "Head",  P::Sphere,   {0.0f, 0.14f, -0.015f}, straight, {0.28f, 0.20f, 0.28f}, "hair"},
  };
  AddBothSides(parts, {
      {"LeftEyeMesh",      "Head",         P::Sphere,  {-0.045f, 0.115f, 0.124f}, straight, {0.032f, 0.036f, 0.02f}, "eyes"},
      {"LeftShoulderMesh", "LeftUpperArm", P::Sphere,  {0.0f, 0.0f, 0.0f},        straight, {0.13f, 0.13f, 0.13f},   "shirt"},
      {"LeftUpperArmMesh", "LeftUpperArm", P::Capsule, {0.0f, -0.14f, 0.0f},      straight, {0.11f, 0.34f, 0.11f},   "shirt"},
      {"LeftForearmMesh",  "LeftForearm",  P::Capsule, {0.0f, -0.12f, 0.0f},      straight, {0.09f, 0.30f, 0.09f},   "skin"},
      {"LeftHandMesh",     "LeftHand",     P::Sphere,  {0.0f, -0.05f, 0.0f},      straight, {0.09f, 0.12f, 0.07f},   "skin"},
      {"LeftUpperLegMesh", "LeftUpperLeg", P::Capsule, {0.0f, -0.20f, 0.0f},      straight, {0.15f, 0.48f, 0.15f},   "pants"},
      {"LeftLowerLegMesh", "LeftLowerLeg", P::Capsule, {0.0f, -0.20f, 0.0f},      straight, {0.12f, 0.44f, 0.12f},   "pants"},
      {"LeftFootMesh",     "LeftFoot",     P::Cube,    {0.0f, -0.04f, 0.05f},     straight, {0.11f, 0.08f, 0.25f},   "shoes"},
  });
  // clang-format on
  return parts;
}

GameObject* CreateChild(Transform& parent, const std::string& name) {
  GameObject* object = GameObject::Create(name, parent.gameObject()->scene());
  object->transform()->SetParent(&parent, false);
  return object;
}

}  // namespace

// Divides the wanted extent by the primitive's own: the belly capsule, 0.22 tall, gets a y scale
// of 0.11. A plane ignores size.y and a quad size.z, as both are flat.
Vector3 BodyPart::scale() const {
  switch (primitive) {
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      return {size.x, size.y * 0.5f, size.z};  // the built-in shapes are 2 tall
    case PrimitiveType::Plane:
      return {size.x * 0.1f, 1.0f, size.z * 0.1f};  // 10 x 10
    case PrimitiveType::Quad:
      return {size.x, size.y, 1.0f};
    case PrimitiveType::Cube:
    case PrimitiveType::Sphere:
    case PrimitiveType::Cone:
      break;
  }
  return size;
}

const std::vector<RigBone>& CharacterRigBuilder::Bones() {
  static const std::vector<RigBone> bones = MakeBones();
  return bones;
}

const std::vector<BodyPart>& CharacterRigBuilder::Parts() {
  static const std::vector<BodyPart> parts = MakeParts();
  return parts;
}

// The attach point is in the table too, so "Hand" counts as a bone.
bool CharacterRigBuilder::IsBone(std::string_view name) {
  for (const RigBone& bone : Bones())
    if (bone.name == name) return true;
  return false;
}

Color CharacterColors::Of(std::string_view slot) const {
  if (slot == "skin") return skin;
  if (slot == "shirt") return shirt;
  if (slot == "pants") return pants;
  if (slot == "shoes") return shoes;
  if (slot == "hair") return hair;
  if (slot == "eyes") return eyes;
  return Color::white();
}

Transform* CharacterRigBuilder::Build(GameObject& character, const CharacterColors& colors) {
  std::unordered_map<std::string, Transform*> built;
  for (const RigBone& bone : Bones()) {
    // at() throws if the parent has not been built yet, so a misordered table fails here instead
    // of yielding a detached bone.
    Transform* parent = bone.parent.empty() ? character.transform() : built.at(bone.parent);
    Transform* t = CreateChild(*parent, bone.name)->transform();
    t->SetLocalPosition(bone.localPosition);
    built[bone.name] = t;
  }
  for (const BodyPart& part : Parts()) {
    Transform* t = CreateChild(*built.at(part.bone), part.name)->transform();
    t->SetLocalPosition(part.localPosition);
    t->SetLocalEulerAngles(part.localEulerAngles);
    // The scale sits on the part's object, not on the bone, so it does not stretch the bones
    // further down the limb.
    t->SetLocalScale(part.scale());
    auto* renderer = t->gameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(MeshLibrary::Primitive(part.primitive));
    renderer->SetColor(colors.Of(part.colorSlot));
  }
  return built.at("Hips");
}

void CharacterRigBuilder::SetSlotColor(const GameObject& character, std::string_view slot,
                                       const Color& color) {
  // A slot name that no part uses changes nothing.
  ForEachPart(character, [&](GameObject& object, const BodyPart& part) {
    if (part.colorSlot != slot) return;
    if (auto* renderer = object.GetComponent<MeshRenderer>()) renderer->SetColor(color);
  });
}

// Searches the hierarchy anew for each part, so a part that has been removed or renamed is
// skipped.
void CharacterRigBuilder::ForEachPart(
    const GameObject& character, const std::function<void(GameObject&, const BodyPart&)>& visit) {
  for (const BodyPart& part : Parts())
    if (Transform* t = FindBoneBelow(*character.transform(), part.name))
      visit(*t->gameObject(), part);
}

}  // namespace engine
