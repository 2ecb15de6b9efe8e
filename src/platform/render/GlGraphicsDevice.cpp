/*
 * Turns a planned frame into OpenGL calls, one camera pass at a time. A pass sets its viewport and
 * scissor, clears, uploads its instances and sets the uniforms its draws share; then come opaque
 * batches, sky, transparent batches, trails and particles. That order carries the meaning: the sky
 * fills what the opaque depth left open, and blended geometry goes on top without writing depth.
 * The instance buffer links upload and drawing, since both must agree that opaque items come first
 * and transparent ones follow. GL state such as culling, depth writes and the current program
 * passes from step to step, so moving one step can change the next.
 */
#include "platform/render/GlGraphicsDevice.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlShaderSources.h"
#include "platform/render/Mesh.h"

namespace engine {

namespace {

// The shader needs a unit vector. A zero direction would divide by zero and spread NaN through the
// lighting, so it becomes straight down instead.
glm::vec3 LightDirection(const FrameLight& light) {
  const float length = glm::length(light.direction);
  return length > 0.0f ? light.direction / length : glm::vec3(0.0f, -1.0f, 0.0f);
}

// A light that is off turns black, so the shader can add both lights without a switch for each.
glm::vec3 LightColor(const FrameLight& light) {
  return light.enabled ? glm::vec3(light.color) * light.intensity : glm::vec3(0.0f);
}

// Per-instance attributes of the surface shader (see kSurfaceVertex).
constexpr GLuint kModelAttribute = 4;         // 4 columns
// A matrix attribute takes one location per column, so the model matrix fills 4 to 7, this one 8
// to 10, and the colour comes at 11. These must match the layout locations in kSurfaceVertex.
constexpr GLuint kNormalMatrixAttribute = 8;  // 3 columns
constexpr GLuint kColorAttribute = 11;

}  // namespace

std::unique_ptr<GlGraphicsDevice> GlGraphicsDevice::Create(std::string& error) {
  std::unique_ptr<GlGraphicsDevice> device(new GlGraphicsDevice());
  if (!device->Initialise(error)) return nullptr;
  return device;
}

bool GlGraphicsDevice::Initialise(std::string& error) {
  if (glGetString(GL_VERSION) == nullptr) {
    error = "No current OpenGL context";
    return false;
  }
  es_ = !GlIsDesktop();
  const std::string fog(gl_shaders::kFogFragment);
  // Indexed by SurfaceKind, so the order must follow that enum. RIM is tested inside the LIT block
  // of the shader, which is why the rim variant defines both. The defines go before the fog code
  // and the body, because GLSL needs Fogged declared before its use.
  const char* const defines[kSurfaceKinds] = {"", "#define LIT\n", "#define LIT\n#define RIM\n"};
  const char* const names[kSurfaceKinds] = {"unlit surface", "lit surface", "rim-lit surface"};
  for (int kind = 0; kind < kSurfaceKinds; ++kind) {
    GlShaderProgram& s = surfaces_[kind].program;
    if (!s.Build(names[kind], gl_shaders::kSurfaceVertex,
                 defines[kind] + fog + std::string(gl_shaders::kSurfaceFragment), es_, error)) {
      return false;
    }
    // Filled by position, so the order must match the fields of SurfaceUniforms. A variant that
    // does not use a uniform gets location -1, which glUniform calls ignore; this lets the setters
    // treat the three variants alike.
    surfaces_[kind].uniforms = {
        s.Uniform("u_viewProjection"), s.Uniform("u_emission"),       s.Uniform("u_rim"),
        s.Uniform("u_cameraPosition"), s.Uniform("u_lightDirection"), s.Uniform("u_lightColor"),
        s.Uniform("u_ambient"),        s.Uniform("u_fogColor"),       s.Uniform("u_fog")};
  }
  if (!streamedProgram_.Build("streamed", gl_shaders::kStreamedVertex,
                              fog + std::string(gl_shaders::kStreamedFragment), es_, error) ||
      !sky_.Build("sky", gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, es_, error)) {
    return false;
  }
  const GlShaderProgram& t = streamedProgram_;
  streamedUniforms_ = {t.Uniform("u_viewProjection"), t.Uniform("u_sprite"),
                       t.Uniform("u_cameraPosition"), t.Uniform("u_fogColor"), t.Uniform("u_fog")};
  skyUniforms_ = {sky_.Uniform("u_bottom"), sky_.Uniform("u_top"), sky_.Uniform("u_viewport")};

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVertexArray_);
  glGenVertexArrays(1, &streamVertexArray_);
  glGenBuffers(1, &streamVertexBuffer_);
  glGenBuffers(1, &streamIndexBuffer_);
  // The vertex array records the index buffer binding and, through the attribute pointers, the
  // vertex buffer. Both must be bound before the layout is described.
  glBindVertexArray(streamVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndexBuffer_);
  GlMeshCache::DescribeVertexLayout();
  glBindVertexArray(0);
  return true;
}

