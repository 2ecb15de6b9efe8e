#include "platform/render/GlGraphicsDevice.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlShaderSources.h"
#include "platform/render/Mesh.h"

namespace engine {

namespace {

glm::vec3 LightDirection(const FrameLight& light) {
  const float length = glm::length(light.direction);
  return length > 0.0f ? light.direction / length : glm::vec3(0.0f, -1.0f, 0.0f);
}

glm::vec3 LightColor(const FrameLight& light) {
  return light.enabled ? glm::vec3(light.color) * light.intensity : glm::vec3(0.0f);
}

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
  es_ = !epoxy_is_desktop_gl();
  if (!surface_.Build("surface", gl_shaders::kSurfaceVertex, gl_shaders::kSurfaceFragment, es_,
                      error) ||
      !sky_.Build("sky", gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, es_, error)) {
    return false;
  }
  const GlShaderProgram& s = surface_;
  surfaceUniforms_ = {s.Uniform("u_model"),
                      s.Uniform("u_normalMatrix"),
                      s.Uniform("u_viewProjection"),
                      s.Uniform("u_color"),
                      s.Uniform("u_emission"),
                      s.Uniform("u_lit"),
                      s.Uniform("u_rim"),
                      s.Uniform("u_sprite"),
                      s.Uniform("u_cameraPosition"),
                      s.Uniform("u_lightDirection"),
                      s.Uniform("u_lightColor"),
                      s.Uniform("u_ambient"),
                      s.Uniform("u_fogColor"),
                      s.Uniform("u_fog")};
  skyUniforms_ = {sky_.Uniform("u_bottom"), sky_.Uniform("u_top"), sky_.Uniform("u_viewport")};

  glGenVertexArrays(1, &emptyVertexArray_);
  glGenVertexArrays(1, &streamVertexArray_);
  glGenBuffers(1, &streamVertexBuffer_);
  glGenBuffers(1, &streamIndexBuffer_);
  glBindVertexArray(streamVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndexBuffer_);
  GlMeshCache::DescribeVertexLayout();
  glBindVertexArray(0);

  vertexColorMaterial_.SetShading(ShadingModel::Unlit);
  return true;
}

GlGraphicsDevice::~GlGraphicsDevice() {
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
  glEnable(GL_SCISSOR_TEST);
  glFrontFace(GL_CW);  // see Mesh: cross(b - a, c - a) points out, and the view is left-handed
  glCullFace(GL_BACK);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  for (const CameraPass& pass : plan.passes) {
    const FrameCamera& camera = frame.cameras[pass.cameraIndex];
    const glm::ivec4& r = pass.pixelRect;
    glViewport(r.x, r.y, r.z, r.w);
    glScissor(r.x, r.y, r.z, r.w);
    ClearTarget(camera, pass);
    if (pass.drawsSky) DrawSky(*frame.skyMaterial, pass);

    surface_.Use();
    SetPassUniforms(frame, camera, pass);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawItems(frame, pass.opaque);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawItems(frame, pass.transparent);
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
  glDepthMask(GL_TRUE);
  glClear(mask);
}

void GlGraphicsDevice::DrawSky(const Material& sky, const CameraPass& pass) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform4fv(skyUniforms_.bottom, 1, glm::value_ptr(sky.GetColor(Material::kColor)));
  glUniform4fv(skyUniforms_.top, 1, glm::value_ptr(sky.GetColor(Material::kColor2)));
  glUniform4fv(skyUniforms_.viewport, 1, glm::value_ptr(glm::vec4(pass.pixelRect)));
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlGraphicsDevice::SetPassUniforms(const RenderFrame& frame, const FrameCamera& camera,
                                       const CameraPass& pass) {
  const SurfaceUniforms& u = surfaceUniforms_;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.projection * pass.view));
  glUniform3fv(u.cameraPosition, 1, glm::value_ptr(camera.position));
  const glm::vec3 directions[2] = {LightDirection(frame.lights[0]),
                                   LightDirection(frame.lights[1])};
  const glm::vec3 colors[2] = {LightColor(frame.lights[0]), LightColor(frame.lights[1])};
  glUniform3fv(u.lightDirection, 2, glm::value_ptr(directions[0]));
  glUniform3fv(u.lightColor, 2, glm::value_ptr(colors[0]));
  glUniform3fv(u.ambient, 1, glm::value_ptr(glm::vec3(frame.ambientColor)));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(frame.fog.color)));
  glUniform3f(u.fog, frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f);
}

void GlGraphicsDevice::SetMaterial(const Material& material, bool sprite) {
  const SurfaceUniforms& u = surfaceUniforms_;
  glUniform4fv(u.color, 1, glm::value_ptr(material.GetColor(Material::kColor)));
  glUniform3fv(u.emission, 1,
               glm::value_ptr(glm::vec3(material.GetColor(Material::kEmissionColor))));
  glUniform1f(u.lit, material.Shading() == ShadingModel::Lit ? 1.0f : 0.0f);
  glUniform1f(u.rim, material.GetFloat(Material::kRim));
  glUniform1f(u.sprite, sprite ? 1.0f : 0.0f);
}

void GlGraphicsDevice::DrawItems(const RenderFrame& frame, const std::vector<std::size_t>& items) {
  const SurfaceUniforms& u = surfaceUniforms_;
  // Runs of items with the same material or mesh set them once.
  const Material* current = nullptr;
  GLuint vertexArray = 0;
  for (std::size_t index : items) {
    const DrawItem& item = frame.items[index];
    const Material& material = item.material ? *item.material : defaultMaterial_;
    if (&material != current) {
      if (material.DoubleSided()) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
      }
      SetMaterial(material, false);
      current = &material;
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const GlMeshCache::Entry& mesh = meshes_.Get(item.mesh);
    if (mesh.vertexArray != vertexArray) {
      glBindVertexArray(mesh.vertexArray);
      vertexArray = mesh.vertexArray;
    }
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

void GlGraphicsDevice::DrawCameraFacing(const RenderFrame& frame, const FrameCamera& camera,
                                        const CameraPass& pass) {
  // Trails first, then particles over them, both unlit in their vertex colours.
  streamed_.Clear();
  streamed_.AddTrails(frame, camera, pass);
  if (!streamed_.Empty()) {
    SetMaterial(vertexColorMaterial_, false);
    DrawStreamed();
  }
  streamed_.Clear();
  streamed_.AddParticles(frame, camera, pass);
  if (!streamed_.Empty()) {
    SetMaterial(vertexColorMaterial_, true);
    DrawStreamed();
  }
}

void GlGraphicsDevice::DrawStreamed() {
  const SurfaceUniforms& u = surfaceUniforms_;
  const glm::mat4 identity(1.0f);
  const glm::mat3 identity3(1.0f);
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
  glBindVertexArray(streamVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer_);  // not part of the vertex array's state
  // Fresh storage each time, so the driver never waits for the previous draw.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(streamed_.Vertices().size() * sizeof(Vertex)),
               streamed_.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(streamed_.Indices().size() * sizeof(std::uint32_t)),
               streamed_.Indices().data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(streamed_.Indices().size()), GL_UNSIGNED_INT,
                 nullptr);
}

}  // namespace engine
