/*
 * Drives UI buttons with scripted input and checks which clicks arrive, what is tinted and what is
 * drawn. The fixture builds one button whose click binding writes 7 to a recorder; a test queues
 * presses, touches or moves on the input and then steps the world, which plays them frame by
 * frame. Results are read back from the recorder's calls, the button's state and tint, the last
 * frame's draw records and the log. Queued input has no effect until a step runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/MethodBinding.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::MethodBinding;
using engine::Vector2;

// Keeps the calls in the order they came. Pressed takes no argument and stores -1, which no
// binding here passes, so it can be told from PressedWith.
class Recorder : public engine::Behaviour {
  ENGINE_COMPONENT(Recorder)
  std::vector<int> calls;
  void Pressed() { calls.push_back(-1); }
  void PressedWith(int value) { calls.push_back(value); }
};

// Counts its OnGUI passes apart from what they draw, so a test can see that OnGUI ran even when no
// frame was built.
class FpsLabel : public engine::Behaviour {
  ENGINE_COMPONENT(FpsLabel)
  int passes = 0;
  void OnGUI() override {
    ++passes;
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::UpperCenter;
    style.fontSize = 19;
    style.normal.textColor = Color::red();
    engine::GUI::Label({0, 0, 540, 19}, " (60 fps)", style);
  }
};

// Pixel y grows upwards, so the smaller y of kOffButton is lower on the screen.
constexpr Vector2 kOnButton{270, 480};   // the centre of the button
constexpr Vector2 kOffButton{270, 100};  // well below it

class UiEventTest : public ui_testing::UiTest {
 protected:
  UiEventTest() {
    // A binding finds its method by the name registered here; an unregistered name calls nothing
    // and is logged on the click.
    engine::ComponentRegistry::Register<Recorder>("Recorder")
        .Method("Pressed", &Recorder::Pressed)
        .Method("PressedWith", &Recorder::PressedWith);
    recorder = world.Create("Manager")->AddComponent<Recorder>();
    // Sizes are in canvas units, half a pixel each: 400 x 200 units make 200 x 100 pixels around
    // (270, 480).
    playRect = Box("Play", {0, 0}, {400, 200});  // pixels 170..370 x 430..530
    playImage = Add<Image>(playRect);
    play = Add<Button>(playRect);
    play->onClick.bindings.push_back(MethodBinding::To(*recorder, "PressedWith", 7));
  }

  // Presses and releases within a single step, so a click has already been recorded when this
  // returns.
  void Tap(Vector2 at) {
    input->Tap(at);
    world.Step();
  }

  Recorder* recorder = nullptr;
  engine::RectTransform* playRect = nullptr;
  Image* playImage = nullptr;
  Button* play = nullptr;
};

TEST_F(UiEventTest, ATapOnAButtonCallsItsBindingsWithTheirArgumentsThenItsListeners) {
  // The constructor's binding comes first and gives 7, this one gives -1 and the listener 100;
  // comparing the whole vector checks the order as well as the count.
  play->onClick.bindings.push_back(MethodBinding::To(*recorder, "Pressed"));
  play->onClick.AddListener([this] { recorder->calls.push_back(100); });
  world.Step();
  Tap(kOnButton);
  EXPECT_EQ(recorder->calls, (std::vector<int>{7, -1, 100}));
}

TEST_F(UiEventTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  world.Step();
  // Each Then moves what follows to the next frame: press in frame 1, nothing new in frame 2,
  // release in frame 3. Step(2) therefore stops just before the release.
  input->Press(kOnButton).Then().Then().Release();
  world.Step(2);
  EXPECT_TRUE(recorder->calls.empty());  // pressed, not yet released
  world.Step();
  EXPECT_EQ(recorder->calls, (std::vector<int>{7}));

  // One drag starts on the button and ends off it, the other the reverse. The count stays at the 1
  // from above, so neither end is enough alone.
  input->Press(kOnButton).DragTo(kOffButton, 2).Then().Release();
  world.Step(4);
  input->Press(kOffButton).DragTo(kOnButton, 2).Then().Release();
  world.Step(4);
  EXPECT_EQ(recorder->calls.size(), 1u);  // neither drag was a click
}

TEST_F(UiEventTest, TheTopmostElementTakesThePress) {
  // At half a pixel a unit the cover spans only pixels 245..295 x 455..505, but that includes the
  // tapped point. It has no click handler and still keeps the press from the button.
  Image* cover = Add<Image>(Box("Cover", {0, 0}, {100, 100}));  // drawn after the button
  world.Step();
  Tap(kOnButton);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_TRUE(ui->IsPointerOverUi());

  cover->raycastTarget = false;
  Tap(kOnButton);
  EXPECT_EQ(recorder->calls.size(), 1u);

  // A label on the button passes the press up to it.
  auto* label = Add<engine::Text>(Box("Label", {0, 0}, {400, 200}, playRect));
  label->text = "PLAY";
  Tap(kOnButton);
  EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(UiEventTest, EachFingerPressesItsOwnButtonAndAButtonClicksOnceAFrame) {
  // A finger holds the button and slides off it while another taps it: one click, the tap's.
  input->TouchDown(0, kOnButton).Then().TouchDown(1, kOnButton).TouchMove(0, kOffButton).Then();
  // Finger 1 lifts in frame 3 on the button and clicks; finger 0 lifts in frame 4 away from it and
  // does not.
  input->TouchUp(1).Then().TouchUp(0);
  world.Step(4);
  EXPECT_EQ(recorder->calls.size(), 1u);

  // The mouse and the touch the window reports for it let go together: still one click.
  input->Press(kOnButton).TouchDown(0, kOnButton).Then().Release().TouchUp(0);
  // Both presses fall in frame 1 and both releases in frame 2. Counted separately, they would
  // bring the total to 3.
  world.Step(2);
  EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(UiEventTest, CanvasesWithAHigherSortingOrderAreOnTop) {
  engine::GameObject* overlayObject = engine::CreateUiObject("Overlay");
  auto* overlay = overlayObject->AddComponent<engine::Canvas>();
  auto* shade = engine::CreateUiObject("Shade", overlayObject->transform());
  // Anchored corner to corner with no extra size, the shade fills its canvas and so lies over the
  // button.
  static_cast<engine::RectTransform*>(shade->transform())
      ->Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  shade->AddComponent<Image>();
  overlay->sortingOrder = 1;
  world.Step();
  Tap(kOnButton);
  EXPECT_TRUE(recorder->calls.empty());
  // Records are in drawing order, so the last is the topmost; drawing and pressing must agree on
  // which canvas that is.
  EXPECT_EQ(ui->lastFrame().records.back().name, "Shade");

  overlay->sortingOrder = -1;
  world.Step();
  Tap(kOnButton);
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_EQ(ui->lastFrame().records.back().name, "Play");
}

// Each switch is turned off alone and restored before the next, so every missed click has one
// cause. The last tap shows that restoring them all brings the click back.
TEST_F(UiEventTest, InertButtonsAndGroupsDoNotClick) {
  play->interactable = false;
  world.Advance(0.2f);  // past the 0.1 s cross-fade
  EXPECT_EQ(playImage->tint(), play->colors.disabledColor);
  Tap(kOnButton);
  EXPECT_TRUE(recorder->calls.empty());
  play->interactable = true;

  auto* group =
      Add<engine::CanvasGroup>(static_cast<engine::RectTransform*>(canvasObject->transform()));
  // The group sits on the canvas object, an ancestor of the button, so its setting reaches down
  // the hierarchy.
  group->interactable = false;
  Tap(kOnButton);
  EXPECT_TRUE(recorder->calls.empty());
  group->interactable = true;

  play->SetEnabled(false);
  Tap(kOnButton);
  EXPECT_TRUE(recorder->calls.empty());
  play->SetEnabled(true);

  Tap(kOnButton);
  EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(UiEventTest, AGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
  engine::RectTransform* cover = Box("Cover", {0, 0}, {100, 100});
  Add<Image>(cover);
  world.Step();
  Tap(kOnButton);
  EXPECT_TRUE(recorder->calls.empty());
  // The group is on the cover itself and lets the press through although the image's own
  // raycastTarget is untouched.
  Add<engine::CanvasGroup>(cover)->blocksRaycasts = false;
  Tap(kOnButton);
  EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(UiEventTest, AHeldButtonShowsThePressedTint) {
  world.Step();
  EXPECT_EQ(playImage->tint(), play->colors.normalColor);
  // With no release queued, the press stays held through all the frames of the advance.
  input->Press(kOnButton);
  world.Advance(0.2f);  // past the 0.1 s cross-fade
  EXPECT_EQ(play->state(), Button::State::Pressed);
  EXPECT_EQ(playImage->tint(), play->colors.pressedColor);
  EXPECT_EQ(ui->lastFrame().Find("Play")->color, play->colors.pressedColor);
  // The press is still held; leaving the button is enough to bring the normal tint back.
  input->MoveTo(kOffButton);
  world.Advance(0.2f);
  EXPECT_EQ(playImage->tint(), play->colors.normalColor);
}

TEST_F(UiEventTest, BindingsThatCannotBeCalledAreLogged) {
  // Drops the fixture's working binding, leaving just the two that must fail.
  play->onClick.bindings.clear();
  play->onClick.bindings.push_back(MethodBinding::To(*recorder, "NoSuchMethod"));
  Recorder* gone = world.Create("Gone")->AddComponent<Recorder>();
  play->onClick.bindings.push_back(MethodBinding::To(*gone, "Pressed"));
  // Destroyed after it was bound, with a method that is registered, so the reason logged must be
  // the target and not the name.
  engine::Destroy(gone->gameObject());
  world.Step();
  Tap(kOnButton);
  // Both messages are expected from one tap: the first failure does not keep the second binding
  // from being tried.
  EXPECT_TRUE(engine::Log::Contains(
      "Button 'Play': cannot call Recorder.NoSuchMethod: the method is not registered"));
  EXPECT_TRUE(engine::Log::Contains(
      "Button 'Play': cannot call Recorder.Pressed: its target is missing or destroyed"));
}

TEST_F(UiEventTest, AnInstantiatedButtonCallsTheCopyOfItsTarget) {
  engine::RectTransform* row = Box("Row", {0, 0}, {200, 100});
  // The target is on the copied object itself. Had the copy's binding kept pointing at the
  // original, the 3 would land in own.
  Recorder* own = row->gameObject()->AddComponent<Recorder>();
  Add<Image>(row);
  Button* button = Add<Button>(row);
  button->onClick.bindings.push_back(MethodBinding::To(*own, "PressedWith", 3));
  // Keeps the original from taking presses; the copy is switched on explicitly below.
  row->gameObject()->SetActive(false);

  engine::GameObject* copy = engine::Instantiate(*row->gameObject(), canvasObject->transform());
  copy->SetActive(true);
  static_cast<engine::RectTransform*>(copy->transform())->anchoredPosition = {0, -600};
  world.Step();
  Tap({270, 180});  // the copy, 300 pixels below the centre
  EXPECT_EQ(copy->GetComponent<Recorder>()->calls, (std::vector<int>{3}));
  EXPECT_TRUE(own->calls.empty());
}

TEST_F(UiEventTest, OnGuiLabelsAreDrawnOnTopInTopLeftPixels) {
  world.Create("Fps")->AddComponent<FpsLabel>();
  const engine::UiFrame& frame = Frame();
  ASSERT_FALSE(frame.records.empty());
  const engine::UiDrawRecord& label = frame.records.back();
  EXPECT_EQ(label.kind, engine::UiDrawRecord::Kind::Label);
  EXPECT_EQ(label.text, " (60 fps)");
  EXPECT_EQ(label.color, Color::red());
  EXPECT_FLOAT_EQ(label.fontSize, 19.0f);
  // GUI rects count from the top left, draw records from the bottom left: 960 - 0 - 19 = 941.
  ui_testing::ExpectRectNear(label.rect, {0, 941, 540, 19});

  engine::GUI::Label({0, 0, 10, 10}, "outside");
  engine::GUI::Label({0, 0, 10, 10}, "outside");
  int lines = 0;
  for (const auto& line : engine::Log::Lines())
    if (line == "GUI.Label is only drawn inside OnGUI.") ++lines;
  // Two calls outside OnGUI leave one line: the message is not repeated.
  EXPECT_EQ(lines, 1);
}

// Headless runs build no frames: the game's OnGUI still runs, quietly, and nothing is drawn
// or rendered until a frame is asked for.
TEST_F(UiEventTest, WithoutFramesOnGuiStillRunsAndNothingIsBuilt) {
  auto* render = world.engine().GetSystem<engine::RenderSystem>();
  ASSERT_NE(render, nullptr);
  // Taken as a baseline, since the check below is that the count does not move.
  const auto rendered = render->device().FramesRendered();
  render->renderEveryFrame = false;
  ui->buildEveryFrame = false;
  auto* fps = world.Create("Fps")->AddComponent<FpsLabel>();
  world.Create("Cam")->AddComponent<engine::Camera>();

  world.Step(3);
  EXPECT_EQ(fps->passes, 3);
  EXPECT_TRUE(ui->lastFrame().records.empty());
  EXPECT_EQ(render->device().FramesRendered(), rendered);
  for (const auto& line : engine::Log::Lines())
    EXPECT_NE(line, "GUI.Label is only drawn inside OnGUI.");
  EXPECT_EQ(render->BuildFrame().cameras.size(), 1u);

  ui->buildEveryFrame = true;
  world.Step();
  // One more step adds one pass: building a frame does not run OnGUI a second time.
  EXPECT_EQ(fps->passes, 4);
  ASSERT_FALSE(ui->lastFrame().records.empty());
  EXPECT_EQ(ui->lastFrame().records.back().text, " (60 fps)");
}

}  // namespace
