/*
 * Rasterises a typeface into an atlas of its own, and measures and breaks text with it. Load looks
 * in a process-wide cache and otherwise checks the file's bytes and hands them to FromBytes, which
 * bakes the glyphs, copies the pixels into texture_ and points the atlas at that copy. Both a file
 * that fails the check and a font that cannot be built end in the built-in font, so layout still
 * has a font.
 */
#include "platform/ui/UiFont.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/ui/TrueTypeCheck.h"

namespace engine {
namespace {

// Latin with its supplement, and general punctuation (dashes, quotes, the ellipsis).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0};

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out,
              std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The rasteriser reads the file without any bounds checks, so it is checked whole first.
  std::string why;
  if (CheckTrueType(out.data(), out.size(), why)) return true;
  error = "is not a usable TrueType font (" + why + ")";
  return false;
}

// Dear ImGui's own font, in an atlas of its own.
ImFont* AddBuiltInFont(ImFontAtlas& atlas) {
  ImFontConfig config;
  config.SizePixels = 13.0f;
  return atlas.AddFontDefault(&config);
}

}  // namespace

// Defined here, where ImFontAtlas is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
UiFont::~UiFont() = default;

std::shared_ptr<UiFont> UiFont::Load(const std::filesystem::path& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<UiFont>> cache;
  // Held for the whole load, so two threads asking for one path do not both rasterise it.
  std::lock_guard<std::mutex> lock(mutex);
  const std::string key = path.string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::vector<unsigned char> bytes;
  std::string error;
  if (path.empty() || !ReadFile(path, bytes, error)) {
    Log::Write("UI font " + (path.empty() ? std::string("(none given)") : key) + " " +
               (error.empty() ? "was not given" : error) + "; using the built-in font.");
    // A rejected file has left its bytes here, and FromBytes takes only empty bytes to mean the
    // built-in font.
    bytes.clear();
  }
  auto font = FromBytes(std::move(bytes), key);
  // The built-in font is cached under the path too, so a file that failed is not tried again in
  // this process.
  cache[key] = font;
  return font;
}

std::shared_ptr<UiFont> UiFont::FromBytes(std::vector<unsigned char> bytes,
                                          const std::string& name) {
  auto font = std::shared_ptr<UiFont>(new UiFont());
  font->atlas_ = std::make_unique<ImFontAtlas>();
  font->fileData_ = std::move(bytes);
  if (!font->fileData_.empty()) {
    ImFontConfig config;
    // fileData_ owns the bytes; otherwise the atlas would free memory that belongs to the vector.
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = 1;
    config.OversampleV = 1;
    font->font_ = font->atlas_->AddFontFromMemoryTTF(font->fileData_.data(),
                                                     static_cast<int>(font->fileData_.size()),
                                                     kBakedSize, &config, kGlyphRanges);
    font->fromFile_ = font->font_ != nullptr;
  }
  if (!font->font_) font->font_ = AddBuiltInFont(*font->atlas_);
  if (!font->atlas_->Build()) {
    Log::Write("UI font " + name + " could not be rasterised; using the built-in font.");
    font->atlas_ = std::make_unique<ImFontAtlas>();
    font->fileData_.clear();
    font->fromFile_ = false;
    font->font_ = AddBuiltInFont(*font->atlas_);
    font->atlas_->Build();
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  font->atlas_->GetTexDataAsRGBA32(&pixels, &w, &h);
  font->texture_.width = w;
  font->texture_.height = h;
  // Four bytes per pixel, copied before ClearTexData frees the atlas's own.
  font->texture_.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  font->atlas_->ClearTexData();
  // The ID is the address of a member, valid only as long as this UiFont lives.
  font->atlas_->SetTexID(const_cast<UiTexture*>(&font->texture_));
  return font;
}

float UiFont::LineWidth(std::string_view line, float size) const {
  return font_->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
}

void UiFont::BreakLines(std::string_view text, float size, float wrapWidth,
                        std::vector<std::string_view>& lines) const {
  lines.clear();
  // Size 16 with a font baked at 64 gives 0.25.
  const float scale = size / font_->FontSize;
  auto trimmed = [](const char* begin, const char* end) {
    while (end > begin && (end[-1] == ' ' || end[-1] == '\r' || end[-1] == '\t')) --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
  };
  const char* cursor = text.data();
  const char* const end = text.data() + text.size();
  // A line break at the very end of the text still adds one empty line after it.
  while (true) {
    const char* paragraphEnd =
        static_cast<const char*>(std::memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
    if (!paragraphEnd) paragraphEnd = end;
    if (wrapWidth <= 0.0f || cursor == paragraphEnd) {
      lines.push_back(trimmed(cursor, paragraphEnd));
    } else {
      const char* s = cursor;
      while (s < paragraphEnd) {
        const char* cut = font_->CalcWordWrapPositionA(scale, s, paragraphEnd, wrapWidth);
        if (cut <= s) {  // not even one character fits: take one anyway
          unsigned int c = 0;
          cut = s + ImTextCharFromUtf8(&c, s, paragraphEnd);
        }
        lines.push_back(trimmed(s, cut));
        // Spaces at the wrap are dropped, so the next line starts at its word; those that open a
        // paragraph stay.
        s = cut;
        while (s < paragraphEnd && *s == ' ') ++s;
      }
    }
    if (paragraphEnd == end) break;
    cursor = paragraphEnd + 1;
  }
}

}  // namespace engine