// GL ignores the name 0, so a device whose shaders did not build can be destroyed before its
// buffers exist.
GlGraphicsDevice::~GlGraphicsDevice() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
  glDeleteVertexArrays(1, &streamVertexArray_);
  glDeleteBuffers(1, &streamVertexBuffer_);
  glDeleteBuffers(1, &streamIndexBuffer_);
}

std::string GlGraphicsDevice::VersionText() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return text != nullptr ? text : "unknown";
}

void GlGraphicsDevice::Execute(const RenderFrame& frame, const FramePlan& plan) {
  meshes_.Collect();
  // glClear ignores the viewport but obeys the scissor, so this keeps a pass's clear inside its
  // own rectangle.
  glEnable(GL_SCISSOR_TEST);
  glFrontFace(GL_CW);  // see Mesh: cross(b - a, c - a) points out, and the view is left-handed
  glCullFace(GL_BACK);
  // Alpha has its own factors so that it adds up as coverage. Alpha 0.5 over an opaque 1.0 gives
  // 0.5 + 0.5 = 1.0; with the colour factors it would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The sky is drawn at depth 1.0, the same as freshly cleared depth, so GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  for (const CameraPass& pass : plan.passes) {
    const FrameCamera& camera = frame.cameras[pass.cameraIndex];
    const glm::ivec4& r = pass.pixelRect;
    glViewport(r.x, r.y, r.z, r.w);
    glScissor(r.x, r.y, r.z, r.w);
    ClearTarget(camera, pass);

    UploadInstances(frame, pass);
    SetPassUniforms(frame, camera, pass);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawBatches(frame, pass.opaqueByBatch, pass.opaqueBatches, 0);
    // Depth writes stay off for the rest of the pass: blended items are hidden by opaque ones but
    // do not cut holes in each other.
    glDepthMask(GL_FALSE);
    // The sky behind everything opaque: the depth test leaves out the pixels they cover.
    if (pass.drawsSky) DrawSky(*frame.skyMaterial, pass);
    glEnable(GL_BLEND);
    // The transparent instances lie after the opaque ones in the buffer, hence the offset.
    DrawBatches(frame, pass.transparent, pass.transparentBatches, pass.opaqueByBatch.size());
    glDisable(GL_CULL_FACE);
    DrawCameraFacing(frame, camera, pass);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlGraphicsDevice::ClearTarget(const FrameCamera& camera, const CameraPass& pass) {
  GLbitfield mask = 0;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      // When the sky will be drawn it fills the pixels the opaque items leave, so clearing colour
      // is needed only without it.
      if (!pass.drawsSky) mask |= GL_COLOR_BUFFER_BIT;
      break;
    case CameraClearFlags::SolidColor:
      mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      break;
    case CameraClearFlags::DepthOnly:
      mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      break;
    case CameraClearFlags::Nothing:
      return;
  }
  const glm::vec4& c = camera.backgroundColor;
  glClearColor(c.r, c.g, c.b, c.a);
  // glClear obeys the depth mask, and the previous pass ends with depth writes off. Without this
  // line a second camera would keep the first one's depth.
  glDepthMask(GL_TRUE);
  glClear(mask);
}

