/*
 * Generates the built-in meshes from three kinds of part: flat grids, profiles revolved around Y,
 * and discs. A shape function fills one ShapeWriter, whose part methods append to shared vertex
 * and index lists, and ends with Finish, which hands both lists to a Mesh. Each part notes the
 * vertex count before adding its own vertices and offsets its indices by it, so parts can follow
 * one another in any order. Triangles (a, b, c) are wound so that cross(b - a, c - a) points to
 * the side the surface faces.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// A point of a profile revolved around the Y axis; the normal is (radial, y).
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;
  // The texture's vertical coordinate for the whole ring; the horizontal one comes from the angle
  // in Lathe.
  float v;
};

class ShapeWriter {
 public:
  // Returns the new vertex's index for use in Triangle. The normal may have any length except
  // zero, which cannot be normalised.
  std::uint32_t Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    vertices_.push_back(Vertex{position, glm::normalize(normal), uv, glm::vec4(1.0f)});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
  }

  // A flat rectangle of cells x cells around `center`, spanning +-right and +-up, facing
  // `normal`. Triangles are wound to face `normal` whatever the handedness of right/up.
  void Grid(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up,
            const glm::vec3& normal, int cells) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    // A row of n cells needs n + 1 vertices, as neighbouring cells share the ones between them.
    const int row = cells + 1;
    for (int j = 0; j <= cells; ++j) {
      for (int i = 0; i <= cells; ++i) {
        const glm::vec2 uv(static_cast<float>(i) / cells, static_cast<float>(j) / cells);
        // Maps uv from 0..1 to -1..1, so `right` and `up` are half extents: with 2 cells, i = 0,
        // 1, 2 lands at -right, the centre and +right.
        Add(center + right * (uv.x * 2.0f - 1.0f) + up * (uv.y * 2.0f - 1.0f), normal, uv);
      }
    }
    // Tells whether right x up points along the normal. If it points the other way, the corners
    // must be visited in the opposite order to keep the front side facing the normal.
    const bool rightHanded = glm::dot(glm::cross(right, up), normal) > 0.0f;
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        // With 10 cells a row holds 11 vertices, so the cell at i = 3, j = 2 has its corners at
        // offsets 25, 26, 36 and 37 from `first`.
        const std::uint32_t p00 = first + j * row + i;
        const std::uint32_t p10 = p00 + 1;
        const std::uint32_t p01 = p00 + row;
        const std::uint32_t p11 = p01 + 1;
        if (rightHanded) {
          Triangle(p00, p10, p11);
          Triangle(p00, p11, p01);
        } else {
          Triangle(p00, p11, p10);
          Triangle(p00, p01, p11);
        }
      }
    }
  }

  // Revolves the profile (listed bottom to top) around Y. Bands that close to a point emit
  // only their non-degenerate triangle.
  void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const int ring = segments + 1;  // the seam is duplicated so uvs wrap cleanly
    for (const ProfilePoint& p : profile) {
      for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / segments;
        const float angle = u * glm::two_pi<float>();
        const glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
        // The profile normal is turned by the same angle as the position, which gives smooth
        // shading around the axis. At a point on the axis the positions coincide, but each copy
        // keeps its own u and normal.
        Add(radial * p.radius + glm::vec3(0.0f, p.y, 0.0f),
            radial * p.normal.x + glm::vec3(0.0f, p.normal.y, 0.0f), {u, p.v});
      }
    }
    for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
      // An exact comparison, so a profile that touches the axis must give a radius of exactly 0;
      // AppendHemisphere takes care of this at the poles.
      const bool lowerIsPoint = profile[j].radius == 0.0f;
      const bool upperIsPoint = profile[j + 1].radius == 0.0f;
      for (int i = 0; i < segments; ++i) {
        // With 24 segments a ring has 25 vertices, so j = 1, i = 2 gives offsets 27 for `lower`
        // and 52 for `upper`.
        const std::uint32_t lower = first + static_cast<std::uint32_t>(j * ring + i);
        const std::uint32_t upper = lower + ring;
        // Each triangle is dropped when its horizontal edge lies on the end that is a point: lower
        // to lower + 1 here, upper to upper + 1 in the next line.
        if (!lowerIsPoint) Triangle(lower, upper, lower + 1);
        if (!upperIsPoint) Triangle(lower + 1, upper, upper + 1);
      }
    }
  }

  // A disc at height y facing +Y (faceUp) or -Y.
  void Disc(float y, float radius, bool faceUp, int segments) {
    const glm::vec3 normal(0.0f, faceUp ? 1.0f : -1.0f, 0.0f);
    // The disc has vertices of its own even where it meets a lathed side, because the two need
    // different normals for a sharp edge.
    const std::uint32_t center = Add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i <= segments; ++i) {
      const float angle = static_cast<float>(i) / segments * glm::two_pi<float>();
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      // The uvs trace the circle that fits inside the unit square. The last rim vertex repeats the
      // first, so the loop below can use a + 1 without wrapping.
      Add({c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = first + i;
      if (faceUp) {
        // Going from a to a + 1 turns from +X towards +Z, which faces down; the upward disc
        // therefore swaps the two.
        Triangle(center, a + 1, a);
      } else {
        Triangle(center, a, a + 1);
      }
    }
  }

  // Moves the lists out of the writer, so it must be the last call on it.
  Mesh Finish(std::string name) {
    Mesh mesh(std::move(name));
    mesh.SetGeometry(std::move(vertices_), std::move(indices_));
    return mesh;
  }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

// Rings of a hemisphere of radius 0.5 around height centerY, from latitude `from` to `to`.
void AppendHemisphere(std::vector<ProfilePoint>& profile, float centerY, float from, float to,
                      int rings, float totalHeight) {
  // Adds rings + 1 points, both ends included, from the lower latitude to the upper as Lathe
  // expects; `rings` must be at least 1 because it is a divisor.
  for (int j = 0; j <= rings; ++j) {
    const float lat = from + (to - from) * static_cast<float>(j) / rings;
    const float c = std::cos(lat);
    const float s = std::sin(lat);
    const float y = centerY + 0.5f * s;
    // The cosine of a rounded half pi is tiny but need not be 0, so the poles are detected by
    // latitude and given radius 0 outright. Otherwise Lathe would emit sliver triangles there.
    const bool pole = std::abs(std::abs(lat) - glm::half_pi<float>()) < 1e-5f;
    // v runs from 0 at the bottom to 1 at the top of the whole shape: in a capsule of height 2, y
    // = -0.5 gives 0.25.
    profile.push_back({pole ? 0.0f : 0.5f * c, y, {c, s}, y / totalHeight + 0.5f});
  }
}

}  // namespace

Mesh Primitives::Create(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Capsule:
      return Capsule();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Cone:
      return Cone();
    case PrimitiveType::Plane:
      return Plane();
    case PrimitiveType::Quad:
      return Quad();
  }
  // Reached only by a value that is none of the enumerators.
  return Cube();
}

std::string_view Primitives::Name(PrimitiveType type) {
  static constexpr std::string_view kNames[] = {"Cube", "Sphere", "Capsule", "Cylinder",
                                                "Cone", "Plane",  "Quad"};
  // There is no fallback as in Create: the type must be one of the enumerators.
  return kNames[static_cast<int>(type)];
}

Mesh Primitives::Cube() {
  ShapeWriter writer;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 normal = axes[axis] * sign;
      // The top and bottom faces need another up vector, since +Y is parallel to their normals and
      // the cross product would be zero.
      const glm::vec3 up = axis == 1 ? glm::vec3(0.0f, 0.0f, sign) : glm::vec3(0.0f, 1.0f, 0.0f);
      // Right as seen from outside the face, so textures read the right way round.
      const glm::vec3 right = glm::cross(up, -normal);
      // Four vertices a face, 24 in all, so every face keeps a flat normal. On the +Z face right
      // is -X, so right x up opposes the normal and Grid uses its second winding.
      writer.Grid(normal * 0.5f, right * 0.5f, up * 0.5f, normal, 1);
    }
  }
  return writer.Finish("Cube");
}

Mesh Primitives::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  // With a single ring both profile points would be poles, and Lathe would emit no triangles at
  // all.
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  // The full range of latitudes makes both halves in one go. The defaults give 17 profile points
  // of 25 vertices each, 425 in total.
  AppendHemisphere(profile, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), rings, 1.0f);
  ShapeWriter writer;
  writer.Lathe(profile, segments);
  return writer.Finish("Sphere");
}

Mesh Primitives::Capsule(int segments, int ringsPerCap) {
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  std::vector<ProfilePoint> profile;
  AppendHemisphere(profile, -0.5f, -glm::half_pi<float>(), 0.0f, ringsPerCap, 2.0f);
  // The lower cap ends at y = -0.5 and this one starts at y = 0.5, both with radius 0.5 and a
  // horizontal normal, so the band Lathe puts between them is the straight side.
  AppendHemisphere(profile, 0.5f, 0.0f, glm::half_pi<float>(), ringsPerCap, 2.0f);
  ShapeWriter writer;
  writer.Lathe(profile, segments);
  return writer.Finish("Capsule");
}

Mesh Primitives::Cylinder(int segments) {
  segments = std::max(segments, 3);
  ShapeWriter writer;
  // Two points are enough for the side: the radius and the normal are the same at both ends.
  writer.Lathe({{0.5f, -1.0f, {1.0f, 0.0f}, 0.0f}, {0.5f, 1.0f, {1.0f, 0.0f}, 1.0f}}, segments);
  writer.Disc(1.0f, 0.5f, true, segments);
  writer.Disc(-1.0f, 0.5f, false, segments);
  return writer.Finish("Cylinder");
}

Mesh Primitives::Cone(int segments) {
  segments = std::max(segments, 3);
  // The slant from (r 0.5, y -0.5) to the apex (0, 0.5) has the outward normal (1, 0.5).
  const glm::vec2 slant = glm::normalize(glm::vec2(1.0f, 0.5f));
  ShapeWriter writer;
  // The apex has radius 0, so each segment gives one triangle, yet its vertex is repeated around
  // the ring so that every copy carries the slant normal of its own direction.
  writer.Lathe({{0.5f, -0.5f, slant, 0.0f}, {0.0f, 0.5f, slant, 1.0f}}, segments);
  writer.Disc(-0.5f, 0.5f, false, segments);
  return writer.Finish("Cone");
}

Mesh Primitives::Plane(int cells) {
  ShapeWriter writer;
  writer.Grid({0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f},
              std::max(cells, 1));
  return writer.Finish("Plane");
}

Mesh Primitives::Quad() {
  ShapeWriter writer;
  // Right x up is +Z here, against the normal, so Grid reverses the winding to face -Z.
  writer.Grid({0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}, 1);
  return writer.Finish("Quad");
}

}  // namespace engine
