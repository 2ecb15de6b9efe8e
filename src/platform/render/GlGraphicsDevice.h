#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlHeaders.h"

#include "platform/render/CameraFacingGeometry.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShaderProgram.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Material.h"

namespace engine {

// The OpenGL 3.3 core / OpenGL ES 3.0 back end: forward shading with two directional lights,
// soft ambient, optional rim, linear fog and a gradient sky; transparent items, trails and
// particles are alpha blended after the opaque items. Each batch of the plan is one instanced
// draw: the items' model and normal matrices and colours go up in one buffer a pass. Draws into
// whatever framebuffer is bound. Create and destroy it while its GL context is current.
class GlGraphicsDevice final : public GraphicsDevice {
 public:
  // Null with the reason in `error` when no context is current or the shaders do not build.
  static std::unique_ptr<GlGraphicsDevice> Create(std::string& error);
  ~GlGraphicsDevice() override;

  std::string VersionText() const override;
  bool IsEs() const { return es_; }
  std::size_t CachedMeshCount() const { return meshes_.Size(); }

 protected:
  void Execute(const RenderFrame& frame, const FramePlan& plan) override;

 private:
  struct SurfaceUniforms {
    GLint viewProjection, emission, rim;
    GLint cameraPosition, lightDirection, lightColor, ambient, fogColor, fog;
  };
  // The surface shader built for one kind of look.
  struct Surface {
    GlShaderProgram program;
    SurfaceUniforms uniforms{};
  };
  enum SurfaceKind { kUnlit, kLit, kLitRim, kSurfaceKinds };
  struct StreamedUniforms {
    GLint viewProjection, sprite, cameraPosition, fogColor, fog;
  };
  // One item of a batch, as the surface shader reads it per instance.
  struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
  };
  struct SkyUniforms {
    GLint bottom, top, viewport;
  };

  GlGraphicsDevice() = default;
  bool Initialise(std::string& error);
  void ClearTarget(const FrameCamera& camera, const CameraPass& pass);
  void DrawSky(const Material& sky, const CameraPass& pass);
  void SetPassUniforms(const RenderFrame& frame, const FrameCamera& camera, const CameraPass& pass);
  static SurfaceKind KindOf(const Material& material);
  void SetMaterial(const Material& material, const Surface& surface);
  void UploadInstances(const RenderFrame& frame, const CameraPass& pass);
  // Draws the batches of `items`, whose instances start at instance `firstInstance`.
  void DrawBatches(const RenderFrame& frame, const std::vector<std::size_t>& items,
                   const std::vector<DrawBatch>& batches, std::size_t firstInstance);
  void DrawCameraFacing(const RenderFrame& frame, const FrameCamera& camera,
                        const CameraPass& pass);
  void DrawStreamed();

  bool es_ = false;
  Surface surfaces_[kSurfaceKinds];
  GlShaderProgram streamedProgram_;
  GlShaderProgram sky_;
  StreamedUniforms streamedUniforms_{};
  SkyUniforms skyUniforms_{};
  std::vector<Instance> instances_;  // kept between frames for its storage
  GLuint instanceBuffer_ = 0;
  GlMeshCache meshes_;
  GLuint emptyVertexArray_ = 0;  // core profiles draw nothing without a bound array
  GLuint streamVertexArray_ = 0;
  GLuint streamVertexBuffer_ = 0;
  GLuint streamIndexBuffer_ = 0;
  CameraFacingGeometry streamed_;
  Material defaultMaterial_;
};

}  // namespace engine
