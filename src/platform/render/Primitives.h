#pragma once

#include <string_view>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"

namespace engine {

// The built-in shapes, centred on the origin, with normals and uvs and white vertex colours:
//   Cube      1 x 1 x 1
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 along Y
//   Cylinder  radius 0.5, height 2 along Y, capped
//   Cone      base radius 0.5 at y = -0.5, apex at y = +0.5, capped
//   Plane     10 x 10 in XZ facing +Y, 10 x 10 cells
//   Quad      1 x 1 in XY facing -Z (towards a camera that looks along +Z)
class Primitives {
 public:
  static Mesh Create(PrimitiveType type);
  static std::string_view Name(PrimitiveType type);

  static Mesh Cube();
  static Mesh Sphere(int segments = 24, int rings = 16);
  static Mesh Capsule(int segments = 24, int ringsPerCap = 8);
  static Mesh Cylinder(int segments = 24);
  static Mesh Cone(int segments = 24);
  static Mesh Plane(int cells = 10);
  static Mesh Quad();
};

}  // namespace engine
