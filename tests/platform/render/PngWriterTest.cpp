#include <fstream>

#include <gtest/gtest.h>

#include "platform/render/PngWriter.h"
#include "support/TempDir.h"

namespace {

using engine::PixelBuffer;

TEST(PngWriter, RefusesWithAReasonAndLeavesNothingBehind) {
  testing_support::TempDir dir;
  std::string error;
  const auto missingFolder = dir.path() / "no-such-folder" / "shot.png";
  PixelBuffer pixels(4, 2);
  EXPECT_FALSE(engine::WritePng(pixels, missingFolder, error));
  EXPECT_NE(error.find(missingFolder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  const auto empty = dir.path() / "empty.png";
  EXPECT_FALSE(engine::WritePng(PixelBuffer(), empty, error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(empty));

  // A folder in the way: the old content stays and no partial file is left.
  const auto blocked = dir.path() / "blocked.png";
  std::filesystem::create_directory(blocked);
  EXPECT_FALSE(engine::WritePng(pixels, blocked, error));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "blocked.png.part"));
}

TEST(PngWriter, WritesAPngAndReplacesAnOlderFile) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "shot.png";
  { std::ofstream(path) << "old"; }
  std::string error;
  ASSERT_TRUE(engine::WritePng(PixelBuffer(3, 5), path, error)) << error;
  std::ifstream file(path, std::ios::binary);
  char header[24] = {};
  file.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  // IHDR width and height, big-endian.
  EXPECT_EQ(header[19], 3);
  EXPECT_EQ(header[23], 5);
}

}  // namespace
