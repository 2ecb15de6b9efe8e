/*
 * Checks that a menu described in JSON becomes a working UI: its rectangles, sprites, text and
 * button bindings. The fixture registers the component types and points the content library at a
 * temporary folder. Load writes the JSON there, loads it as a scene and returns the error text,
 * which is empty on success. The tests then look up the created components, compare them with the
 * JSON and tap the button, or read the error of a load that must fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "UiFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Objects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

// The target of the JSON button's binding. The value starts at -1, so a call with the argument 1
// can be told from no call at all.
class ClickCounter : public Behaviour {
  ENGINE_COMPONENT(ClickCounter)
  int lastValue = -1;
  void SoundBtnFunc(int value) { lastValue = value; }
};

class UiContentTest : public ui_testing::UiTest {
 protected:
  UiContentTest() {
    // The type and method names used in the JSON are resolved through the registry, so both
    // registrations have to come before a scene is loaded.
    RegisterUiTypes();
    ComponentRegistry::Register<ClickCounter>("ClickCounter")
        .Method("SoundBtnFunc", &ClickCounter::SoundBtnFunc);
    std::filesystem::create_directories(assets.path() / "scenes");
    ContentLibrary::Of(world.engine()).SetAssetsDir(assets.path());
  }

  std::string Load(const std::string& json) {
    // The stream is a temporary that closes at the end of this statement, so the JSON is
    // completely on disk before the load reads it.
    std::ofstream(assets.path() / "scenes/Menu.json") << json;
    world.engine().RegisterBuildScene(1, "Menu", [this](Scene& scene, std::string& error) {
      return ContentLibrary::Of(world.engine()).LoadScene(scene, "scenes/Menu.json", error);
    });
    // The load is asynchronous; one step is enough for it to finish here, and its error is read
    // after that.
    auto load = world.engine().LoadSceneAsync(1);
    world.Step();
    return load->error;
  }

  testing_support::TempDir assets;
};

TEST_F(UiContentTest, AMenuIsAuthoredInASceneFile) {
  ASSERT_EQ(Load(R"json({"children": [
    {"name": "Manager", "components": [{"type": "ClickCounter"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "SoundOn", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]},
         {"type": "Image", "sprite": "RoundedRect:40", "color": "#FFCC00",
          "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5},
         {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
          "onClick": {"bindings": [{"target": "/Manager", "component": "ClickCounter",
                                    "method": "SoundBtnFunc", "arg": 1}]}}],
        "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]},
            {"type": "Text", "text": "ON", "fontSize": 40, "alignment": "MiddleCenter"},
            {"type": "Outline", "effectDistance": [2, -2]}]}]}]}]})json"),
            "");
  world.Step();
  auto* image = FindObjectOfType<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite.kind, Sprite::Kind::RoundedRect);
  EXPECT_FLOAT_EQ(image->sprite.cornerRadius, 40.0f);
  EXPECT_EQ(image->imageType, ImageType::Filled);
  // The anchors and pivot are the top right corner of the 540 x 960 screen, and a canvas unit is
  // half a pixel: the right edge is 540 - 10 = 530, the top is 960 - 10 = 950, and 200 x 100 units
  // make 100 x 50 pixels.
  ui_testing::ExpectRectNear(image->rectTransform()->PixelRect(), {430, 900, 100, 50});
  auto* label = FindObjectOfType<Text>();
  ASSERT_NE(label, nullptr);
  // Anchors from 0 to 1 with a zero sizeDelta stretch the label over its parent, so it has the
  // button's rectangle.
  ui_testing::ExpectRectNear(label->rectTransform()->PixelRect(), {430, 900, 100, 50});
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(ui->lastFrame().Find("Label")->text, "ON");

  input->Tap({470, 925});
  world.Step();
  EXPECT_EQ(FindObjectOfType<ClickCounter>()->lastValue, 1);
}

TEST_F(UiContentTest, ABadSpriteNameFailsTheLoadNamingIt) {
  const std::string error = Load(R"json({"children": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Icon", "components": [{"type": "RectTransform"},
                                      {"type": "Image", "sprite": "../../secret"}]}]}]})json");
  // The message has to name both the scene file and the rejected sprite, so that an author can
  // find the mistake.
  EXPECT_NE(error.find("scenes/Menu.json"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown sprite \"../../secret\""), std::string::npos) << error;
}

}  // namespace