void GlGraphicsDevice::DrawSky(const Material& sky, const CameraPass& pass) {
  glDisable(GL_BLEND);
  // The triangle's corners, (-1,-1), (3,-1) and (-1,3), run counter-clockwise, which is the back
  // side under GL_CW, so culling would remove the sky.
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform4fv(skyUniforms_.bottom, 1, glm::value_ptr(sky.GetColor(Material::kColor)));
  glUniform4fv(skyUniforms_.top, 1, glm::value_ptr(sky.GetColor(Material::kColor2)));
  // gl_FragCoord counts from the framebuffer's corner, not the viewport's. For a rectangle at y
  // 480 with height 480, window height 720 gives (720 - 480) / 480 = 0.5, the middle of the
  // gradient.
  glUniform4fv(skyUniforms_.viewport, 1, glm::value_ptr(glm::vec4(pass.pixelRect)));
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Uniform values stay with their program, so one call per pass serves all its batches; SetMaterial
// then changes only emission and rim.
void GlGraphicsDevice::SetPassUniforms(const RenderFrame& frame, const FrameCamera& camera,
                                       const CameraPass& pass) {
  const glm::mat4 viewProjection = pass.projection * pass.view;
  // The lower bound keeps the division finite when end is not beyond start, and the fog becomes a
  // hard edge at end. With start 10 and end 30 the shader gets 30 and 0.05, so at distance 20 it
  // keeps (30 - 20) * 0.05 = half of the surface colour.
  const float fogSpan = std::max(frame.fog.end - frame.fog.start, 0.0001f);
  const glm::vec3 fog(frame.fog.end, 1.0f / fogSpan, frame.fog.enabled ? 1.0f : 0.0f);
  const glm::vec3 directions[2] = {LightDirection(frame.lights[0]),
                                   LightDirection(frame.lights[1])};
  const glm::vec3 colors[2] = {LightColor(frame.lights[0]), LightColor(frame.lights[1])};
  for (const Surface& surface : surfaces_) {
    const SurfaceUniforms& u = surface.uniforms;
    surface.program.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(camera.position));
    glUniform3fv(u.lightDirection, 2, glm::value_ptr(directions[0]));
    glUniform3fv(u.lightColor, 2, glm::value_ptr(colors[0]));
    glUniform3fv(u.ambient, 1, glm::value_ptr(glm::vec3(frame.ambientColor)));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(frame.fog.color)));
    glUniform3fv(u.fog, 1, glm::value_ptr(fog));
  }

  const StreamedUniforms& t = streamedUniforms_;
  streamedProgram_.Use();
  glUniformMatrix4fv(t.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(t.cameraPosition, 1, glm::value_ptr(camera.position));
  glUniform3fv(t.fogColor, 1, glm::value_ptr(glm::vec3(frame.fog.color)));
  glUniform3fv(t.fog, 1, glm::value_ptr(fog));
}

GlGraphicsDevice::SurfaceKind GlGraphicsDevice::KindOf(const Material& material) {
  // Shading is checked first, so a rim value on an unlit material has no effect.
  if (material.Shading() != ShadingModel::Lit) return kUnlit;
  return material.GetFloat(Material::kRim) > 0.0f ? kLitRim : kLit;
}

void GlGraphicsDevice::SetMaterial(const Material& material, const Surface& surface) {
  // Back faces that remain visible are still lit properly, as the lit shader flips their normal.
  if (material.DoubleSided()) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  surface.program.Use();
  glUniform3fv(surface.uniforms.emission, 1,
               glm::value_ptr(glm::vec3(material.GetColor(Material::kEmissionColor))));
  glUniform1f(surface.uniforms.rim, material.GetFloat(Material::kRim));
}

void GlGraphicsDevice::UploadInstances(const RenderFrame& frame, const CameraPass& pass) {
  instances_.clear();
  // This order fixes the instance numbers: opaque from 0, transparent from opaqueByBatch.size().
  // DrawBatches relies on it.
  for (const auto* list : {&pass.opaqueByBatch, &pass.transparent}) {
    for (std::size_t index : *list) {
      const DrawItem& item = frame.items[index];
      const Material& material = item.material ? *item.material : defaultMaterial_;
      // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
      // stretching x by 2 scales the normal's x by 0.5. The shader restores unit length. An item's
      // own colour wins over its material's.
      instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))),
                            item.color.value_or(material.Color())});
    }
  }
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Fresh storage each pass, so the driver never waits for the previous frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

