/*
 * Lets UI tests drive a world frame by frame: scripted touches go in through `input`, a step runs
 * the frame, and the result is read from `ui` or from the elements themselves. Element and Box
 * build the hierarchy under the canvas, Add hangs components on it, and Frame steps once and hands
 * back what the UI system recorded. The engine inside `world` takes over the systems, so the
 * pointers kept beside it are borrowed and must not be deleted.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace ui_testing {

// An unset BRINDLOW_ASSETS gives an empty path, not an error.
inline std::filesystem::path AssetsDir() {
  const char* assets = std::getenv("BRINDLOW_ASSETS");
  return assets ? std::filesystem::path(assets) : std::filesystem::path();
}

// A fresh app with scripted input, a UI system over the default 540 x 960 screen (half the
// reference resolution, so one canvas unit is half a pixel) and an empty canvas.
class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(std::filesystem::path assets = AssetsDir()) {
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    // The raw pointer has to be taken before the move, which leaves `backend` null.
    input = backend.get();
    world.engine().AddSystem(std::make_unique<engine::InputSystem>(std::move(backend)));
    ui = world.engine().AddSystem(std::make_unique<engine::UiSystem>(std::move(assets)));
    canvasObject = engine::CreateUiObject("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
  }

  // An element under `parent` (the canvas when null).
  engine::RectTransform* Element(const char* name, engine::Vector2 anchorMin,
                                 engine::Vector2 anchorMax, engine::Vector2 pivot,
                                 engine::Vector2 position, engine::Vector2 size,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject* object =
        engine::CreateUiObject(name, parent ? parent : canvasObject->transform());
    // The cast is unchecked and relies on CreateUiObject giving its object a RectTransform.
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->Place(anchorMin, anchorMax, pivot, position, size);
    return rect;
  }
  // A centred element of `size` at canvas position `position`.
  engine::RectTransform* Box(const char* name, engine::Vector2 position, engine::Vector2 size,
                             engine::Transform* parent = nullptr) {
    // Both anchors sit at the parent's centre, so the position is an offset from there: {0, 600}
    // under the canvas is pixel (270, 780) on the default screen.
    return Element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, parent);
  }
  template <typename T>
  static T* Add(engine::RectTransform* rect) {
    return rect->gameObject()->AddComponent<T>();
  }

  const engine::UiFrame& Frame() {
    // Two calls are two frames of the world, not two looks at the same one.
    world.Step();
    return ui->lastFrame();
  }

  testing_support::TestWorld world;
  engine::ScriptedInputBackend* input = nullptr;
  engine::UiSystem* ui = nullptr;
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected,
                           float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace ui_testing
