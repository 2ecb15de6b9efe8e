#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTexture.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The UI's typeface, rasterised once into a Dear ImGui font atlas and shared by every UI system
// of the process. Sizes are in the caller's units: glyphs scale from the baked size.
class UiFont {
 public:
  static constexpr float kBakedSize = 64.0f;

  // The font of the TTF file at `path`, loaded once. A missing or broken file is logged and
  // Dear ImGui's built-in font stands in, so text still lays out.
  static std::shared_ptr<UiFont> Load(const std::filesystem::path& path);
  // Rasterises font bytes that have passed CheckTrueType (empty: the built-in font), without the
  // cache; `name` is for the log.
  static std::shared_ptr<UiFont> FromBytes(std::vector<unsigned char> bytes,
                                           const std::string& name);
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  ImFontAtlas* atlas() const { return atlas_.get(); }
  ImFont* font() const { return font_; }
  const UiTexture& texture() const { return texture_; }
  // False when the built-in font stands in.
  bool loadedFromFile() const { return fromFile_; }

  // Width of one line of text at `size`.
  float LineWidth(std::string_view line, float size) const;
  // Splits `text` at its line breaks and, when `wrapWidth` > 0, between words so that no line
  // is wider than it (a single word wider than the line stays whole). Trailing spaces of each
  // line are dropped.
  void BreakLines(std::string_view text, float size, float wrapWidth,
                  std::vector<std::string_view>& lines) const;

 private:
  UiFont() = default;

  std::unique_ptr<ImFontAtlas> atlas_;
  ImFont* font_ = nullptr;
  std::vector<unsigned char> fileData_;  // the TTF bytes, which the atlas reads from
  UiTexture texture_;
  bool fromFile_ = false;
};

}  // namespace engine
