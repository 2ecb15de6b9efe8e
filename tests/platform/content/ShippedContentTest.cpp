/*
 * Loads each shipped scene and prefab as a test of its own and checks that the build list
 * registers its scenes. The files are found by searching the asset folders, so a new one is
 * covered without touching this code. Component types and materials are set up before any file is
 * loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "app/Startup.h"
#include "platform/content/AssetPaths.h"
#include "support/ParamNames.h"

using namespace content_test;

namespace {

// The scene and prefab files shipped under assets/, relative to it.
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  const std::filesystem::path root = AssetPaths::Root();
  for (const char* folder : {"scenes", "prefabs"}) {
    std::error_code ec;
    // With an error code the check answers false for a missing folder instead of throwing, so that
    // folder is skipped.
    if (!std::filesystem::is_directory(root / folder, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
      if (entry.is_regular_file() && entry.path().extension() == ".json" &&
          entry.path().filename() != "build.json")
        files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
  }
  // Directory order is unspecified; sorting keeps the test order stable.
  std::sort(files.begin(), files.end());
  return files;
}

void RegisterShippedComponents() {
  app::RegisterComponentTypes();
  RegisterTestComponents();
}

// The parameter is a path relative to the assets root with forward slashes, which the "prefabs/"
// test below relies on.
class ShippedFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedFileTest, LoadsWithoutError) {
  testing_support::TestWorld world;
  RegisterShippedComponents();
  ASSERT_EQ(testing_support::LoadShippedMaterials(), "");
  ContentLibrary& library = ContentLibrary::Of(world.engine());
  library.SetAssetsDir(AssetPaths::Root());
  const std::string& file = GetParam();
  std::string error;
  // Built into the template scene, where nothing runs: this checks the file, not the game.
  if (file.rfind("prefabs/", 0) == 0)
    EXPECT_NE(library.LoadPrefab(file, error), nullptr) << error;
  else
    EXPECT_TRUE(library.LoadScene(*world.engine().templateScene(), file, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedFileTest, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may not hold slashes or dots, so the path is converted.
                           return test_support::TestNameOf(info.param);
                         });
// Lets the suite pass when no files are found.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedFileTest);

}  // namespace

TEST(ShippedContentTest, BuildListNamesLoadableScenes) {
  const std::filesystem::path root = AssetPaths::Root();
  if (!std::filesystem::exists(root / "scenes/build.json"))
    GTEST_SKIP() << "no build list shipped yet";
  testing_support::TestWorld world;
  RegisterShippedComponents();
  ASSERT_EQ(testing_support::LoadShippedMaterials(), "");
  EXPECT_EQ(RegisterBuildScenes(world.engine(), root), "");
  // Index 0 is the scene the game tests open first.
  EXPECT_TRUE(world.engine().HasBuildScene(0));
  EXPECT_TRUE(world.engine().HasBuildScene(1));
}
