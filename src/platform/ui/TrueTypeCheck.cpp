/*
 * Walks a font file's bytes and refuses it at the first structure that would lead a reader out of
 * bounds. Run reads the table directory, then checks in order the metrics, the glyph locations,
 * the character map and the outlines; later steps index by counts and offsets that earlier ones
 * have proved. Glyph recurses through composite glyphs, sharing a state and a point count per
 * glyph so that each is examined once. Failures go through Fail, which stores the reason, and the
 * chain of returns stops there.
 */
#include "platform/ui/TrueTypeCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// The widest glyph box the atlas accepts, in pixels at the baked size.
constexpr double kMaxGlyphPixels = 2048.0;
// Nesting of composite glyphs, and the points one glyph may expand to.
constexpr int kMaxCompositeDepth = 8;
constexpr uint64_t kMaxGlyphPoints = 1u << 16;
// The baked size of the UI font (UiFont::kBakedSize), which scales the glyph boxes.
constexpr double kBakedPixels = 64.0;

struct Table {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool present = false;
};

// Reads big-endian numbers by file offset. The number readers test no bounds, so a caller must
// first prove the range with Fits or a checked table length.
class Reader {
 public:
  Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  bool Fits(uint64_t offset, uint64_t length) const {
    // Subtracting after the first comparison cannot wrap, while offset + length could for huge
    // values.
    return offset <= size_ && length <= size_ - offset;
  }
  uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]); }
  int16_t I16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(uint64_t at) const {
    return static_cast<uint32_t>(U16(at)) << 16 | static_cast<uint32_t>(U16(at + 2));
  }
  const unsigned char* data() const { return data_; }

 private:
  const unsigned char* data_;
  size_t size_;
};

class Checker {
 public:
  Checker(const unsigned char* data, size_t size, std::string& error)
      : in_(data, size), size_(size), error_(error) {}

