/*
 * Builds a character rig in a test world and checks the result: who parents which bone, the body's
 * world-space proportions, and the size, renderer and colour of its parts. The fixture builds a
 * new rig for each test, so one that recolours a slot can't affect another. Bone positions come
 * from At, overall heights from anim_test::Measure, and the per-part checks run in callbacks that
 * ForEachPart calls with a part and its description.
 */
#include "platform/anim/CharacterRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/anim/BoneSearch.h"
#include "platform/anim/RigPose.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::CharacterRigBuilder;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class CharacterRigTest : public ::testing::Test {
 protected:
  CharacterRigTest() : character_(world_.Create("Character")) {
    CharacterRigBuilder::Build(*character_);
  }
  Vector3 At(const char* bone) const {
    Transform* t = engine::FindBoneBelow(*character_->transform(), bone);
    // A missing bone is recorded as a failure and the test goes on with a zero vector, because the
    // fatal ASSERT macros can't be used in a function that returns a value.
    EXPECT_TRUE(t) << bone;
    return t ? t->position() : Vector3{};
  }

  // Must stay declared before character_: members are initialised in declaration order, and
  // character_'s initialiser calls world_.Create.
  testing_support::TestWorld world_;
  GameObject* character_;
};

TEST_F(CharacterRigTest, BuildsTheBoneHierarchyWithTheHandAttachPoint) {
  for (const engine::RigBone& bone : CharacterRigBuilder::Bones()) {
    Transform* t = engine::FindBoneBelow(*character_->transform(), bone.name);
    ASSERT_TRUE(t) << bone.name;
    // An empty parent marks a bone that hangs directly from the object the fixture named
    // "Character".
    const std::string parent = bone.parent.empty() ? "Character" : bone.parent;
    EXPECT_EQ(t->parent()->name(), parent) << bone.name;
  }
  // The parent check below would fail if the search settled for LeftHand or RightHand, whose names
  // merely contain "Hand".
  Transform* attach = engine::FindBoneBelow(*character_->transform(), "Hand");
  ASSERT_TRUE(attach);
  EXPECT_EQ(attach->parent()->name(), "RightHand");
  EXPECT_EQ(character_->transform()->Find("Hips/Spine/Chest/Neck/Head")->name(), "Head");
}

TEST_F(CharacterRigTest, HasHumanProportionsStandingOnTheGroundFacingForward) {
  // Measure takes a part's top as its lowest point mirrored about its centre, so the height must
  // come out between 1.78 and 1.82.
  const anim_test::Heights h = anim_test::Measure(*character_);
  EXPECT_NEAR(h.highest, 1.8f, 0.02f);
  EXPECT_NEAR(h.lowest, 0.0f, 0.005f);
  EXPECT_NEAR(h.lowestFoot, 0.0f, 0.005f);

  EXPECT_GT(At("Head").y, At("Chest").y);
  EXPECT_GT(At("Chest").y, At("Hips").y);
  EXPECT_GT(At("Hips").y, At("LeftLowerLeg").y);
  for (const char* side : {"Left", "Right"}) {
    const std::string s = side;
    // Left is the negative x side. Multiplying by this sign lets one positive bound serve both
    // sides: a left shoulder at x = -0.2 gives 0.2, which passes the 0.15 limit.
    const float outward = s == "Left" ? -1.0f : 1.0f;
    // Arms hang from the shoulders with the hands at their ends, about hip height.
    const Vector3 shoulder = At((s + "UpperArm").c_str());
    const Vector3 hand = At((s + "Hand").c_str());
    EXPECT_GT(shoulder.x * outward, 0.15f);
    EXPECT_NEAR(hand.x, shoulder.x, 1e-4f);
    // Together with the next check this puts the shoulders at about 0.88 + 0.55 = 1.43.
    EXPECT_NEAR(shoulder.y - hand.y, 0.55f, 0.03f);
    EXPECT_NEAR(hand.y, 0.88f, 0.05f);
    // Feet sit straight under the hips.
    EXPECT_NEAR(At((s + "Foot").c_str()).x, At((s + "UpperLeg").c_str()).x, 1e-4f);
    EXPECT_GT(At((s + "UpperLeg").c_str()).x * outward, 0.05f);
  }
  // The face (the eyes) is on the +Z side of the head; the toes point +Z.
  std::map<std::string, Vector3> parts;
  CharacterRigBuilder::ForEachPart(*character_, [&](GameObject& part, const engine::BodyPart& d) {
    parts[d.name] = part.transform()->position();
  });
  EXPECT_GT(parts.at("LeftEyeMesh").z, At("Head").z + 0.1f);
  EXPECT_GT(parts.at("RightFootMesh").z, At("RightFoot").z);
}

TEST_F(CharacterRigTest, BodyPartsAreMirroredObjectsScaledToTheirSize) {
  std::set<std::string> visited;
  CharacterRigBuilder::ForEachPart(*character_, [&](GameObject& part, const engine::BodyPart& d) {
    // Insertion fails on a repeated name. With the size check after the loop, this shows that
    // every part is visited exactly once.
    EXPECT_TRUE(visited.insert(d.name).second) << d.name;
    EXPECT_EQ(part.transform()->parent()->name(), d.bone);
    const Vector3 scale = part.transform()->localScale();
    EXPECT_EQ(scale, d.scale());
    auto* renderer = part.GetComponent<engine::MeshRenderer>();
    // A fatal failure here leaves just the lambda, so the remaining parts are still checked.
    ASSERT_TRUE(renderer) << d.name;
    EXPECT_EQ(renderer->primitive(), d.primitive) << d.name;
    EXPECT_EQ(renderer->color(), engine::CharacterColors{}.Of(d.colorSlot)) << d.name;
    // Catches a slot that resolves to white, which the comparison above would accept because both
    // sides would be white.
    EXPECT_NE(renderer->color(), engine::Color::white()) << d.name;
  });
  EXPECT_EQ(visited.size(), CharacterRigBuilder::Parts().size());

  // Recolouring must reach parts in the named slot and leave others alone, hence one shirt part
  // and one skin part below.
  CharacterRigBuilder::SetSlotColor(*character_, "shirt", engine::Color::red());
  const auto colorOf = [&](const char* part) {
    return character_->transform()
        ->Find(part)
        ->gameObject()
        ->GetComponent<engine::MeshRenderer>()
        ->color();
  };
  EXPECT_EQ(colorOf("Hips/Spine/Chest/TorsoMesh"), engine::Color::red());
  EXPECT_EQ(colorOf("Hips/Spine/Chest/Neck/Head/HeadMesh"), engine::CharacterColors{}.skin);
  // A capsule's scale halves its height: the built-in one is 2 tall.
  for (const engine::BodyPart& part : CharacterRigBuilder::Parts()) {
    if (part.primitive == engine::PrimitiveType::Capsule) {
      // A capsule part 0.5 tall therefore has a y scale of 0.25.
      EXPECT_FLOAT_EQ(part.scale().y, part.size.y / 2);
    }
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // Dropping those four letters turns "LeftFootMesh" into the twin's name "RightFootMesh".
    if (part.name.rfind("Left", 0) != 0) continue;
    const std::string twin = "Right" + part.name.substr(4);
    const auto& all = CharacterRigBuilder::Parts();
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.name == twin; });
    ASSERT_NE(it, all.end()) << twin;
    EXPECT_FLOAT_EQ(it->localPosition.x, -part.localPosition.x);
    EXPECT_EQ(it->size, part.size);
  }
}

}  // namespace
