/*
 * Names the built-in shapes; Primitives::Name uses the values as indices into its table, so both
 * must keep the same order.
 */
#pragma once

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

}  // namespace engine
