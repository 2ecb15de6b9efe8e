#pragma once

#include <string_view>

namespace engine::gl_shaders {

// GLSL shared by desktop GL 3.3 core and GL ES 3.0; GlShaderProgram adds the #version line.

// Linear fog by the distance to the eye; put before the fragment shaders that call Fogged.
inline constexpr std::string_view kFogFragment = R"(
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec3 u_fog;  // end, 1 / (end - start), 1 when on

vec3 Fogged(vec3 rgb, vec3 worldPosition) {
  if (u_fog.z < 0.5) return rgb;
  float distanceToEye = length(worldPosition - u_cameraPosition);
  float keep = clamp((u_fog.x - distanceToEye) * u_fog.y, 0.0, 1.0);
  return mix(u_fogColor, rgb, keep);
}
)";

// Meshes, drawn instanced: every instance brings its model and normal matrices and its colour.
// Vertex attributes: 0 position, 1 normal, 3 colour; per instance 4-7 model, 8-10 normal
// matrix, 11 colour.
inline constexpr std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
layout(location = 11) in vec4 a_instanceColor;

uniform mat4 u_viewProjection;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_color;

void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = a_normalMatrix * a_normal;
  v_color = a_instanceColor * a_color;
  gl_Position = u_viewProjection * world;
}
)";

inline constexpr std::string_view kSurfaceFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;

uniform vec3 u_emission;
uniform float u_rim;  // rim light strength

uniform vec3 u_lightDirection[2];  // the way each light travels
uniform vec3 u_lightColor[2];      // colour * intensity, black when off
uniform vec3 u_ambient;

out vec4 o_color;

// Built three ways: unlit, LIT, and LIT with RIM, so no pixel pays for what its look has not.
void main() {
  vec3 rgb = v_color.rgb;
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  // Soft ambient: full from above, a little less from the sides and below.
  vec3 light = u_ambient * (0.85 + 0.15 * n.y);
  for (int i = 0; i < 2; ++i) {
    light += u_lightColor[i] * max(dot(n, -u_lightDirection[i]), 0.0);
  }
  rgb = v_color.rgb * light;
#ifdef RIM
  vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  rgb += u_rim * (edge * edge * edge) * (u_ambient + u_lightColor[0]);
#endif
#endif
  o_color = vec4(Fogged(rgb + u_emission, v_worldPosition), v_color.a);
}
)";

// Trails and particles, built in world space each frame: unlit in their vertex colours, fogged.
// Vertex attributes: 0 position, 2 uv, 3 colour.
inline constexpr std::string_view kStreamedVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_viewProjection;

out vec3 v_worldPosition;
out vec2 v_uv;
out vec4 v_color;

void main() {
  v_worldPosition = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr std::string_view kStreamedFragment = R"(
in vec3 v_worldPosition;
in vec2 v_uv;
in vec4 v_color;

uniform float u_sprite;  // 1: soft round particle cut from the quad by its uv

out vec4 o_color;

void main() {
  vec4 albedo = v_color;
  if (u_sprite > 0.5) {
    float r = length(v_uv * 2.0 - 1.0);
    albedo.a *= 1.0 - smoothstep(0.55, 1.0, r);
    if (albedo.a <= 0.003) discard;
  }
  o_color = vec4(Fogged(albedo.rgb, v_worldPosition), albedo.a);
}
)";

// The vertical-gradient sky: one triangle over the whole viewport at the far plane, drawn after
// the opaque items so only the pixels they leave are shaded.
inline constexpr std::string_view kSkyVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(
uniform vec4 u_bottom;
uniform vec4 u_top;
uniform vec4 u_viewport;  // x, y, width, height in pixels

out vec4 o_color;

void main() {
  float t = clamp((gl_FragCoord.y - u_viewport.y) / u_viewport.w, 0.0, 1.0);
  o_color = vec4(mix(u_bottom.rgb, u_top.rgb, t), 1.0);
}
)";

}  // namespace engine::gl_shaders
