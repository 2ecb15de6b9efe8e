/*
 * Builds outlines as point lists, cuts them, and turns them into triangles. The shape builders,
 * ClipHalfPlane and RadialCut work on plain coordinates with y up; AppendFan takes local units and
 * converts to pixels, while AppendSmoothStar takes pixels and converts back. Dear ImGui drawing
 * comes in through a scratch list that ResetScratch prepares and AppendDrawList copies. The three
 * Append functions add to the mesh and offset their indices by the vertices already there, so
 * several shapes can share one.
 */
#include "platform/ui/UiGeometry.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float Dot(Vector2 a, Vector2 b) {
  return a.x * b.x + a.y * b.y;
}

// Counter-clockwise points reversed into the clockwise order every builder returns.
Polygon Clockwise(Polygon points) {
  std::reverse(points.begin(), points.end());
  return points;
}

}  // namespace

Polygon RectPolygon(const Rect& r) {
  return {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
}

Polygon RoundedRectPolygon(const Rect& r, float radius, int segments) {
  // No more than half the shorter side, so neighbouring corners cannot overlap: 24 on a 100 by 40
  // rectangle becomes 20.
  radius = std::clamp(radius, 0.0f, std::min(std::fabs(r.width), std::fabs(r.height)) * 0.5f);
  if (radius <= 0.0f || segments < 1) return RectPolygon(r);
  Polygon ccw;
  const Vector2 centres[4] = {{r.xMax() - radius, r.yMin() + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMin() + radius}};
  // Quarter arcs run counter-clockwise from the bottom right corner, each with both its ends, so 8
  // segments give 4 * 9 = 36 points.
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -90.0f + 90.0f * static_cast<float>(corner);
    for (int i = 0; i <= segments; ++i) {
      const float a =
          (start + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * kDegrees;
      ccw.push_back(centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return Clockwise(std::move(ccw));
}

Polygon EllipsePolygon(const Rect& r, int segments) {
  segments = std::max(segments, 3);
  const Vector2 c = r.center();
  const Vector2 radii = r.size() * 0.5f;
  Polygon ccw;
  for (int i = 0; i < segments; ++i) {
    const float a =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    ccw.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
  }
  return Clockwise(std::move(ccw));
}

// Keeps the part where the dot product with normal is at most limit, in the same point order.
Polygon ClipHalfPlane(const Polygon& polygon, Vector2 normal, float limit) {
  Polygon out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[(i + 1) % n];
    const float da = Dot(a, normal) - limit;
    const float db = Dot(b, normal) - limit;
    if (da <= 0.0f) out.push_back(a);
    // A point exactly on the line was already kept, so only edges that truly cross add one.
    // Distances -1 and 3 cut at -1 / (-1 - 3) = 0.25 of the edge.
    if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
      out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

namespace {

// Where the ray from the origin at `radians` leaves a convex polygon around the origin.
Vector2 RayExit(const Polygon& convex, float radians) {
  const Vector2 d{std::cos(radians), std::sin(radians)};
  float best = 0.0f;
  const size_t n = convex.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = convex[i];
    const Vector2 e = convex[(i + 1) % n] - a;
    const float denom = d.x * e.y - d.y * e.x;
    if (std::fabs(denom) < 1e-12f) continue;
    // Solves d * t = a + e * u: t is the distance along the ray and u the place on the edge. The
    // slack on u keeps a ray through a corner from slipping between two edges.
    const float t = (a.x * e.y - a.y * e.x) / denom;
    const float u = (a.x * d.y - a.y * d.x) / denom;
    if (t > best && u >= -1e-6f && u <= 1.0f + 1e-6f) best = t;
  }
  return d * best;
}

}  // namespace

// Returns the centre, the point where the start ray leaves the shape, the corners swept over and
// the point where the end ray leaves. Positive sweeps turn counter-clockwise, and the shape must
// surround the rectangle's centre.
Polygon RadialCut(const Polygon& convex, const Rect& r, float startDegrees, float sweepDegrees) {
  const Vector2 c = r.center();
  const Vector2 half = r.size() * 0.5f;
  const float sweep = std::clamp(sweepDegrees, -360.0f, 360.0f);
  if (half.x <= 0.0f || half.y <= 0.0f || std::fabs(sweep) < 1e-4f || convex.size() < 3) return {};
  // Work in the normalised square, where the cut lines through the corners are at 45 degrees.
  Polygon square;
  // On a 200 by 100 rectangle the corner (100, 50) from the centre becomes (1, 1), at 45 degrees.
  for (Vector2 p : convex) square.push_back({(p.x - c.x) / half.x, (p.y - c.y) / half.y});

  const float direction = sweep < 0.0f ? -1.0f : 1.0f;
  struct Corner {
    float along;  // degrees from the start, in the sweep's direction
    Vector2 point;
  };
  std::vector<Corner> inside;
  for (Vector2 p : square) {
    const float degrees = std::atan2(p.y, p.x) / kDegrees;
    float along = std::fmod((degrees - startDegrees) * direction, 360.0f);
    // Sweeping clockwise from 90, a corner at 45 lies 45 along, and one at 135 gives -45, which
    // becomes 315.
    if (along < 0.0f) along += 360.0f;
    // Corners on either cut ray are left out because RayExit supplies those points.
    if (along > 1e-4f && along < std::fabs(sweep) - 1e-4f) inside.push_back({along, p});
  }
  std::sort(inside.begin(), inside.end(),
            [](const Corner& a, const Corner& b) { return a.along < b.along; });

  Polygon out{{0.0f, 0.0f}, RayExit(square, startDegrees * kDegrees)};
  for (const Corner& corner : inside) out.push_back(corner.point);
  out.push_back(RayExit(square, (startDegrees + sweep) * kDegrees));
  for (Vector2& p : out) p = {c.x + p.x * half.x, c.y + p.y * half.y};
  return out;
}

void RemoveRepeatedPoints(Polygon& polygon, float epsilon) {
  auto same = [epsilon](Vector2 a, Vector2 b) {
    return std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon;
  };
  Polygon out;
  out.reserve(polygon.size());
  for (Vector2 p : polygon)
    if (out.empty() || !same(out.back(), p)) out.push_back(p);
  while (out.size() > 1 && same(out.back(), out.front())) out.pop_back();
  polygon = std::move(out);
}

// Draws the polygon as a fan from point 0 with a rim about one pixel wide fading to clear, so
// point 0 must see all the others.
void AppendSmoothStar(const Polygon& pixels, Vector2 uv, const Color& color, const UiSpace& space,
                      UiMesh& mesh) {
  const size_t n = pixels.size();
  if (n < 3) return;
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = pixels[i], b = pixels[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const float outward = area > 0.0f ? 1.0f : -1.0f;  // counter-clockwise: normals to the right
  std::vector<Vector2> edgeNormals(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 d = pixels[(i + 1) % n] - pixels[i];
    const float length = d.magnitude();
    d = length > 0.0f ? d / length : Vector2{};
    edgeNormals[i] = Vector2{d.y, -d.x} * outward;
  }
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  Color clear = color;
  clear.a = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    // The mitred normal, its length capped as Dear ImGui caps it; none at the centre.
    Vector2 normal = (edgeNormals[i] + edgeNormals[(i + n - 1) % n]) * 0.5f;
    const float d2 = normal.x * normal.x + normal.y * normal.y;
    // At a right angle the average of (1, 0) and (0, 1) has squared length 0.5; dividing by it
    // gives (1, 1), which moves both edges by the full offset. The cap limits the spike at sharp
    // corners.
    if (d2 > 1e-6f) normal = normal * std::min(1.0f / d2, 100.0f);
    if (i == 0) normal = {};
    for (const auto& [offset, c] : {std::pair{-0.5f, color}, std::pair{0.5f, clear}}) {
      UiVertex v;
      v.position = pixels[i] + normal * offset;
      v.local = space.ToLocal(v.position);
      v.uv = uv;
      v.color = c;
      mesh.vertices.push_back(v);
    }
  }
  // Vertices come in pairs, the solid one first and the clear one right after.
  const auto inner = [base](size_t i) { return base + static_cast<uint32_t>(2 * i); };
  for (size_t i = 1; i + 1 < n; ++i)
    for (uint32_t index : {inner(0), inner(i), inner(i + 1)}) mesh.indices.push_back(index);
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    for (uint32_t index : {inner(i), inner(j), inner(j) + 1, inner(i), inner(j) + 1, inner(i) + 1})
      mesh.indices.push_back(index);
  }
}

void ResetScratch(ImDrawList& list, void* texture) {
  list._ResetForNewFrame();
  // A clip rectangle this wide keeps the list from culling text by its position.
  list.PushClipRect({-1e9f, -1e9f}, {1e9f, 1e9f});
  list.PushTextureID(texture);
}

void AppendDrawList(const ImDrawList& list, UiMesh& mesh, const UiSpace& space,
                    const std::function<Vector2(Vector2)>& toPixel) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (const ImDrawVert& v : list.VtxBuffer) {
    UiVertex out;
    out.position = toPixel({v.pos.x, v.pos.y});
    out.local = space.ToLocal(out.position);
    out.uv = {v.uv.x, v.uv.y};
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
    out.color = {c.x, c.y, c.z, c.w};
    mesh.vertices.push_back(out);
  }
  // Each command's indices count from its own VtxOffset, so that is added to the mesh's base.
  for (const ImDrawCmd& cmd : list.CmdBuffer)
    for (unsigned e = 0; e < cmd.ElemCount; ++e)
      mesh.indices.push_back(
          base + cmd.VtxOffset +
          static_cast<uint32_t>(list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)]));
}

void AppendFan(const Polygon& polygon, const Rect& uvRect, const Color& color, const UiSpace& space,
               UiMesh& mesh) {
  if (polygon.size() < 3) return;
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (Vector2 p : polygon) {
    UiVertex v;
    v.local = p;
    v.position = space.ToPixel(p);
    const float u = uvRect.width != 0.0f ? (p.x - uvRect.xMin()) / uvRect.width : 0.0f;
    const float t = uvRect.height != 0.0f ? (p.y - uvRect.yMin()) / uvRect.height : 0.0f;
    // Flipped, since local y points up and texture v down: the bottom edge gets v = 1, the top 0.
    v.uv = {u, 1.0f - t};
    v.color = color;
    mesh.vertices.push_back(v);
  }
  for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
    mesh.indices.push_back(base);
    mesh.indices.push_back(base + i);
    mesh.indices.push_back(base + i + 1);
  }
}

}  // namespace engine
