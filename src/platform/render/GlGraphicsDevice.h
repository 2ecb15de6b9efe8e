#pragma once

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/CameraFacingGeometry.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShaderProgram.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Material.h"

namespace engine {

// The OpenGL 3.3 core / OpenGL ES 3.0 back end: forward shading with two directional lights,
// soft ambient, optional rim, linear fog and a gradient sky; transparent items, trails and
// particles are alpha blended after the opaque items. Draws into whatever framebuffer is bound.
// Create and destroy it while its GL context is current.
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
    GLint model, normalMatrix, viewProjection, color, emission, lit, rim, sprite;
    GLint cameraPosition, lightDirection, lightColor, ambient, fogColor, fog;
  };
  struct SkyUniforms {
    GLint bottom, top, viewport;
  };

  GlGraphicsDevice() = default;
  bool Initialise(std::string& error);
  void ClearTarget(const FrameCamera& camera, const CameraPass& pass);
  void DrawSky(const Material& sky, const CameraPass& pass);
  void SetPassUniforms(const RenderFrame& frame, const FrameCamera& camera, const CameraPass& pass);
  void SetMaterial(const Material& material, bool sprite);
  void DrawItems(const RenderFrame& frame, const std::vector<std::size_t>& items);
  void DrawCameraFacing(const RenderFrame& frame, const FrameCamera& camera,
                        const CameraPass& pass);
  void DrawStreamed();

  bool es_ = false;
  GlShaderProgram surface_;
  GlShaderProgram sky_;
  SurfaceUniforms surfaceUniforms_{};
  SkyUniforms skyUniforms_{};
  GlMeshCache meshes_;
  GLuint emptyVertexArray_ = 0;  // core profiles draw nothing without a bound array
  GLuint streamVertexArray_ = 0;
  GLuint streamVertexBuffer_ = 0;
  GLuint streamIndexBuffer_ = 0;
  CameraFacingGeometry streamed_;
  Material defaultMaterial_;
  Material vertexColorMaterial_{"Vertex-Color"};
};

}  // namespace engine
