/*
 * Checks that WritePng reports why it refuses a target, replaces an existing file, and stores
 * pixels that stb_image decodes to the same colours. Each test works in a temporary folder of its
 * own.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>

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
  // The message has to carry both the path and the system's reason.
  EXPECT_NE(error.find(missingFolder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  const auto empty = dir.path() / "empty.png";
  EXPECT_FALSE(engine::WritePng(PixelBuffer(), empty, error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(empty));

  // A folder in the way: the old content stays and no partial file is left.
  const auto blocked = dir.path() / "blocked.png";
  // A folder cannot be replaced by a file, so the write has to fail and clean up after itself.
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
  // The 8-byte signature, chunk length and type take 16 bytes, so the width fills bytes 16 to 19
  // and the height 20 to 23. For small sizes only the last byte of each is set.
  char header[24] = {};
  file.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  // IHDR width and height, big-endian.
  EXPECT_EQ(header[19], 3);
  EXPECT_EQ(header[23], 5);
}

TEST(PngWriter, ADecoderReadsBackTheSamePixelsTopRowFirst) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "shot.png";
  // Flat runs, sharp steps and noise, so every kind of row the filter meets is there.
  PixelBuffer pixels(37, 11);
  std::uint8_t* data = pixels.Data();
  // The first 200 bytes are 50 white pixels: row 0 and 13 pixels of row 1. Alpha is 17 throughout
  // and must not reach the file.
  for (int i = 0; i < 37 * 11 * 4; ++i)
    data[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 17 : (i < 200 ? 255 : (i * 7919) >> 3));
  std::string error;
  ASSERT_TRUE(engine::WritePng(pixels, path, error)) << error;
  int width = 0, height = 0, channels = 0;
  // The final 0 keeps the file's own channel count, so the check for 3 is meaningful.
  stbi_uc* decoded = stbi_load(path.string().c_str(), &width, &height, &channels, 0);
  ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, 37);
  EXPECT_EQ(height, 11);
  EXPECT_EQ(channels, 3) << "opaque RGB";
  int wrong = 0;
  // PixelBuffer row 0 is the bottom one and the decoder's row 0 the top, so y = 0 is compared with
  // decoded row 10.
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x)
      for (int c = 0; c < 3; ++c)
        wrong += decoded[((10 - y) * 37 + x) * 3 + c] != pixels.At(x, y)[c];
  stbi_image_free(decoded);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
