/*
 * Drives the share sheet inside a running world, with taps that come from a scripted input
 * backend. SetUp installs a sheet whose copy callback appends to a vector, Show puts up a text,
 * Tap presses a button found by its path, and the tests compare the sheet and the vector with what
 * they expect. The world is stepped after Show before a test looks at the sheet.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/sdk/DesktopShareSheet.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// The desktop share sheet inside a running app: the text on a sheet, Copy and Close buttons.
class DesktopShareSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Use takes over the object, so this plain pointer is good only while that sheet stays
    // installed.
    sheet = &Sdk::Current().Use(std::make_unique<DesktopShareSheet>([this](const std::string& t) {
      copied.push_back(t);
      return true;
    }));
    world.Step();
  }
  void Tap(const char* path) {
    Transform* found = sheet->sheet()->transform()->Find(path);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(found, nullptr) << path;
    auto* rect = dynamic_cast<RectTransform*>(found);
    // The press goes in as a screen position at the button's centre, not as a direct call on the
    // button.
    InputSystem::Current()->backendAs<ScriptedInputBackend>()->Tap(rect->PixelRect().center());
    world.Step(3);
  }

  // Declared first, so the world is built before the other members and destroyed after them.
  testing_support::TestWorld world;
  DesktopShareSheet* sheet = nullptr;
  std::vector<std::string> copied;
};

TEST_F(DesktopShareSheetTest, ShowsTheTextAndCopiesItToTheClipboard) {
  const std::string text = "Get it Here.\n \nAndroid : https://play.example/b";
  sheet->Show({"\"BRINDLOW\"", text, ""});
  world.Step();
  ASSERT_TRUE(sheet->showing());
  EXPECT_EQ(sheet->sheet()
                ->transform()
                ->Find("Dimmer/Card/Text")
                ->gameObject()
                ->GetComponent<Text>()
                ->text,
            text);
  Tap("Dimmer/Card/Copy");
  // One tap gives exactly one entry, with the line breaks and the lone space unchanged.
  EXPECT_EQ(copied, std::vector<std::string>{text});
  EXPECT_TRUE(sheet->showing());
  Tap("Dimmer/Card/Close");
  world.Step();
  EXPECT_FALSE(sheet->showing());
}

TEST_F(DesktopShareSheetTest, ANewRequestReplacesTheOpenSheet) {
  sheet->Show({"a", "first", ""});
  world.Step();
  GameObject* first = sheet->sheet();
  sheet->Show({"b", "second", ""});
  world.Step(2);
  // The old pointer is only compared, not followed, because its object may be gone by now.
  EXPECT_NE(sheet->sheet(), first);
  EXPECT_EQ(sheet->shownText(), "second");
}

}  // namespace
}  // namespace engine
