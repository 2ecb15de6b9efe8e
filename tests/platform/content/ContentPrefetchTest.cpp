/*
 * Checks that content files parsed ahead of a load are used only while their text still matches
 * the file, and that a load with a prefetch behind it builds the right objects and still names the
 * file that failed. The fixture fills a temporary assets folder, and each test starts a prefetch
 * over it and waits before taking results or editing files, since the outcome would otherwise
 * depend on timing. Results are taken by path and text through the class, not through the prefetch
 * object.
 */
#include "platform/content/ContentPrefetch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ContentFixture.h"
#include "platform/content/JsonText.h"

using namespace content_test;

namespace {

class ContentPrefetchTest : public ::testing::Test {
 protected:
  ContentPrefetchTest() {
    std::filesystem::create_directories(assets() / "scenes");
    std::filesystem::create_directories(assets() / "prefabs" / "props");
    Write("scenes/Yard.json", kYard);
    // The array is cut off, so this file can never parse.
    Write("scenes/Broken.json", "{\"children\": [");
    Write("prefabs/props/Crate.json", kCrate);
  }
  std::filesystem::path assets() const { return temp.path() / "assets"; }
  std::string Path(const std::string& file) const {
    return (assets() / file).lexically_normal().string();
  }
  void Write(const std::string& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller goes on.
    std::ofstream(assets() / file, std::ios::binary | std::ios::trunc) << text;
  }

  static constexpr const char* kYard =
      R"({"children": [{"name": "Crate A", "prefab": "prefabs/props/Crate.json"}]})";
  static constexpr const char* kCrate = R"({"name": "Crate", "children": [{"name": "Lid"}]})";
  testing_support::TempDir temp;
};

TEST_F(ContentPrefetchTest, EachFileIsHandedOverOnceAndOnlyForTheTextThatWasParsed) {
  ContentPrefetch prefetch(assets());
  prefetch.Wait();
  auto crate = ContentPrefetch::Take(Path("prefabs/props/Crate.json"), kCrate);
  ASSERT_NE(crate, nullptr);
  std::string error;
  EXPECT_EQ(*crate, *ParseJsonText(kCrate, error));
  EXPECT_EQ(ContentPrefetch::Take(Path("prefabs/props/Crate.json"), kCrate), nullptr)
      << "taken once";
  EXPECT_EQ(ContentPrefetch::Take(Path("scenes/Yard.json"), "{\"children\": []}"), nullptr)
      << "the file changed after it was parsed";
  // The text is right this time, so null here can only come from the mismatch just above having
  // dropped the entry.
  EXPECT_EQ(ContentPrefetch::Take(Path("scenes/Yard.json"), kYard), nullptr)
      << "a file whose text did not match is dropped";
  EXPECT_EQ(ContentPrefetch::Take(Path("scenes/Broken.json"), "{\"children\": ["), nullptr);
}

TEST_F(ContentPrefetchTest, LoadsBuildTheSameObjectsAndReportTheSameErrors) {
  testing_support::TestWorld world;
  ContentLibrary& library = ContentLibrary::Of(world.engine());
  library.SetAssetsDir(assets());
  std::string error;
  {
    ContentPrefetch prefetch(assets());
    prefetch.Wait();
    // Edited after the prefetch parsed it: the load must read the new text, and fail on it.
    Write("prefabs/props/Crate.json", "{\"name\": \"Crate\", \"children\": [");
    // Yard.json itself is unchanged; the failure comes from the prefab it names.
    EXPECT_FALSE(library.LoadScene(*world.engine().templateScene(), "scenes/Yard.json", error));
    EXPECT_NE(error.find("prefabs/props/Crate.json"), std::string::npos) << error;
    EXPECT_FALSE(library.LoadScene(*world.engine().templateScene(), "scenes/Broken.json", error));
    EXPECT_NE(error.find("scenes/Broken.json"), std::string::npos) << error;
  }
  Write("prefabs/props/Crate.json", kCrate);
  ContentPrefetch prefetch(assets());
  prefetch.Wait();
  ASSERT_TRUE(library.LoadScene(*world.engine().templateScene(), "scenes/Yard.json", error))
      << error;
  GameObject* crate = nullptr;
  // The instance takes the scene node's name, "Crate A", which tells it apart from a prefab
  // template named "Crate" in the same scene.
  for (GameObject* root : world.engine().templateScene()->GetRootGameObjects())
    if (root->name() == "Crate A") crate = root;
  ASSERT_NE(crate, nullptr);
  ASSERT_EQ(crate->transform()->childCount(), 1);
  EXPECT_EQ(crate->transform()->GetChild(0)->gameObject()->name(), "Lid");
}

}  // namespace
