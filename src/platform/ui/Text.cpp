/*
 * Turns a string into textured glyph triangles placed inside an element's rectangle. The best-fit
 * search and the drawing both measure through LayOut, so a size is judged by the same rules it is
 * drawn by. Populate picks the size, places the lines in the context's scratch draw list in
 * pixels, then converts that list into mesh vertices. It converts everything in the scratch list,
 * so the list must hold no earlier drawing.
 */
#include "platform/ui/Text.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiGeometry.h"

namespace engine {
namespace {

// The lines are views into the text that was laid out, so that string must outlive the layout.
struct Layout {
  std::vector<std::string_view> lines;
  float lineHeight = 0.0f;
  float height = 0.0f;
  float width = 0.0f;
};

Layout LayOut(const UiFont& font, std::string_view text, float size, float wrapWidth,
              float lineSpacing) {
  Layout layout;
  font.BreakLines(text, size, wrapWidth, layout.lines);
  layout.lineHeight = size * lineSpacing;
  // The last line counts its size without spacing: three lines at size 20 and spacing 1.5 give 30
  // * 2 + 20 = 80.
  layout.height = layout.lines.empty()
                      ? 0.0f
                      : layout.lineHeight * static_cast<float>(layout.lines.size() - 1) + size;
  for (std::string_view line : layout.lines)
    layout.width = std::max(layout.width, font.LineWidth(line, size));
  return layout;
}

}  // namespace

float Text::EffectiveFontSize(const UiFont& font) const {
  if (!resizeTextForBestFit) return static_cast<float>(std::max(fontSize, 0));
  RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  int lo = std::max(resizeTextMinSize, 1);
  int hi = std::max(resizeTextMaxSize, lo);
  auto fits = [&](int size) {
    const Layout layout =
        LayOut(font, text, static_cast<float>(size), wrap ? r.width : 0.0f, lineSpacing);
    return layout.height <= r.height + 1e-3f && layout.width <= r.width + 1e-3f;
  };
  // From here on lo is a size that fits, which the search relies on.
  if (!fits(lo)) return static_cast<float>(lo);
  while (lo < hi) {  // the largest size that fits
    // Rounding up guarantees progress: with lo 10 and hi 11, rounding down would test 10 forever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return static_cast<float>(lo);
}

UiMeshInfo Text::Populate(UiMesh& mesh, const UiBuildContext& context) const {
  UiMeshInfo info;
  RectTransform* rt = rectTransform();
  if (!rt || text.empty() || !context.space.Invertible()) return info;
  const Rect r = rt->rect();
  const float size = EffectiveFontSize(context.font);
  info.fontSize = size;
  if (size <= 0.0f) return info;

  const Layout layout = LayOut(context.font, text, size, wrap ? r.width : 0.0f, lineSpacing);
  const float hf = HorizontalFactor(alignment);
  const float vf = VerticalFactor(alignment);
  // A factor of 1 puts the first line at the top edge and 0 rests the block on the bottom edge; 80
  // units of text in 100 at 0.5 leave 10 on either side.
  const float top = r.yMin() + layout.height + (r.height - layout.height) * vf;

  // Glyphs are laid out at their size in pixels, y down, then mapped back into local units,
  // so they land on whole pixels as Dear ImGui places them.
  const float s = context.space.PixelsPerUnit();
  ImDrawList& list = context.scratch;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string_view line = layout.lines[i];
    if (line.empty()) continue;
    const float width = context.font.LineWidth(line, size);
    const float x = r.xMin() + (r.width - width) * hf;
    const float y = top - layout.lineHeight * static_cast<float>(i);
    list.AddText(context.font.font(), size * s, {x * s, -y * s}, IM_COL32_WHITE, line.data(),
                 line.data() + line.size());
  }
  mesh.texture = &context.font.texture();
  const size_t first = mesh.vertices.size();
  const UiSpace& space = context.space;
  AppendDrawList(list, mesh, space, [&space, s](Vector2 p) {
    return space.ToPixel({p.x / s, -p.y / s});
  });
  for (size_t i = first; i < mesh.vertices.size(); ++i)
    mesh.vertices[i].color = Modulate(mesh.vertices[i].color, color);
  info.effectBounds = mesh.LocalBounds();
  return info;
}

}  // namespace engine