  bool Run() {
    if (size_ < 12) return Fail("the file is shorter than a font header");
    const uint32_t version = in_.U32(0);
    if (version != 0x00010000u && std::memcmp(in_.data(), "true", 4) != 0)
      return Fail(std::memcmp(in_.data(), "OTTO", 4) == 0 || std::memcmp(in_.data(), "ttcf", 4) == 0
                      ? "only single TrueType fonts are read, not CFF fonts or collections"
                      : "it is not a TrueType font");
    const uint16_t tables = in_.U16(4);
    if (!in_.Fits(12, 16ull * tables)) return Fail("the table directory runs past the end");
    for (uint16_t i = 0; i < tables; ++i) {
      const uint64_t record = 12 + 16ull * i;
      const uint64_t offset = in_.U32(record + 8);
      const uint64_t length = in_.U32(record + 12);
      Table* table = Named(in_.data() + record);
      if (!table || table->present) continue;  // the rasteriser takes the first of a name
      if (!in_.Fits(offset, length))
        return Fail("the table " +
                    std::string(reinterpret_cast<const char*>(in_.data() + record), 4) +
                    " runs past the end of the file");
      *table = {offset, length, true};
    }
    // The least lengths cover the fixed fields read below, such as hhea's metric count at bytes 34
    // and 35. A least of 0 means the needed length depends on the glyphs and is tested later.
    const struct {
      const Table& table;
      const char* name;
      uint64_t least;
    } required[] = {{cmap_, "cmap", 4}, {head_, "head", 54}, {hhea_, "hhea", 36},
                    {hmtx_, "hmtx", 0}, {maxp_, "maxp", 6},  {loca_, "loca", 0},
                    {glyf_, "glyf", 0}};
    for (const auto& need : required) {
      if (!need.table.present) return Fail(std::string("the table ") + need.name + " is missing");
      if (need.table.length < need.least)
        return Fail(std::string("the table ") + need.name + " is too short");
    }
    glyphs_ = in_.U16(maxp_.offset + 4);
    if (glyphs_ == 0) return Fail("the font has no glyphs");
    const uint16_t unitsPerEm = in_.U16(head_.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail("units per em outside 16 to 16384");
    const int ascent = in_.I16(hhea_.offset + 4);
    const int descent = in_.I16(hhea_.offset + 6);
    if (ascent - descent <= 0) return Fail("the ascent is not above the descent");
    // An ascent of 1500 and a descent of -500 give 64 / 2000 = 0.032 pixels per unit, so a glyph
    // box may span 2048 / 0.032 = 64000 units.
    scale_ = kBakedPixels / (ascent - descent);
    return Metrics() && Locations() && CharacterMap() && Glyphs();
  }

 private:
  Table* Named(const unsigned char* tag) {
    const struct {
      const char* name;
      Table* table;
    } known[] = {{"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_}, {"hmtx", &hmtx_},
                 {"maxp", &maxp_}, {"loca", &loca_}, {"glyf", &glyf_}};
    for (const auto& k : known)
      if (std::memcmp(tag, k.name, 4) == 0) return k.table;
    return nullptr;
  }

  // Returns false in every case, so a check can report and end in a single return.
  bool Fail(const std::string& reason) {
    error_ = reason;
    return false;
  }

  bool Metrics() {
    const uint16_t metrics = in_.U16(hhea_.offset + 34);
    if (metrics == 0 || metrics > glyphs_) return Fail("the count of horizontal metrics is wrong");
    // Full entries take 4 bytes and the glyphs after them 2 each: 98 entries for 100 glyphs need
    // 392 + 4 = 396 bytes. The test above keeps the subtraction from going negative.
    if (hmtx_.length < 4ull * metrics + 2ull * (glyphs_ - metrics))
      return Fail("the table hmtx is too short for its glyphs");
    return true;
  }

  bool Locations() {
    const int16_t format = in_.I16(head_.offset + 50);
    if (format != 0 && format != 1) return Fail("unknown glyph location format");
    const uint64_t width = format == 0 ? 2 : 4;
    if (loca_.length < width * (glyphs_ + 1ull)) return Fail("the table loca is too short");
    // One entry more than there are glyphs, so that a glyph's length is the next start minus its
    // own, the last glyph included.
    starts_.resize(glyphs_ + 1u);
    for (uint32_t i = 0; i <= glyphs_; ++i) {
      const uint64_t at = loca_.offset + width * i;
      // The short format stores half the offset.
      starts_[i] = format == 0 ? 2ull * in_.U16(at) : in_.U32(at);
      if (starts_[i] > glyf_.length)
        return Fail("the glyph " + std::to_string(i) + " lies outside glyf");
      // Starts that never decrease keep the length subtraction in Glyph from wrapping; equal
      // starts mean an empty glyph.
      if (i > 0 && starts_[i] < starts_[i - 1])
        return Fail("the glyph locations go backwards at glyph " + std::to_string(i));
    }
    return true;
  }

  // Every subtable the rasteriser may pick: Unicode ones and Microsoft's BMP and full sets.
  bool CharacterMap() {
    const uint64_t base = cmap_.offset;
    const uint16_t records = in_.U16(base + 2);
    if (cmap_.length < 4 + 8ull * records) return Fail("the table cmap is too short");
    bool any = false;
    for (uint16_t i = 0; i < records; ++i) {
      const uint64_t record = base + 4 + 8ull * i;
      const uint16_t platform = in_.U16(record);
      const uint16_t encoding = in_.U16(record + 2);
      if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) continue;
      any = true;
      if (!Subtable(in_.U32(record + 4))) return false;
    }
    return any || Fail("the character map has no Unicode subtable");
  }

  bool Subtable(uint64_t offset) {
    const auto fail = [&](const char* what) {
      return Fail(std::string("a character map subtable ") + what);
    };
    if (offset + 4 > cmap_.length) return fail("lies outside cmap");
    const uint64_t at = cmap_.offset + offset;
    const uint64_t room = cmap_.length - offset;
    const uint16_t format = in_.U16(at);
    if (format == 12 || format == 13) {
      if (room < 16) return fail("is cut short");
      const uint64_t length = in_.U32(at + 4);
      const uint64_t groups = in_.U32(at + 12);
      if (length > room || length < 16 + 12 * groups) return fail("is cut short");
      return true;
    }
    const uint64_t length = in_.U16(at + 2);
    if (length > room) return fail("runs past cmap");
    if (format == 0) return length >= 262 || fail("is cut short");
    if (format == 6) {
      if (length < 10) return fail("is cut short");
      return length >= 10 + 2ull * in_.U16(at + 8) || fail("is cut short");
    }
    if (format != 4) return fail("has a format the UI cannot read");
    if (length < 14) return fail("is cut short");
    const uint32_t segments = in_.U16(at + 6) / 2u;
    // Sixteen bytes of fixed fields and four arrays of 2 bytes per segment.
    if (segments == 0 || length < 16 + 8ull * segments) return fail("is cut short");
    // The lookup is a binary search driven by these three numbers, so they must be the ones the
    // segment count implies.
    uint32_t power = 1, log = 0;
    while (power * 2 <= segments) {
      power *= 2;
      ++log;
    }
    // For 39 segments power ends at 32 and log at 5, so the fields must be 64, 5 and 78 - 64 = 14.
    if (in_.U16(at + 8) != 2 * power || in_.U16(at + 10) != log ||
        in_.U16(at + 12) != 2 * segments - 2 * power)
      return fail("has a wrong search header");
    for (uint32_t s = 0; s < segments; ++s) {
      const uint64_t end = in_.U16(at + 14 + 2ull * s);
      const uint64_t start = in_.U16(at + 16 + 2ull * segments + 2ull * s);
      const uint64_t rangeAt = 16 + 6ull * segments + 2ull * s;
      const uint64_t range = in_.U16(at + rangeAt);
      // A zero range means the glyph is computed from the delta, without a lookup.
      if (range == 0 || start > end) continue;
      // The range counts from its own position. With 4 segments the first entry sits at 40; a
      // range of 10 for characters 65 to 70 reads up to 40 + 10 + 10 + 2 = 62.
      if (rangeAt + range + 2 * (end - start) + 2 > length) return fail("points past its end");
    }
    return true;
  }

  bool Glyphs() {
    points_.assign(glyphs_, 0);
    state_.assign(glyphs_, 0);
    for (uint32_t g = 0; g < glyphs_; ++g)
      if (!Glyph(g, 0)) return false;
    return true;
  }

  bool GlyphFail(uint32_t glyph, const char* what) {
    return Fail("the glyph " + std::to_string(glyph) + " " + what);
  }

  // Checks one glyph (and, for a composite, its parts); records how many points it draws.
  bool Glyph(uint32_t g, int depth) {
    if (state_[g] == 2) return true;
    if (state_[g] == 1) return GlyphFail(g, "contains itself");
    if (depth > kMaxCompositeDepth) return GlyphFail(g, "is nested too deeply");
    // Marked before its parts are visited, so a composite that reaches itself meets state 1
    // instead of recursing without end.
    state_[g] = 1;
    const uint64_t length = starts_[g + 1] - starts_[g];
    const uint64_t at = glyf_.offset + starts_[g];
    // A glyph with nothing to draw, such as a space; its point count stays 0.
    if (length == 0) {
      state_[g] = 2;
      return true;
    }
    if (length < 10) return GlyphFail(g, "is cut short");
    const int contours = in_.I16(at);
    const double width = static_cast<double>(in_.I16(at + 6)) - in_.I16(at + 2);
    const double height = static_cast<double>(in_.I16(at + 8)) - in_.I16(at + 4);
    if (width < 0 || height < 0) return GlyphFail(g, "has an inverted box");
    if (width * scale_ > kMaxGlyphPixels || height * scale_ > kMaxGlyphPixels)
      return GlyphFail(g, "is far too large");
    // A negative contour count marks a composite.
    const bool ok =
        contours >= 0 ? Simple(g, at, length, contours) : Composite(g, at, length, depth);
    if (ok) state_[g] = 2;
    return ok;
  }

  bool Simple(uint32_t g, uint64_t at, uint64_t length, int contours) {
    if (contours == 0) return true;
    // p counts from the glyph's start: past the header and the 2-byte end index of each contour.
    uint64_t p = 10 + 2ull * contours;
    if (p + 2 > length) return GlyphFail(g, "is cut short");
    int previous = -1;
    for (int c = 0; c < contours; ++c) {
      const int end = in_.U16(at + 10 + 2ull * c);
      // Strictly rising ends make the last one the highest point index: ends 3 and 7 mean 8
      // points.
      if (end <= previous) return GlyphFail(g, "has contours out of order");
      previous = end;
    }
    const uint64_t count = static_cast<uint64_t>(previous) + 1;
    // This may jump past the end; the loop below catches that, as there is at least one point to
    // read.
    p += 2 + in_.U16(at + p);  // the instructions
    uint64_t xBytes = 0, yBytes = 0;
    for (uint64_t read = 0; read < count;) {
      if (p >= length) return GlyphFail(g, "is cut short");
      const uint8_t flags = in_.data()[at + p++];
      // A flag byte stands for one point, plus as many more as the next byte says when the bit of
      // value 8 is set.
      uint64_t repeat = 1;
      if (flags & 8) {
        if (p >= length) return GlyphFail(g, "is cut short");
        repeat += in_.data()[at + p++];
      }
      if (read + repeat > count) return GlyphFail(g, "repeats flags past its points");
      read += repeat;
      // A coordinate takes 1 byte, none when it repeats the previous one, or 2. Flags with 2 set
      // and 4 and 32 clear, used for 3 points, add 3 x bytes and 6 y bytes.
      xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
      yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
    }
    if (p + xBytes + yBytes > length) return GlyphFail(g, "is cut short");
    // Two extra points per contour are counted on top: 8 points in 2 contours count as 12.
    points_[g] = count + 2ull * contours;
    return true;
  }

  bool Composite(uint32_t g, uint64_t at, uint64_t length, int depth) {
    uint64_t p = 10;
    uint64_t total = 0;
    for (bool more = true; more;) {
      if (p + 4 > length) return GlyphFail(g, "is cut short");
      const uint16_t flags = in_.U16(at + p);
      const uint16_t part = in_.U16(at + p + 2);
      p += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 8)
        p += 2;
      else if (flags & 0x40)
        p += 4;
      else if (flags & 0x80)
        p += 8;
      if (p > length) return GlyphFail(g, "is cut short");
      if (!(flags & 2)) return GlyphFail(g, "places a part by matching points");
      if (part >= glyphs_) return GlyphFail(g, "uses a glyph the font does not have");
      // Must come before the sum, because it fills points_[part].
      if (!Glyph(part, depth + 1)) return false;
      total += points_[part];
      // Tested after each part, since composites that each use the previous one twice double the
      // count at every level.
      if (total > kMaxGlyphPoints) return GlyphFail(g, "has too many points");
      more = flags & 0x20;
    }
    points_[g] = total;
    return true;
  }

  Reader in_;
  size_t size_;
  std::string& error_;
  Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_;
  uint32_t glyphs_ = 0;
  double scale_ = 1.0;
  std::vector<uint64_t> starts_;
  std::vector<uint64_t> points_;
  std::vector<uint8_t> state_;  // 0 unchecked, 1 being checked, 2 checked
};

}  // namespace

// On success error is left as it was, since only Fail writes it.
bool CheckTrueType(const unsigned char* data, size_t size, std::string& error) {
  return Checker(data, size, error).Run();
}

}  // namespace engine
