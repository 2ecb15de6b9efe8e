/*
 * Checks materials, the slots through which renderers use them, and the library that finds them by
 * name. A slot starts on a shared material and can depart from it in two ways: a colour of its
 * own, which leaves the material uncopied, or an instance, a private copy made on demand. Current
 * gives the instance if there is one and otherwise the shared material, and DrawnColor takes the
 * own colour into account. Setting a shared material again discards both.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MaterialSlot.h"

namespace {

using engine::Material;
using engine::MaterialLibrary;
using engine::MaterialSlot;

const glm::vec4 kYellow(1.0f, 0.9215686f, 0.0156863f, 1.0f);

TEST(Material, StartsWhiteWithoutEmissionAndReadsMissingPropertiesAsZero) {
  const Material m("Plain");
  EXPECT_EQ(m.Color(), glm::vec4(1.0f));
  EXPECT_EQ(m.GetColor(Material::kEmissionColor), glm::vec4(0, 0, 0, 1));
  EXPECT_FALSE(m.HasColor(Material::kColor2));
  // A colour that was not set reads as all zeros, alpha included, unlike the default emission,
  // which is opaque black. HasColor is the way to tell that it is missing.
  EXPECT_EQ(m.GetColor(Material::kColor2), glm::vec4(0.0f));
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(m.Mode(), engine::BlendMode::Opaque);
  EXPECT_EQ(m.Shading(), engine::ShadingModel::Lit);
}

TEST(Material, StoresNamedColoursAndFloats) {
  Material m("Sky");
  m.SetColor(Material::kColor2, kYellow);
  // The second call replaces the first, and the factor halves alpha as well.
  m.SetColor(Material::kColor2, kYellow * 0.5f);
  m.SetFloat("_Rim", 0.4f);
  EXPECT_EQ(m.GetColor(Material::kColor2), kYellow * 0.5f);
  EXPECT_TRUE(m.HasFloat("_Rim"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Rim"), 0.4f);
}

TEST(MaterialSlot, InstanceChangesLeaveTheSharedMaterialAlone) {
  MaterialLibrary library;
  const auto shared = library.Create("Coin");
  shared->SetColor(kYellow);
  shared->SetMode(engine::BlendMode::Transparent);
  MaterialSlot first(shared);
  MaterialSlot second(shared);
  EXPECT_EQ(first.Current(), shared);

  // The first Instance call copies the shared material, and the next one returns that same copy,
  // so red survives the emission change.
  first.Instance().SetColor({1, 0, 0, 1});
  first.Instance().SetColor(Material::kEmissionColor, {0.2f, 0, 0, 1});
  EXPECT_EQ(shared->Color(), kYellow);
  EXPECT_EQ(shared->GetColor(Material::kEmissionColor), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(second.Current()->Color(), kYellow);
  EXPECT_EQ(first.Current()->Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(first.Current()->Mode(), engine::BlendMode::Transparent);
  EXPECT_EQ(first.Current()->Name(), "Coin (Instance)");

  // Later changes to the shared material reach renderers without an instance only.
  shared->SetColor({0, 0, 1, 1});
  EXPECT_EQ(second.Current()->Color(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(first.Current()->Color(), glm::vec4(1, 0, 0, 1));

  // Passing the same material still drops the instance.
  first.SetShared(shared);
  EXPECT_FALSE(first.HasInstance());
  EXPECT_EQ(first.Current(), shared);
}

TEST(MaterialSlot, CopiedRenderersGetTheirOwnInstance) {
  MaterialSlot original(std::make_shared<Material>("Enemy"));
  original.Instance().SetColor({1, 0, 0, 1});
  // The slot already has an instance here, so the copy must duplicate it; sharing the pointer
  // would turn both slots green.
  MaterialSlot copy = original;
  copy.Instance().SetColor({0, 1, 0, 1});
  EXPECT_EQ(original.Current()->Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(copy.Current()->Color(), glm::vec4(0, 1, 0, 1));

  MaterialSlot empty;
  EXPECT_EQ(empty.Current(), nullptr);
  // With no material to copy, Instance starts from a default white one.
  EXPECT_EQ(empty.Instance().Color(), glm::vec4(1.0f));
}

TEST(Material, SameLookExceptColorIgnoresOnlyTheMainColour) {
  Material base("Wall");
  base.SetFloat(Material::kRim, 0.3f);
  base.SetColor(Material::kColor2, kYellow);
  struct Case {
    const char* change;
    void (*apply)(Material&);
    bool same;
  };
  // The name is ignored along with the main colour. Storing _Glossiness as 0 counts as a
  // difference even though a missing float also reads as 0, because the sets of stored properties
  // differ.
  const Case cases[] = {
      {"colour",
       [](Material& m) {
         m.SetColor({1, 0, 0, 1});
       },
       true},
      {"name", [](Material& m) { m.SetName("Other"); }, true},
      {"emission",
       [](Material& m) {
         m.SetColor(Material::kEmissionColor, {1, 0, 0, 1});
       },
       false},
      {"second colour",
       [](Material& m) {
         m.SetColor(Material::kColor2, {0, 0, 0, 1});
       },
       false},
      {"rim", [](Material& m) { m.SetFloat(Material::kRim, 0.5f); }, false},
      {"new float", [](Material& m) { m.SetFloat("_Glossiness", 0.0f); }, false},
      {"blend mode", [](Material& m) { m.SetMode(engine::BlendMode::Transparent); }, false},
      {"shading", [](Material& m) { m.SetShading(engine::ShadingModel::Unlit); }, false},
      {"double sided", [](Material& m) { m.SetDoubleSided(true); }, false},
  };
  for (const Case& c : cases) {
    Material changed = base;
    c.apply(changed);
    EXPECT_EQ(changed.SameLookExceptColor(base), c.same) << c.change;
    // The comparison runs both ways so that a property present on one side only is noticed from
    // either side.
    EXPECT_EQ(base.SameLookExceptColor(changed), c.same) << c.change << ", the other way round";
  }
  // The same properties set in another order are the same look.
  Material reordered("Wall");
  reordered.SetColor(Material::kColor2, kYellow);
  reordered.SetFloat(Material::kRim, 0.3f);
  EXPECT_TRUE(reordered.SameLookExceptColor(base));
}

TEST(MaterialSlot, AColourOfItsOwnMakesNoCopyUntilTheMaterialIsChanged) {
  const auto shared = std::make_shared<Material>("Enemy");
  shared->SetColor(kYellow);
  MaterialSlot slot(shared);
  slot.SetColor({1, 0, 0, 1});
  EXPECT_FALSE(slot.HasInstance());
  EXPECT_EQ(slot.Current(), shared);
  EXPECT_EQ(slot.DrawnColor(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shared->Color(), kYellow);

  MaterialSlot copy = slot;  // copies keep the colour
  copy.SetColor({0, 1, 0, 1});
  EXPECT_EQ(slot.DrawnColor(), glm::vec4(1, 0, 0, 1));

  // An instance starts from the own colour and takes later colours itself.
  slot.Instance().SetColor(Material::kEmissionColor, {0.2f, 0, 0, 1});
  // Creating the instance moved red into it, so the slot no longer holds a colour.
  EXPECT_FALSE(slot.OwnColor().has_value());
  EXPECT_EQ(slot.Current()->Color(), glm::vec4(1, 0, 0, 1));
  slot.SetColor({0, 0, 1, 1});
  EXPECT_EQ(slot.Current()->Color(), glm::vec4(0, 0, 1, 1));

  copy.SetShared(shared);  // a new shared material drops the own colour too
  EXPECT_EQ(copy.DrawnColor(), kYellow);
  // A slot with neither a material nor a colour draws white.
  EXPECT_EQ(MaterialSlot().DrawnColor(), glm::vec4(1.0f));
}

TEST(MaterialLibrary, FindsSharedMaterialsByNameAndRefusesDuplicates) {
  MaterialLibrary library;
  const auto ground = library.Create("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(library.Find("Ground"), ground);
  // A taken name makes Create return null and Add return false, and the first material stays in
  // place.
  EXPECT_EQ(library.Create("Ground"), nullptr);
  EXPECT_FALSE(library.Add(std::make_shared<Material>("Ground")));
  EXPECT_FALSE(library.Add(nullptr));
  EXPECT_EQ(library.Find("Ground"), ground);
  EXPECT_EQ(library.Find("Water"), nullptr);

  EXPECT_TRUE(library.Add(std::make_shared<Material>("Alpha")));
  // Names are sorted: Alpha was added last and is listed first.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"Alpha", "Ground"}));
  EXPECT_TRUE(library.Remove("Alpha"));
  EXPECT_FALSE(library.Remove("Alpha"));
  EXPECT_EQ(library.Size(), 1u);
}

}  // namespace