void GlGraphicsDevice::DrawBatches(const RenderFrame& frame, const std::vector<std::size_t>& items,
                                   const std::vector<DrawBatch>& batches,
                                   std::size_t firstInstance) {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // Each attribute of one instance: location, float count, byte offset in Instance.
  struct Column {
    GLuint location;
    GLint size;
    std::size_t offset;
  };
  const Column columns[] = {
      {kModelAttribute, 4, offsetof(Instance, model)},
      {kModelAttribute + 1, 4, offsetof(Instance, model) + sizeof(glm::vec4)},
      {kModelAttribute + 2, 4, offsetof(Instance, model) + 2 * sizeof(glm::vec4)},
      {kModelAttribute + 3, 4, offsetof(Instance, model) + 3 * sizeof(glm::vec4)},
      {kNormalMatrixAttribute, 3, offsetof(Instance, normalMatrix)},
      {kNormalMatrixAttribute + 1, 3, offsetof(Instance, normalMatrix) + sizeof(glm::vec3)},
      {kNormalMatrixAttribute + 2, 3, offsetof(Instance, normalMatrix) + 2 * sizeof(glm::vec3)},
      {kColorAttribute, 4, offsetof(Instance, color)},
  };
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Starts empty on each call, so the first batch always sets program and culling, whatever the
  // sky or an earlier pass left behind.
  const Material* current = nullptr;
  for (const DrawBatch& batch : batches) {
    // batch.first is a position in items, which in turn holds an index into frame.items. The first
    // item's mesh and material stand for the whole batch.
    const DrawItem& first = frame.items[items[batch.first]];
    const Material& material = first.material ? *first.material : defaultMaterial_;
    // Batches of one look in a row set it once.
    if (current == nullptr || (&material != current && !material.SameLookExceptColor(*current))) {
      SetMaterial(material, surfaces_[KindOf(material)]);
    }
    current = &material;
    const GlMeshCache::Entry& mesh = meshes_.Get(first.mesh);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);  // Get may have bound a mesh's buffer
    // Core GL 3.3 and ES 3.0 have no base instance: the pointers start at the batch's first.
    const std::size_t base = (firstInstance + batch.first) * sizeof(Instance);
    // The pointers are stored in the mesh's vertex array, which may still hold the offsets of
    // another batch with the same mesh, so they are set for every batch. With 5 opaque items, a
    // transparent batch whose first is 1 starts 6 instances into the buffer.
    for (const Column& column : columns) {
      glEnableVertexAttribArray(column.location);
      glVertexAttribPointer(column.location, column.size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + column.offset));
      // Advances the attribute once per instance instead of once per vertex.
      glVertexAttribDivisor(column.location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
  }
}

void GlGraphicsDevice::DrawCameraFacing(const RenderFrame& frame, const FrameCamera& camera,
                                        const CameraPass& pass) {
  // Trails first, then particles over them, both unlit in their vertex colours.
  streamedProgram_.Use();
  streamed_.Clear();
  streamed_.AddTrails(frame, camera, pass);
  if (!streamed_.Empty()) {
    glUniform1f(streamedUniforms_.sprite, 0.0f);
    DrawStreamed();
  }
  // Trails and particles share this geometry, so it is emptied between them; otherwise the trails
  // would be drawn again as sprites.
  streamed_.Clear();
  streamed_.AddParticles(frame, camera, pass);
  if (!streamed_.Empty()) {
    glUniform1f(streamedUniforms_.sprite, 1.0f);
    DrawStreamed();
  }
}

void GlGraphicsDevice::DrawStreamed() {
  glBindVertexArray(streamVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer_);  // not part of the vertex array's state
  // Fresh storage each time, so the driver never waits for the previous draw.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(streamed_.Vertices().size() * sizeof(Vertex)),
               streamed_.Vertices().data(), GL_STREAM_DRAW);
  // Goes to streamIndexBuffer_, which the vertex array bound above carries with it.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(streamed_.Indices().size() * sizeof(std::uint32_t)),
               streamed_.Indices().data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(streamed_.Indices().size()), GL_UNSIGNED_INT,
                 nullptr);
}

}  // namespace engine
