/*
 * Pins down how canvas units become pixels: the scale factor for a screen size, and the rectangle
 * that follows from anchors, pivot, position and size. Most tests place an element, step the world
 * and compare its PixelRect with numbers worked out by hand for the 540 x 960 screen, where the
 * scale is 0.5. The others change something after a first layout, such as the screen size, the
 * position or the anchors, or copy a prefab, and check which value is kept. The last two cover how
 * an object with a plain transform comes by a RectTransform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiFixture.h"
#include "platform/core/Objects.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"

namespace {

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using ui_testing::ExpectRectNear;

// `match` weighs the two axes: 0 takes the scale from the width, 1 from the height.
struct ScaleCase {
  const char* name;
  Vector2 screen;
  float match;
  float scale;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceResolutionToTheScreen) {
  const ScaleCase& c = GetParam();
  EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f);
}

// At a match of 0.5 the scale is the square root of the product of both ratios. For
// TallPhoneBetween that is sqrt(1 * 1.21875) = 1.10397; for Landscape 1.7778 * 0.5625 = 1, so the
// two axes cancel out.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"DefaultWindow", {540, 960}, 0.5f, 0.5f},
                      ScaleCase{"Reference", {1080, 1920}, 0.0f, 1.0f},
                      ScaleCase{"TallPhoneMatchingWidth", {1080, 2340}, 0.0f, 1.0f},
                      ScaleCase{"TallPhoneMatchingHeight", {1080, 2340}, 1.0f, 1.21875f},
                      // Halfway between the two, in log space.
                      ScaleCase{"TallPhoneBetween", {1080, 2340}, 0.5f, 1.103970f},
                      ScaleCase{"Landscape", {1920, 1080}, 0.5f, 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

class UiLayoutTest : public ui_testing::UiTest {};

// Position and size are in canvas units; the size is added to the span between the anchors, so it
// may be zero or negative on a stretched axis.
struct AnchorCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect pixels;  // on the 540 x 960 screen: half a pixel per canvas unit
};

TEST_F(UiLayoutTest, AnchorsPivotPositionAndSizePlaceThePixelRectangle) {
  // For the bar across the top, the anchors span the full 1080 units and the size adds 0, while
  // the height is 0 + 120. The pivot at the top edge hangs it from y 1920, which gives units
  // 1800..1920 and pixels 900..960. For the margins, 1080 - 40 = 1040 units leave 20 units, or 10
  // pixels, on either side.
  const AnchorCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {220, 455, 100, 50}},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 100}, {10, 895, 50, 50}},
      {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {485, 5, 50, 25}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {10, 10, 520, 940}},
      {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 900, 540, 60}},
      {"pivot off centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 200},
       {80, 40},
       {320, 580, 40, 20}},
  };
  for (const AnchorCase& c : cases) {
    // Elements of earlier cases stay on the canvas; each hangs from the canvas itself, so they do
    // not move one another.
    RectTransform* rect = Element(c.what, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    world.Step();
    SCOPED_TRACE(c.what);
    ExpectRectNear(rect->PixelRect(), c.pixels);
    // A canvas element's world position is the pixel position of its pivot.
    const Vector2 pivotPixel = c.pixels.PointAt(c.pivot);
    EXPECT_NEAR(rect->position().x, pivotPixel.x, 1e-3f);
    EXPECT_NEAR(rect->position().y, pivotPixel.y, 1e-3f);
  }
}

TEST_F(UiLayoutTest, ChildrenAreAnchoredInTheirParentsRectangle) {
  RectTransform* panel = Box("Panel", {0, 0}, {400, 200});
  // Half the panel's width is 200 units, plus 0; its height is 200 - 20 = 180. From the panel's
  // lower left corner the fill starts 10 units in, at pixel 175, and measures 100 x 90 pixels.
  RectTransform* fill = Element("Fill", {0, 0}, {0.5f, 1}, {0, 0}, {10, 0}, {0, -20}, panel);
  world.Step();
  // The panel spans canvas x -200..200, y -100..100, i.e. pixels 170..370 and 430..530.
  ExpectRectNear(fill->PixelRect(), {175, 430, 100, 90});
}

TEST_F(UiLayoutTest, AResizedScreenKeepsAnchoredPositions) {
  RectTransform* corner = Element("Coins", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50});
  world.Step();
  // The top right corner lies at units (1060, 1900), which is pixel (530, 950); 50 x 25 pixels
  // reach left and down from there.
  ExpectRectNear(corner->PixelRect(), {480, 925, 50, 25});
  engine::Screen::SetSize(1080, 2340);  // a taller phone
  world.Step();
  // About 1.104, which puts the left edge near pixel 947.5. The 120 and 70 below are the 20-unit
  // margin plus the element's width or height.
  const float s = Canvas::ScaleFor({1080, 2340}, {1080, 1920}, 0.5f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
  ExpectRectNear(corner->PixelRect(), {1080 - 120 * s, 2340 - 70 * s, 100 * s, 50 * s}, 1e-2f);
  EXPECT_EQ(corner->CurrentAnchoredPosition(), (Vector2{-20, -20}));
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* marker = Element("Marker", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  world.Step();
  marker->SetPosition({100, 200, 0});  // a pixel, as the screen effects are placed
  // Read before the next step: the conversion from pixels, here 100 / 0.5 = 200, does not wait for
  // a layout.
  EXPECT_EQ(marker->CurrentAnchoredPosition(), (Vector2{200, 400}));
  world.Step();
  EXPECT_NEAR(marker->PixelRect().center().x, 100.0f, 1e-3f);
  EXPECT_NEAR(marker->PixelRect().center().y, 200.0f, 1e-3f);

  // Changing the anchors afterwards keeps the anchored position, as authored.
  marker->anchorMin = marker->anchorMax = {1, 1};
  world.Step();
  EXPECT_EQ(marker->CurrentAnchoredPosition(), (Vector2{200, 400}));
  // The offset of 100 pixels now counts from the right edge: 540 + 100 = 640, off the screen.
  EXPECT_NEAR(marker->PixelRect().center().x, 640.0f, 1e-3f);
}

TEST_F(UiLayoutTest, InstancesUnderAParentKeepTheirAuthoredAnchoredPosition) {
  engine::GameObject* prefab = engine::CreateUiObject("Popup");
  auto* rect = static_cast<RectTransform*>(prefab->transform());
  rect->Place({0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 100});
  // Stretched over the popup and 20 units smaller, so it keeps 5 pixels of margin on each side.
  RectTransform* child = Element("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, rect);

  engine::GameObject* copy = engine::Instantiate(*prefab, canvasObject->transform());
  world.Step();
  auto* copyRect = static_cast<RectTransform*>(copy->transform());
  ExpectRectNear(copyRect->PixelRect(), {10, 895, 50, 50});
  auto* copyChild = static_cast<RectTransform*>(copy->transform()->GetChild(0));
  // The copy must have a child of its own, not share the prefab's.
  ASSERT_NE(copyChild, child);
  ExpectRectNear(copyChild->PixelRect(), {15, 900, 40, 40});

  // Placed at a pixel instead, it keeps that pixel.
  engine::GameObject* placed = engine::Instantiate(
      *prefab, {300, 300, 0}, engine::Quaternion::identity(), canvasObject->transform());
  world.Step();
  // The pivot is the top left corner, so the rectangle hangs down from pixel y 300 to 250.
  EXPECT_NEAR(placed->transform()->position().x, 300.0f, 1e-3f);
  ExpectRectNear(static_cast<RectTransform*>(placed->transform())->PixelRect(), {300, 250, 50, 50});
}

TEST_F(UiLayoutTest, ScaleAndRotationOfAnElementTransformItsCorners) {
  RectTransform* badge = Box("Badge", {0, 0}, {100, 100});
  badge->SetLocalScale({2, 2, 1});
  badge->SetLocalEulerAngles({0, 0, 45});
  world.Step();
  const auto corners = badge->GetWorldCorners();
  const float half = 50.0f * std::sqrt(2.0f);  // 100 units * 2 * half a pixel, turned 45 degrees
  // Unturned, a corner lies 50 pixels out on both axes, 70.7 from the centre. Turned by 45 degrees
  // it ends up straight above or below the centre, so x is 270 and the distance shows in y alone.
  EXPECT_NEAR(corners[0].x, 270.0f, 1e-2f);
  EXPECT_NEAR(std::fabs(corners[0].y - 480.0f), half, 1e-2f);
}

TEST_F(UiLayoutTest, ACanvasOnAPlainTransformIsGivenARectTransform) {
  engine::GameObject* plain = world.Create("HUD");
  Canvas* hud = plain->AddComponent<Canvas>();
  world.Step();
  ASSERT_NE(hud->rectTransform(), nullptr);
  // As a root canvas it covers the whole screen.
  ExpectRectNear(hud->rectTransform()->PixelRect(), {0, 0, 540, 960});
}

TEST_F(UiLayoutTest, GivingAnObjectARectTransformKeepsItsPlaceInTheHierarchy) {
  engine::GameObject* holder = world.Create("Holder");
  engine::GameObject* object = world.Create("Object");
  engine::GameObject* first = world.Create("First");
  engine::GameObject* child = world.Create("Child");
  first->transform()->SetParent(holder->transform());
  // Parented after `first`, so its sibling index is 1 although it was created earlier.
  object->transform()->SetParent(holder->transform());
  child->transform()->SetParent(object->transform());
  object->transform()->SetLocalPosition({10, 20, 5});

  // The object's transform is a different one from here on, so a pointer to the old one must not
  // be kept across this call.
  RectTransform* rect = RectTransform::AddTo(*object);
  EXPECT_EQ(object->transform(), rect);
  EXPECT_EQ(rect->parent(), holder->transform());
  EXPECT_EQ(rect->GetSiblingIndex(), 1);
  ASSERT_EQ(rect->childCount(), 1);
  EXPECT_EQ(child->transform()->parent(), rect);
  EXPECT_EQ(rect->localPosition(), (engine::Vector3{10, 20, 5}));
  // The anchored position takes over x and y; the z of 5 lives on in the local position.
  EXPECT_EQ(rect->anchoredPosition, (Vector2{10, 20}));
  EXPECT_EQ(RectTransform::AddTo(*object), rect);  // once is enough
  engine::Destroy(holder);
  world.Step();  // and it goes away with its tree
}

}  // namespace
