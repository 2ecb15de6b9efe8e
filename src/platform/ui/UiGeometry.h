#pragma once

#include <functional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiMesh.h"

struct ImDrawList;

namespace engine {

// Polygons in an element's local units; every builder returns its points clockwise.
using Polygon = std::vector<Vector2>;

Polygon RectPolygon(const Rect& r);
// Corners rounded by `radius` (clamped to half the shorter side), `segments` per corner.
Polygon RoundedRectPolygon(const Rect& r, float radius, int segments);
Polygon EllipsePolygon(const Rect& r, int segments);

// The part of a convex polygon where dot(p, normal) <= limit.
Polygon ClipHalfPlane(const Polygon& polygon, Vector2 normal, float limit);

// A convex polygon cut to the sweep of a radial fill: from `startDegrees` (0 is +x, 90 is +y,
// measured in the rectangle's normalised square so corners sit at 45 degrees) through
// `sweepDegrees` (negative: clockwise). The result is star-shaped around the centre of `r` and
// starts with that centre, so a fan from the first point covers it.
Polygon RadialCut(const Polygon& convex, const Rect& r, float startDegrees, float sweepDegrees);

// Drops points that repeat the one before them (a pill's two round ends meet in one point),
// which would leave an edge without a direction.
void RemoveRepeatedPoints(Polygon& polygon, float epsilon);

// Appends a polygon that is star-shaped around its first point (a radial fill's centre), given
// in pixels, filled with `color` and `uv`, with edges smoothed over one pixel as Dear ImGui
// smooths convex shapes. Dear ImGui's own routine cannot take it: past a half turn the centre
// is a reflex corner, where its edge offsets go wrong.
void AppendSmoothStar(const Polygon& pixels, Vector2 uv, const Color& color, const UiSpace& space,
                      UiMesh& mesh);

// Empties a spare draw list for the next element: no clipping, drawing with `texture`.
void ResetScratch(ImDrawList& list, void* texture);

// Appends the triangles of a Dear ImGui draw list, each vertex mapped by `toPixel` from the
// list's coordinates to pixels and by `space` back to local units.
void AppendDrawList(const ImDrawList& list, UiMesh& mesh, const UiSpace& space,
                    const std::function<Vector2(Vector2)>& toPixel);

// Appends a fan from the first point of `polygon` (local units), with uv from the point's place
// in `uvRect` (u right, v down) and colour `color`; no smoothing of the edges.
void AppendFan(const Polygon& polygon, const Rect& uvRect, const Color& color, const UiSpace& space,
               UiMesh& mesh);

}  // namespace engine
