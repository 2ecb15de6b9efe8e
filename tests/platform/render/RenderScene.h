#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullGraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace render_test {

// A fresh app with the render system on its own null device, and builders for the scene
// objects the render tests need.
struct RenderScene {
  testing_support::TestWorld world;
  engine::RenderSystem* render = world.engine().AddSystem(std::make_unique<engine::RenderSystem>());

  const engine::RenderFrame& LastFrame() { return render->nullDevice()->LastFrame(); }

  engine::Camera* AddCamera(const char* name, const engine::Vector3& position,
                            const char* tag = "MainCamera") {
    engine::GameObject* object = world.Create(name);
    object->SetTag(tag);
    object->transform()->SetPosition(position);
    return object->AddComponent<engine::Camera>();
  }

  engine::MeshRenderer* AddShape(const char* mesh, const engine::Vector3& position) {
    engine::GameObject* object = world.Create(mesh);
    object->transform()->SetPosition(position);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    return renderer;
  }
};

}  // namespace render_test
