/*
 * Loads materials from JSON files written to a temporary folder and checks what arrives in the
 * library that Materials::Library() returns. The fixture's engine member provides that library, so
 * the tests reach it through static calls and do not touch the member itself. Successful loads are
 * checked through Find and the material's getters, failed ones through the text left in the error
 * string and the library's size. The last test reads the project's own materials folder instead of
 * the temporary one.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Materials.h"
#include "support/TempDir.h"

namespace {

using engine::Material;
using engine::Materials;

class MaterialFiles : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  // Each test loads into a fresh engine's empty library.
  engine::Engine engine;

  // The temporary stream is destroyed at the end of the statement, so the text is written out
  // before a test loads it. Opening truncates, which lets a test reuse one file name for several
  // contents.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir.path() / file) << text;
  }
};

TEST_F(MaterialFiles, ADefinitionSetsEveryProperty) {
  // The first line inside the text is a // comment, which the loader must accept although standard
  // JSON has none.
  Write("sky.json", R"(// the sky
    {"name": "Sky", "color": [0.1, 0.2, 0.3], "color2": "#FF000080", "emission": [0, 0, 1, 1],
     "transparent": true, "unlit": true, "rim": 0.5, "doubleSided": true})");
  Write("plain.json", R"({"name": "Plain"})");
  // This text would not parse, so the successful load shows that .txt files are skipped.
  Write("notes.txt", "not a material");
  std::string error;
  ASSERT_TRUE(Materials::LoadDirectory(dir.path(), error)) << error;
  EXPECT_EQ(Materials::Library().Names(), (std::vector<std::string>{"Plain", "Sky"}));

  const auto sky = Materials::Library().Find("Sky");
  EXPECT_EQ(sky->Color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  // The hex form carries alpha in its last two digits: 80 is 128, so about 0.502.
  EXPECT_NEAR(sky->GetColor(Material::kColor2).a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(sky->GetColor(Material::kColor2).r, 1.0f);
  EXPECT_EQ(sky->GetColor(Material::kEmissionColor), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(sky->Mode(), engine::BlendMode::Transparent);
  EXPECT_EQ(sky->Shading(), engine::ShadingModel::Unlit);
  EXPECT_TRUE(sky->DoubleSided());
  EXPECT_FLOAT_EQ(sky->GetFloat(Material::kRim), 0.5f);

  const auto plain = Materials::Library().Find("Plain");
  EXPECT_EQ(plain->Color(), glm::vec4(1.0f));
  EXPECT_EQ(plain->Mode(), engine::BlendMode::Opaque);
  EXPECT_EQ(plain->Shading(), engine::ShadingModel::Lit);
}

TEST_F(MaterialFiles, ABadFileIsNamedWithItsKeyAndNothingIsAdded) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Numbers fail at different stages: 1e999 does not fit a double and stops the parser at column
  // 25, where it starts, while 1e300 parses but is too large for a float and is refused under its
  // key. The last text is valid alone and fails only because a.json holds the same name.
  const Case cases[] = {
      {R"({"name": "B", "color": [1, 0]})", "b.json: /color: expected a colour"},
      {R"({"name": "B", "color": [1, 2, 0]})", "b.json: /color: expected a colour"},
      {R"({"name": "B", "emission": "red"})", "b.json: /emission: expected a colour"},
      {R"({"name": "B", "colour": [1, 1, 1]})", "b.json: /colour: unknown key"},
      {R"({"color": [1, 1, 1]})", "b.json: /name: a material needs a non-empty name"},
      {R"({"name": "B", "unlit": "yes"})", "b.json: /unlit: expected true or false"},
      {R"({"name": "B", "rim": -1})", "b.json: /rim: expected a number of at least 0"},
      {R"({"name": "B",)", "b.json: (document): not valid JSON"},
      {R"({"name": "B", "color": [1e999, 0, 0]})",
       "b.json: (document): not valid JSON: line 1, column 25: number overflow"},
      {R"({"name": "B", "rim": 1e300})", "b.json: /rim: expected a number of at least 0"},
      {R"([{"name": "B"}])", "b.json: (document): a material is a JSON object"},
      {R"({"name": "A"})", "b.json: /name: the name \"A\" is also used by"},
  };
  Write("a.json", R"({"name": "A"})");
  for (const Case& c : cases) {
    Write("b.json", c.text);
    std::string error;
    EXPECT_FALSE(Materials::LoadDirectory(dir.path(), error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // a.json is valid in each round, so zero also proves that one bad file keeps the good one out.
    EXPECT_EQ(Materials::Library().Size(), 0u) << c.text;
  }
}

TEST_F(MaterialFiles, NamesAlreadyLoadedAndMissingFoldersAreRefused) {
  Write("a.json", R"({"name": "A"})");
  std::string error;
  ASSERT_TRUE(Materials::LoadFile(dir.path() / "a.json", error)) << error;
  EXPECT_FALSE(Materials::LoadFile(dir.path() / "a.json", error));
  EXPECT_NE(error.find("/name: a material named \"A\" is already loaded"), std::string::npos);
  EXPECT_FALSE(Materials::LoadDirectory(dir.path(), error));
  EXPECT_FALSE(Materials::LoadDirectory(dir.path() / "missing", error));
  EXPECT_NE(error.find("missing: no such materials folder"), std::string::npos) << error;
  EXPECT_FALSE(Materials::LoadFile(dir.path() / "missing.json", error));
  EXPECT_NE(error.find("missing.json: (document): the file cannot be opened"), std::string::npos);
  // The refused loads neither added to the library nor emptied it.
  EXPECT_EQ(Materials::Library().Size(), 1u);
}

TEST_F(MaterialFiles, TheShippedMaterialsLoad) {
  std::string error;
  ASSERT_TRUE(Materials::LoadDirectory(testing_support::AssetsDir() / "materials", error)) << error;
  const auto sky = Materials::Library().Find("Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_TRUE(sky->HasColor(Material::kColor2));
  EXPECT_NE(Materials::Library().Find("Buildings"), nullptr);
}

}  // namespace
