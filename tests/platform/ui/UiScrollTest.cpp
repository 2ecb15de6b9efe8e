#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

namespace {

using engine::Vector2;

// A 400 x 400 masked viewport in the middle of the 540 x 960 screen (pixels 170..370 and
// 380..580), holding a 400 x 1200 column of three 400-unit rows, each a button.
class UiScrollTest : public ui_testing::UiTest {
 protected:
  UiScrollTest() {
    viewport = Box("Viewport", {0, 0}, {400, 400});
    Add<engine::Image>(viewport)->color = {1, 1, 1, 0};
    Add<engine::RectMask>(viewport);
    content = Element("Content", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 1200}, viewport);
    scroll = Add<engine::ScrollRect>(viewport);
    scroll->content = engine::Ref<engine::RectTransform>(content);
    for (int row = 0; row < 3; ++row) {
      auto* cell =
          Element("Row", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -400.0f * row}, {400, 400}, content);
      Add<engine::Image>(cell);
      Add<engine::Button>(cell)->onClick.AddListener([this, row] { clicked.push_back(row); });
    }
    world.Step();
  }

  engine::RectTransform* viewport = nullptr;
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(UiScrollTest, OnlyWhatIsInsideTheMaskIsDrawnAndPressed) {
  // Row 1 lies just below the viewport: not drawn, and a tap there reaches nothing.
  int rowsDrawn = 0;
  for (const auto& record : Frame().records)
    if (record.name == "Row") ++rowsDrawn;
  EXPECT_EQ(rowsDrawn, 1);
  input->Tap({270, 300});
  world.Step();
  EXPECT_TRUE(clicked.empty());
  input->Tap({270, 480});
  world.Step();
  EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(UiScrollTest, WheelAndDragMoveTheContentWithinItsEnds) {
  EXPECT_FLOAT_EQ(scroll->MaxOffset(), 800.0f);
  scroll->wheelStep = 300.0f;
  input->MoveTo({270, 480}).Scroll(-1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(scroll->Offset(), 300.0f);
  input->Scroll(-5.0f);
  world.Step();
  EXPECT_FLOAT_EQ(scroll->Offset(), 800.0f);
  input->MoveTo({20, 20}).Scroll(3.0f);  // away from the viewport: nothing moves
  world.Step();
  EXPECT_FLOAT_EQ(scroll->Offset(), 800.0f);

  // A drag down of 100 pixels (200 units at half a pixel each) clicks nothing.
  input->Press({270, 480}).DragTo({270, 380}, 5).Then().Release();
  world.Step(8);
  EXPECT_FLOAT_EQ(scroll->Offset(), 600.0f);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(UiScrollTest, APressOnSomethingDrawnOverTheListDoesNotScrollIt) {
  auto* cover = Box("Pop-up", {0, 0}, {400, 400});
  Add<engine::Image>(cover);
  world.Step();
  input->Press({270, 480}).DragTo({270, 300}, 5).Then().Release();
  world.Step(8);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0.0f);
}

TEST_F(UiScrollTest, EachFingerKeepsItsOwnPressTheListFollowsOnlyTheFirst) {
  auto* close = Box("Close", {0, 600}, {200, 200});  // pixels 220..320 and 730..830
  Add<engine::Image>(close);
  int closed = 0;
  Add<engine::Button>(close)->onClick.AddListener([&closed] { ++closed; });
  world.Step();

  // Finger 0 drags the list up by 50 pixels (at half a pixel a unit); meanwhile finger 1 taps Close
  // and finger 2 pinches on the list.
  input->TouchDown(0, {270, 450}).TouchDown(2, {300, 500}).Then();
  for (int i = 1; i <= 5; ++i) {
    input->TouchMove(0, {270, 450.0f + 10.0f * i}).TouchMove(2, {300, 500.0f - 10.0f * i});
    if (i == 2) input->TouchDown(1, {270, 780});
    if (i == 3) input->TouchUp(1);
    input->Then();
  }
  input->TouchUp(0).TouchUp(2);
  world.Step(8);
  // 40 of the 50 pixels: the first step is within the drag threshold.
  EXPECT_FLOAT_EQ(scroll->Offset(), 80.0f);
  EXPECT_EQ(closed, 1) << "the tap during the drag clicked";
  EXPECT_TRUE(clicked.empty()) << "the dragging fingers clicked no row";
}

}  // namespace
