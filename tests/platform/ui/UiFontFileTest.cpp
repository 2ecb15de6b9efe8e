/*
 * Checks that a damaged font is refused with a fitting reason and that the built-in font takes its
 * place. Each case spoils the bytes of the shipped font in memory, passes them to the checker,
 * then writes them to a temporary file for the loader. The undamaged font goes through the same
 * two calls at the end, showing that the refusals come from the damage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/TrueTypeCheck.h"
#include "platform/ui/UiFont.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

using engine::Log;
using engine::UiFont;

// A file that cannot be opened gives an empty string, which the size assertion in the damage test
// catches.
std::string ShippedFont() {
  std::ifstream in(testing_support::AssetsDir() / "fonts" / "Quicksand-Bold.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The byte offset of a table of the font, from its directory.
size_t TableOffset(const std::string& font, const char* tag) {
  // Font numbers are big-endian: bytes 0x01 0x2c give 300. The unsigned casts keep bytes above
  // 0x7f from turning negative.
  const auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(font[at]) << 8 |
                               static_cast<unsigned char>(font[at + 1]));
  };
  for (size_t i = 0; i < u16(4); ++i) {
    // Records of 16 bytes follow a 12-byte header, with the table's offset 8 bytes in: record 1
    // starts at 28 and its offset at 36.
    const size_t record = 12 + 16 * i;
    if (font.compare(record, 4, tag) == 0) return u16(record + 8) << 16 | u16(record + 10);
  }
  return 0;
}

struct DamagedFont {
  const char* name;
  std::function<void(std::string& font)> damage;
  // A fragment that the checker's message must contain, not the whole message.
  const char* reason;
};

const DamagedFont kDamagedFonts[] = {
    {"empty", [](std::string& f) { f.clear(); }, "shorter than a font header"},
    {"cut after the directory", [](std::string& f) { f.resize(400); }, "runs past the end"},
    {"cut in the glyphs", [](std::string& f) { f.resize(f.size() / 2); }, "runs past the end"},
    {"not a font", [](std::string& f) { f.replace(0, 4, "GIF8"); }, "not a TrueType font"},
    {"no glyph count",
     [](std::string& f) { f[TableOffset(f, "maxp") + 4] = f[TableOffset(f, "maxp") + 5] = 0; },
     "no glyphs"},
    {"glyph locations going backwards",
     [](std::string& f) {
       const size_t loca = TableOffset(f, "loca");
       // These bytes are entries 4 to 7 in the short format, or 2 and 3 in the long one; at the
       // largest value, they lie above the entry that follows.
       for (size_t i = 8; i < 16; ++i) f[loca + i] = '\xff';
     },
     "glyph"},
    {"glyph outlines overwritten",
     [](std::string& f) {
       const size_t glyf = TableOffset(f, "glyf");
       // A fixed scramble, the same on each run: 0, 138, 25 and so on.
       for (size_t i = 0; i < 4000; ++i) f[glyf + i] = static_cast<char>(i * 7919 % 251);
     },
     "the glyph"},
    {"character map search header wrong",
     [](std::string& f) {
       // Every subtable of the shipped font's map is of format 4; spoil each search range.
       const size_t cmap = TableOffset(f, "cmap");
       const auto u16 = [&](size_t at) {
         return static_cast<size_t>(static_cast<unsigned char>(f[at]) << 8 |
                                    static_cast<unsigned char>(f[at + 1]));
       };
       for (size_t i = 0; i < u16(cmap + 2); ++i) {
         // Subtable offsets count from the start of the map, not of the file.
         const size_t sub = cmap + (u16(cmap + 8 + 8 * i) << 16 | u16(cmap + 10 + 8 * i));
         if (u16(sub) == 4) f[sub + 8] = '\x7f';
       }
     },
     "character map"},
};

class DamagedFontFile : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(DamagedFontFile, IsRefusedWithAReasonAndTheBuiltInFontStandsIn) {
  std::string font = ShippedFont();
  ASSERT_GT(font.size(), 10000u);
  GetParam().damage(font);
  std::string error;
  EXPECT_FALSE(engine::CheckTrueType(reinterpret_cast<const unsigned char*>(font.data()),
                                     font.size(), error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

  testing_support::TempDir dir;
  const auto path = dir.path() / "Damaged.ttf";
  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // reads it.
  std::ofstream(path, std::ios::binary) << font;
  Log::SetEcho(false);
  // Emptied so that the single line expected below can only come from this load.
  Log::Clear();
  const std::shared_ptr<UiFont> loaded = UiFont::Load(path);
  Log::SetEcho(true);
  ASSERT_NE(loaded->font(), nullptr);
  EXPECT_FALSE(loaded->loadedFromFile());
  EXPECT_GT(loaded->LineWidth("Level 7", 40.0f), 0.0f);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find(path.string()), std::string::npos) << Log::Lines()[0];
}

INSTANTIATE_TEST_SUITE_P(UiFont, DamagedFontFile, ::testing::ValuesIn(kDamagedFonts),
                         test_support::CaseName());

TEST(UiFontFile, TheShippedFontPassesTheCheckAndLoads) {
  const std::string font = ShippedFont();
  std::string error;
  EXPECT_TRUE(engine::CheckTrueType(reinterpret_cast<const unsigned char*>(font.data()),
                                    font.size(), error))
      << error;
  EXPECT_TRUE(UiFont::Load(testing_support::AssetsDir() / "fonts" / "Quicksand-Bold.ttf")
                  ->loadedFromFile());
}

}  // namespace
