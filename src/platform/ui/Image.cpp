/*
 * Builds an image's drawing in stages: fit the rectangle, outline the sprite's shape in local
 * units, cut the outline to the filled part, then turn it into mesh vertices. A picture goes out
 * as a textured fan. A plain shape is converted to pixels first and takes its smooth edges from
 * Dear ImGui while it is convex, or from the star path after a radial cut. The fitted rectangle is
 * reported as the effect bounds even when nothing is drawn.
 */
#include "platform/ui/Image.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiTexture.h"

namespace engine {
namespace {

Polygon ShapeOutline(const Sprite& sprite, const Rect& r, float pixelsPerUnit) {
  const float pixelRadius =
      std::max(std::fabs(r.width), std::fabs(r.height)) * 0.5f * pixelsPerUnit;
  switch (sprite.kind) {
    case Sprite::Kind::Circle:
      // Detail follows the size on screen: a circle 100 pixels across gives 50 * 0.75 = 37, while
      // tiny and huge ones stop at 16 and 128.
      return EllipsePolygon(r, std::clamp(static_cast<int>(pixelRadius * 0.75f), 16, 128));
    case Sprite::Kind::RoundedRect: {
      const float cornerPixels = sprite.cornerRadius * pixelsPerUnit;
      return RoundedRectPolygon(r, sprite.cornerRadius,
                                std::clamp(static_cast<int>(cornerPixels / 3.0f), 2, 16));
    }
    case Sprite::Kind::None:
    case Sprite::Kind::File:
      break;
  }
  return RectPolygon(r);
}

// The filled part of `outline` and whether it is still convex (smooth edges are drawn then).
Polygon ApplyFill(const Image& image, const Polygon& outline, const Rect& r, bool& convex) {
  convex = true;
  if (image.imageType != ImageType::Filled) return outline;
  const float amount = Mathf::Clamp01(image.fillAmount);
  if (amount <= 0.0f) return {};
  if (amount >= 1.0f) return outline;
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      // Right and Top negate both the normal and the limit to keep the far side. With x from 0 to
      // 200 and amount 0.25, Right keeps -x <= -150, so x from 150 to 200.
      return image.fillOrigin == FillOrigin::Right
                 ? ClipHalfPlane(outline, {-1, 0}, -(r.xMax() - amount * r.width))
                 : ClipHalfPlane(outline, {1, 0}, r.xMin() + amount * r.width);
    case FillMethod::Vertical:
      return image.fillOrigin == FillOrigin::Top
                 ? ClipHalfPlane(outline, {0, -1}, -(r.yMax() - amount * r.height))
                 : ClipHalfPlane(outline, {0, 1}, r.yMin() + amount * r.height);
    case FillMethod::Radial360: {
      // A sweep of more than half a turn leaves a notch, so partial radial fills skip the convex
      // path.
      convex = false;
      static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      // The clamp keeps an authored origin inside the table. Angles run counter-clockwise from the
      // right, so a clockwise quarter from the bottom sweeps from -90 to -180 degrees, towards the
      // left.
      const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
      const float sweep = 360.0f * amount * (image.fillClockwise ? -1.0f : 1.0f);
      return RadialCut(outline, r, start, sweep);
    }
  }
  return outline;
}

}  // namespace

Rect Image::DrawRect(UiTextureCache* textures) const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  // Empty or negative rectangles are returned as they are, which also keeps the divisions below
  // away from zero.
  if (!preserveAspect || r.width <= 0.0f || r.height <= 0.0f) return r;
  float aspect = 0.0f;  // width / height of what is drawn
  if (sprite.kind == Sprite::Kind::Circle) aspect = 1.0f;
  if (sprite.kind == Sprite::Kind::File && textures)
    if (const UiTexture* picture = textures->Get(sprite.file); picture && picture->height > 0)
      aspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
  if (aspect <= 0.0f) return r;
  Vector2 size = r.size();
  // Only the side that is too long shrinks. A circle in 200 by 100 has 2 > 1, so the width becomes
  // 100; with a centred pivot the drawing then starts 50 further right.
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  // The pivot keeps its place in the drawing, as it does in the rectangle.
  const Vector2 pivot = rt->pivot;
  return {r.x + (r.width - size.x) * pivot.x, r.y + (r.height - size.y) * pivot.y, size.x, size.y};
}

UiMeshInfo Image::Populate(UiMesh& mesh, const UiBuildContext& context) const {
  UiMeshInfo info;
  const Rect r = DrawRect(&context.textures);
  info.effectBounds = r;
  if (r.width == 0.0f || r.height == 0.0f || !context.space.Invertible()) return info;

  // When the cache gives no picture, the file sprite falls through and is drawn as a plain
  // rectangle in the image's colour.
  const UiTexture* picture =
      sprite.kind == Sprite::Kind::File ? context.textures.Get(sprite.file) : nullptr;
  bool convex = true;
  const Polygon filled =
      ApplyFill(*this, ShapeOutline(sprite, r, context.space.PixelsPerUnit()), r, convex);
  if (filled.size() < 3) return info;

  if (picture) {
    mesh.texture = picture;
    AppendFan(filled, r, color, context.space, mesh);
    return info;
  }
  // Plain shapes sample the font texture, whose atlas has a white pixel, so the vertex colour
  // alone shows.
  mesh.texture = &context.font.texture();
  Polygon pixels;
  pixels.reserve(filled.size());
  for (Vector2 p : filled) pixels.push_back(context.space.ToPixel(p));
  // Points that nearly coincide in pixels are merged, and this can leave too few for a polygon,
  // hence the second size check.
  RemoveRepeatedPoints(pixels, 1e-3f);
  if (pixels.size() < 3) return info;
  if (!convex) {
    const ImVec2 white = context.font.atlas()->TexUvWhitePixel;
    AppendSmoothStar(pixels, {white.x, white.y}, color, context.space, mesh);
    return info;
  }
  // Smooth edges from Dear ImGui, drawn in pixels with y pointing down.
  ImDrawList& list = context.scratch;
  std::vector<ImVec2> points;
  points.reserve(pixels.size());
  for (Vector2 p : pixels) points.push_back({p.x, -p.y});
  // A mirrored element turns the outline around; Dear ImGui needs it clockwise on screen.
  float area = 0.0f;
  // Shoelace sum, of which only the sign matters. With y pointing down, a positive sum means
  // clockwise on screen.
  for (size_t i = 0; i < points.size(); ++i) {
    const ImVec2 a = points[i], b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0.0f) std::reverse(points.begin(), points.end());
  // Filled in white so that the multiplication below yields the image's colour and keeps the faded
  // alpha of the smooth edges.
  list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), IM_COL32_WHITE);
  const size_t first = mesh.vertices.size();
  AppendDrawList(list, mesh, context.space, [](Vector2 p) { return Vector2{p.x, -p.y}; });
  for (size_t i = first; i < mesh.vertices.size(); ++i)
    mesh.vertices[i].color = Modulate(mesh.vertices[i].color, color);
  return info;
}

}  // namespace engine
