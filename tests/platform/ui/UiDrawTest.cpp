/*
 * Checks the geometry and colours that UI elements produce, without comparing rendered images. A
 * test places elements on the fixture's canvas, calls Frame() to build a frame, finds an element's
 * draw record by its object name, and measures the vertices and indices that the record refers to.
 * Expected values are in pixels with y pointing up, on a canvas centred at (270, 480) where one
 * unit is half a pixel. Later tests cover text layout, picture files, sprite names and the check
 * for a panel that hides the whole scene.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <numbers>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CornerGradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFont.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::FillMethod;
using engine::Image;
using engine::ImageType;
using engine::Rect;
using engine::Sprite;
using engine::Text;
using engine::TextAnchor;
using engine::UiDrawRecord;
using engine::UiFrame;
using engine::Vector2;

constexpr float kPi = std::numbers::pi_v<float>;

// The pixels a record covers: each triangle's area weighted by its vertices' mean alpha, so the
// soft edges count for what they show.
float CoveredArea(const UiFrame& frame, const UiDrawRecord& r) {
  float area = 0.0f;
  // A record with no indices gives an area of 0. The index values count from the record's own
  // first vertex, which is why firstVertex is added to each below.
  for (size_t i = r.firstIndex; i + 2 < r.firstIndex + r.indexCount; i += 3) {
    const auto& a = frame.vertices[r.firstVertex + frame.indices[i]];
    const auto& b = frame.vertices[r.firstVertex + frame.indices[i + 1]];
    const auto& c = frame.vertices[r.firstVertex + frame.indices[i + 2]];
    const Vector2 ab = b.position - a.position, ac = c.position - a.position;
    const float alpha = (a.color.a + b.color.a + c.color.a) / 3.0f;
    // Half the cross product of two edges is the triangle's area; fabs makes the result
    // independent of the winding order.
    area += std::fabs(ab.x * ac.y - ab.y * ac.x) * 0.5f * alpha;
  }
  return area;
}

class UiDrawTest : public ui_testing::UiTest {
 protected:
  // 400 x 200 canvas units in the middle: pixels x 170..370, y 430..530.
  Image* Bar(const char* name = "Bar") {
    Image* image = Add<Image>(Box(name, {0, 0}, {400, 200}));
    image->color = Color::white();
    return image;
  }
};

// One fill setting and the shape it should leave visible. Origin 0 is the left or the bottom and 1
// is the right or the top for the straight fills; for the radial fill 0 is the bottom and 2 is the
// top.
struct FillCase {
  const char* what;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Rect bounds;         // pixels
  float areaFraction;  // of the whole 200 x 100 pixels
};

TEST_F(UiDrawTest, FillAmountShowsThePartGrowingFromItsOrigin) {
  // A sixteenth of a turn is 22.5 degrees, whose tangent is about 0.414. The wedge is a triangle
  // 41.4 pixels wide and 50 high, so it covers about 1036 pixels, which is tan22 / 8 of the whole
  // 20000.
  const float tan22 = std::tan(22.5f * kPi / 180.0f);
  const FillCase cases[] = {
      {"horizontal from the left",
       FillMethod::Horizontal,
       0,
       true,
       0.25f,
       {170, 430, 50, 100},
       0.25f},
      {"horizontal from the right",
       FillMethod::Horizontal,
       1,
       true,
       0.25f,
       {320, 430, 50, 100},
       0.25f},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {170, 430, 200, 50}, 0.5f},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.3f, {170, 500, 200, 30}, 0.3f},
      {"radial quarter clockwise from the bottom",
       FillMethod::Radial360,
       0,
       true,
       0.25f,
       {170, 430, 100, 50},
       0.25f},
      {"radial half counter-clockwise from the top",
       FillMethod::Radial360,
       2,
       false,
       0.5f,
       {170, 430, 100, 100},
       0.5f},
      // Angles are taken in the rectangle's normalised square: 22.5 degrees from the bottom
      // reaches tan(22.5) of the half-width.
      {"radial sixteenth",
       FillMethod::Radial360,
       0,
       true,
       0.0625f,
       {270 - 100 * tan22, 430, 100 * tan22, 50},
       tan22 / 8.0f},
      {"radial full", FillMethod::Radial360, 0, true, 1.0f, {170, 430, 200, 100}, 1.0f},
  };
  // The bars all lie on the same spot in a single frame. That does no harm, because each one has
  // its own record, found by the case's name.
  for (const FillCase& c : cases) {
    Image* bar = Bar(c.what);
    bar->imageType = ImageType::Filled;
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillClockwise = c.clockwise;
    bar->fillAmount = c.amount;
  }
  const UiFrame& frame = Frame();
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    const UiDrawRecord* record = frame.Find(c.what);
    ASSERT_NE(record, nullptr);
    // Smooth edges reach half a pixel past the shape (a little more at sharp corners).
    ui_testing::ExpectRectNear(frame.DrawnBounds(*record), c.bounds, 1.6f);
    // The tolerance is half a percent of the full bar, or 100 pixels. The area check catches a
    // wrong shape that happens to have the right bounds, such as a full quarter drawn in place of
    // a wedge.
    EXPECT_NEAR(CoveredArea(frame, *record), 20000.0f * c.areaFraction, 20000.0f * 0.005f);
  }
}

// An empty fill still leaves a record in the frame, but one without indices. The second bar keeps
// its default image type, so its fillAmount of 0.1 must have no effect and the full 20000 pixels
// stay covered.
TEST_F(UiDrawTest, EmptyFillDrawsNothingAndSimpleImagesIgnoreTheFill) {
  Image* empty = Bar("Empty");
  empty->imageType = ImageType::Filled;
  empty->fillAmount = 0.0f;
  Image* simple = Bar("Simple");
  simple->fillAmount = 0.1f;
  const UiFrame& frame = Frame();
  EXPECT_EQ(frame.Find("Empty")->indexCount, 0u);
  EXPECT_NEAR(CoveredArea(frame, *frame.Find("Simple")), 20000.0f, 100.0f);
}

TEST_F(UiDrawTest, ShapesCoverTheirArea) {
  Bar("Circle")->sprite = Sprite::Circle();
  Image* round = Bar("Round");
  round->sprite = Sprite::RoundedRect(40);  // 20 pixels
  Image* disc = Bar("Disc");
  disc->sprite = Sprite::Circle();
  disc->preserveAspect = true;
  const UiFrame& frame = Frame();
  // Without preserveAspect the circle stretches to the 200 x 100 pixel rectangle and becomes an
  // ellipse with half-axes 100 and 50, about 15708 pixels.
  EXPECT_NEAR(CoveredArea(frame, *frame.Find("Circle")), kPi * 100 * 50, 60.0f);
  // Four corners of radius 20 together cut a 40 x 40 square down to a circle, which removes (4 -
  // pi) * 400, about 343 pixels.
  EXPECT_NEAR(CoveredArea(frame, *frame.Find("Round")), 20000 - (4 - kPi) * 400, 60.0f);
  // With preserveAspect the disc takes the shorter side, 100 pixels, and is centred in the bar, so
  // it starts at x = 170 + 50 = 220.
  ui_testing::ExpectRectNear(frame.DrawnBounds(*frame.Find("Disc")), {220, 430, 100, 100}, 1.01f);
  EXPECT_NEAR(CoveredArea(frame, *frame.Find("Disc")), kPi * 50 * 50, 40.0f);
}

// Dot lies under two groups of 0.5 and has a colour alpha of 0.8, so it ends at 0.5 * 0.5 * 0.8 =
// 0.2. Free lies under the same two groups, but its nearest group ignores its parents, which
// leaves 0.9.
TEST_F(UiDrawTest, CanvasGroupsMultiplyAlphaDownTheirBranch) {
  engine::RectTransform* panel = Box("Panel", {0, 0}, {10, 10});
  Add<engine::CanvasGroup>(panel)->alpha = 0.5f;
  engine::RectTransform* inner = Box("Inner", {0, 0}, {10, 10}, panel);
  Add<engine::CanvasGroup>(inner)->alpha = 0.5f;
  Image* dot = Add<Image>(Box("Dot", {0, 0}, {10, 10}, inner));
  dot->color = {1, 0, 0, 0.8f};
  engine::RectTransform* own = Box("Own", {0, 0}, {10, 10}, inner);
  auto* ownGroup = Add<engine::CanvasGroup>(own);
  ownGroup->alpha = 0.9f;
  ownGroup->ignoreParentGroups = true;
  Add<Image>(Box("Free", {0, 0}, {10, 10}, own));

  const UiFrame& frame = Frame();
  EXPECT_NEAR(frame.Find("Dot")->color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(frame.Find("Free")->color.a, 0.9f, 1e-5f);
  const UiDrawRecord& r = *frame.Find("Dot");
  // Vertices on the soft edges fade out, so the highest alpha is the one that shows the body of
  // the shape. This confirms that the group alpha reaches the geometry as well as the record's
  // colour.
  float maxAlpha = 0.0f;
  for (size_t i = r.firstVertex; i < r.firstVertex + r.vertexCount; ++i)
    maxAlpha = std::max(maxAlpha, frame.vertices[i].color.a);
  EXPECT_NEAR(maxAlpha, 0.2f, 1e-5f);
}

TEST_F(UiDrawTest, AnOutlineDrawsFourMovedCopiesBehindTheGraphic) {
  Image* plain = Bar("Plain");
  Image* outlined = Bar("Outlined");
  auto* outline = outlined->gameObject()->AddComponent<engine::Outline>();
  outline->effectColor = {0, 1, 0, 1};
  outline->effectDistance = {4, -4};  // 2 pixels
  const UiFrame& frame = Frame();
  (void)plain;
  const UiDrawRecord& a = *frame.Find("Plain");
  const UiDrawRecord& b = *frame.Find("Outlined");
  // The four copies and the graphic itself share one record, so it holds five times the vertices
  // of the same bar without an outline.
  EXPECT_EQ(b.vertexCount, 5 * a.vertexCount);
  // The bar's 170..370 grows by 2 pixels on each side to 168..372, and the soft edge adds another
  // half pixel: 167.5 to 372.5 is 205 wide. The height goes from 100 to 105 in the same way.
  ui_testing::ExpectRectNear(frame.DrawnBounds(b), {168 - 0.5f, 428 - 0.5f, 205, 105}, 1e-3f);
  // The copies come first: the first triangles are green, the last ones white.
  const auto& first = frame.vertices[b.firstVertex + frame.indices[b.firstIndex]];
  const auto& last = frame.vertices[b.firstVertex + frame.indices[b.firstIndex + b.indexCount - 1]];
  EXPECT_EQ(first.color.g, 1.0f);
  EXPECT_EQ(first.color.r, 0.0f);
  EXPECT_EQ(last.color.r, 1.0f);
}

TEST_F(UiDrawTest, ACornerGradientColoursTheCornersUntilSwitchedOff) {
  Image* bar = Bar();
  auto* gradient = bar->gameObject()->AddComponent<engine::CornerGradient>();
  gradient->topLeft = Color::red();
  gradient->topRight = Color::green();
  gradient->bottomLeft = Color::blue();
  gradient->bottomRight = Color::white();
  // Returns the colour of the vertex closest to a pixel. Vertices with an alpha of 0.5 or less are
  // passed over, because the faded outer rim lies nearer to the corner than the solid body does.
  auto colourNear = [](const UiFrame& frame, Vector2 pixel) {
    const UiDrawRecord& r = *frame.Find("Bar");
    const engine::UiVertex* best = nullptr;
    for (size_t i = r.firstVertex; i < r.firstVertex + r.vertexCount; ++i)
      if (frame.vertices[i].color.a > 0.5f &&
          (!best || Vector2::Distance(frame.vertices[i].position, pixel) <
                        Vector2::Distance(best->position, pixel)))
        best = &frame.vertices[i];
    return best->color;
  };
  {
    const UiFrame& frame = Frame();
    EXPECT_NEAR(colourNear(frame, {170, 530}).r, 1.0f, 0.02f);  // top left: red
    EXPECT_NEAR(colourNear(frame, {370, 530}).g, 1.0f, 0.02f);  // top right: green
    EXPECT_NEAR(colourNear(frame, {370, 530}).r, 0.0f, 0.02f);
    EXPECT_NEAR(colourNear(frame, {170, 430}).b, 1.0f, 0.02f);  // bottom left: blue
    EXPECT_NEAR(colourNear(frame, {170, 430}).r, 0.0f, 0.02f);
  }
  // Once the component is disabled, a newly built frame must show the image's own white again,
  // with no trace of the corner colours.
  gradient->SetEnabled(false);
  const UiFrame& frame = Frame();
  EXPECT_EQ(colourNear(frame, {170, 530}), Color::white());
}

TEST_F(UiDrawTest, TheShippedFontLoads) {
  EXPECT_TRUE(ui->font().loadedFromFile());
}

// A text alignment and its expected position. The y axis points up, so upper alignments have 1 and
// lower ones 0.
struct AlignCase {
  TextAnchor alignment;
  Vector2 where;  // where the drawn text sits in the rectangle, 0 to 1 on each axis
};

TEST_F(UiDrawTest, TextsSitInTheirRectangleByAlignment) {
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, {0, 1}},      {TextAnchor::MiddleCenter, {0.5f, 0.5f}},
      {TextAnchor::LowerRight, {1, 0}},     {TextAnchor::UpperCenter, {0.5f, 1}},
      {TextAnchor::MiddleRight, {1, 0.5f}},
  };
  int i = 0;
  for (const AlignCase& c : cases) {
    Text* text = Add<Text>(Box(("Text" + std::to_string(i++)).c_str(), {0, 0}, {600, 300}));
    text->text = "Level 12";
    text->fontSize = 60;
    text->alignment = c.alignment;
  }
  const UiFrame& frame = Frame();
  // The 600 x 300 unit rectangle in pixels: 300 x 150 around the centre (270, 480), so it starts
  // at 270 - 150 = 120 and 480 - 75 = 405.
  const Rect box{120, 405, 300, 150};
  // The counter restarts so that the names Text0 to Text4 meet the same cases as in the first
  // loop. It is raised before the trace is set, so a failure reports a number one higher than the
  // one in the name.
  i = 0;
  for (const AlignCase& c : cases) {
    const UiDrawRecord& r = *frame.Find("Text" + std::to_string(i++));
    SCOPED_TRACE(i);
    EXPECT_EQ(r.kind, UiDrawRecord::Kind::Text);
    EXPECT_EQ(r.text, "Level 12");
    EXPECT_FLOAT_EQ(r.fontSize, 30.0f);  // 60 canvas units at half a pixel each
    const Rect drawn = frame.DrawnBounds(r);
    EXPECT_GT(drawn.width, 60.0f);
    EXPECT_LT(drawn.height, 30.0f);
    // The free space around the drawn text splits by the alignment (glyph side bearings and the
    // space above the capitals allow a few pixels).
    const Vector2 freeSpace = box.size() - drawn.size();
    // For UpperLeft the factors are 0 and 1: the text starts at the left edge, and all the free
    // height lies below it. For MiddleCenter half of the free space lies on each side.
    EXPECT_NEAR(drawn.x, box.x + freeSpace.x * c.where.x, 4.0f);
    EXPECT_NEAR(drawn.y, box.y + freeSpace.y * c.where.y, 8.0f);
  }
}

// Both texts have the same words and size and differ in wrapping. The wrapped one must stay within
// its 160 units, or 80 pixels, by growing downwards; the other must run past 80 pixels on a single
// line.
TEST_F(UiDrawTest, LongTextsWrapAtTheRectangleWidth) {
  const char* words = "one two three four five six seven";
  Text* wrapped = Add<Text>(Box("Wrapped", {0, 0}, {160, 600}));
  wrapped->text = words;
  wrapped->fontSize = 40;
  Text* single = Add<Text>(Box("Single", {0, 0}, {300, 600}));
  single->text = words;
  single->fontSize = 40;
  single->wrap = false;
  const UiFrame& frame = Frame();
  const Rect a = frame.DrawnBounds(*frame.Find("Wrapped"));
  const Rect b = frame.DrawnBounds(*frame.Find("Single"));
  EXPECT_LE(a.width, 80.0f + 1.0f);
  EXPECT_GT(a.height, 2 * 20.0f);  // at least three lines of 20 pixels
  EXPECT_GT(b.width, 80.0f);
  EXPECT_LT(b.height, 20.0f);
}

// The long heading has to shrink below its maximum to fit 300 x 100 units, while the short text
// fits at its maximum of 50 units, which is 25 pixels in the record. Testing both shows that the
// size is neither stuck at a limit nor needlessly small.
TEST_F(UiDrawTest, BestFitPicksTheLargestSizeThatFits) {
  Text* fitted = Add<Text>(Box("Fitted", {0, 0}, {300, 100}));
  fitted->text = "A rather long heading";
  fitted->resizeTextForBestFit = true;
  fitted->resizeTextMinSize = 10;
  fitted->resizeTextMaxSize = 200;
  Text* small = Add<Text>(Box("Short", {0, 0}, {300, 100}));
  small->text = "Hi";
  small->resizeTextForBestFit = true;
  small->resizeTextMinSize = 10;
  small->resizeTextMaxSize = 50;
  const UiFrame& frame = Frame();
  const UiDrawRecord& r = *frame.Find("Fitted");
  EXPECT_LT(r.fontSize, 50.0f);  // not the 100 pixels the maximum allows
  EXPECT_GT(r.fontSize, 10.0f);
  const Rect drawn = frame.DrawnBounds(r);
  EXPECT_LE(drawn.height, 50.0f);
  EXPECT_LE(drawn.width, 150.0f);
  EXPECT_FLOAT_EQ(frame.Find("Short")->fontSize, 25.0f);  // the maximum fits
  // One size larger would not have fitted.
  const float units = r.fontSize * 2.0f;
  std::vector<std::string_view> lines;
  // The record's size is in pixels, so it was doubled back to canvas units, the scale of the 300 x
  // 100 rectangle. The text is broken again one unit larger and must then fail on width or on
  // height, counting one font size per line.
  ui->font().BreakLines(fitted->text, units + 1, 300, lines);
  float widest = 0.0f;
  for (auto line : lines) widest = std::max(widest, ui->font().LineWidth(line, units + 1));
  EXPECT_TRUE(widest > 300.0f || (units + 1) * static_cast<float>(lines.size()) > 100.0f);
}

// Pictures come from the ui/ folder of the assets.
class UiPictureTest : public ui_testing::UiTest {
 protected:
  // The folder has to exist before the base fixture is constructed with it. MakeAssets runs while
  // the base's argument is evaluated, when there is no object yet, and therefore is static.
  UiPictureTest() : UiTest(MakeAssets()) {}
  static std::filesystem::path MakeAssets() {
    // Only the path is returned, so the folder must outlive this call. As a static it is created
    // once and shared by the tests of this fixture, and the picture is written again for each of
    // them.
    static testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "ui");
    // 4 x 2 pixels: a red top row and a blue bottom row.
    unsigned char pixels[4 * 2 * 4];
    for (int i = 0; i < 8; ++i) {
      const bool top = i < 4;
      pixels[i * 4 + 0] = top ? 255 : 0;
      pixels[i * 4 + 1] = 0;
      pixels[i * 4 + 2] = top ? 0 : 255;
      pixels[i * 4 + 3] = 255;
    }
    // The last argument is the length of a row in bytes: 4 pixels of 4 channels make 16. Rows are
    // stored from the top, so the first four pixels are the red ones.
    stbi_write_png((dir.path() / "ui" / "badge.png").string().c_str(), 4, 2, 4, pixels, 16);
    return dir.path();
  }
};

TEST_F(UiPictureTest, APictureKeepsItsProportionsAndMapsItsCorners) {
  Image* badge = Add<Image>(Box("Badge", {0, 0}, {200, 200}));
  badge->sprite = Sprite::File("badge");
  badge->preserveAspect = true;
  const UiFrame& frame = Frame();
  const UiDrawRecord& r = *frame.Find("Badge");
  // The picture is twice as wide as it is high. In the 100 x 100 pixel square it keeps the full
  // width and takes half the height, centred: 430 + 25 = 455 up to 505.
  ui_testing::ExpectRectNear(frame.DrawnBounds(r), {220, 455, 100, 50});
  for (size_t i = r.firstVertex; i < r.firstVertex + r.vertexCount; ++i) {
    const auto& v = frame.vertices[i];
    // The top of the picture (v = 0) is at the top of the drawing.
    EXPECT_NEAR(v.uv.y, (505.0f - v.position.y) / 50.0f, 1e-4f);
    EXPECT_NEAR(v.uv.x, (v.position.x - 220.0f) / 100.0f, 1e-4f);
  }
}

TEST_F(UiPictureTest, AMissingPictureIsLoggedOnceAndDrawsAsARectangle) {
  Image* missing = Add<Image>(Box("Missing", {0, 0}, {200, 200}));
  missing->sprite = Sprite::File("nothing");
  // The first of two frames. The picture is missing in both, and the count below shows that the
  // second one adds no further log line.
  Frame();
  const UiFrame& frame = Frame();
  EXPECT_NEAR(CoveredArea(frame, *frame.Find("Missing")), 100.0f * 100.0f, 60.0f);
  int lines = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.find("UI sprite 'nothing' could not be loaded") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// Names that are accepted must give the right kind and, for rounded rectangles, the right radius;
// 24 is the radius when the name gives none. Names with a folder, a leading dot or an unusable
// radius must be refused.
TEST(SpriteNameTest, NamesReadAsShapesOrPictures) {
  struct Case {
    const char* name;
    bool ok;
    Sprite::Kind kind;
    float radius;
  };
  const Case cases[] = {
      {"", true, Sprite::Kind::None, 24},
      {"Circle", true, Sprite::Kind::Circle, 24},
      {"RoundedRect", true, Sprite::Kind::RoundedRect, 24},
      {"RoundedRect:32.5", true, Sprite::Kind::RoundedRect, 32.5f},
      {"coin.png", true, Sprite::Kind::File, 24},
      {"RoundedRect:wide", false, Sprite::Kind::None, 0},
      {"RoundedRect:-3", false, Sprite::Kind::None, 0},
      {"../secret", false, Sprite::Kind::None, 0},
      {"ui/coin", false, Sprite::Kind::None, 0},
      {".hidden", false, Sprite::Kind::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite sprite;
    std::string error;
    ASSERT_EQ(Sprite::FromName(c.name, sprite, error), c.ok);
    // A refused name is judged by its error text alone, which must quote the name. The kind and
    // radius in those rows are placeholders that are not read.
    if (!c.ok) {
      EXPECT_NE(error.find(c.name), std::string::npos);
      continue;
    }
    EXPECT_EQ(sprite.kind, c.kind);
    if (c.kind == Sprite::Kind::RoundedRect) {
      EXPECT_FLOAT_EQ(sprite.cornerRadius, c.radius);
    }
    Sprite again;
    // Name() has to produce something that FromName accepts again, so that a sprite can be written
    // out and read back as the same kind.
    ASSERT_TRUE(Sprite::FromName(sprite.Name(), again, error));
    EXPECT_EQ(again.kind, sprite.kind);
  }
}

}  // namespace

// Whether the 3D pass may be skipped: only a plain, fully opaque, upright image over the
// whole screen hides what is under the UI.
TEST_F(UiDrawTest, OnlyAFullScreenOpaquePanelHidesTheScene) {
  // A change made to a full-screen panel, and whether the panel still hides the scene afterwards.
  // The lambdas capture nothing, so they convert to a plain function pointer.
  struct Case {
    const char* what;
    void (*change)(engine::RectTransform&, engine::Image&);
    bool covers;
  };
  const Case cases[] = {
      {"plain panel", [](engine::RectTransform&, engine::Image&) {}, true},
      {"opaque corner gradient",
       [](engine::RectTransform& r, engine::Image&) {
         r.gameObject()->AddComponent<engine::CornerGradient>()->topLeft = {0.5f, 1, 1, 1};
       },
       true},
      {"see-through colour", [](engine::RectTransform&, engine::Image& i) { i.color.a = 0.9f; },
       false},
      {"see-through gradient corner",
       [](engine::RectTransform& r, engine::Image&) {
         r.gameObject()->AddComponent<engine::CornerGradient>()->bottomRight.a = 0.5f;
       },
       false},
      {"faded group",
       [](engine::RectTransform& r, engine::Image&) {
         r.gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
       },
       false},
      {"a picture", [](engine::RectTransform&, engine::Image& i) { i.sprite = Sprite::Circle(); },
       false},
      {"inset by a pixel",
       [](engine::RectTransform& r, engine::Image&) {
         // With stretched anchors the sizeDelta is added to the parent's size. Minus 4 units is 2
         // pixels less in all, so one pixel is left open along each side.
         r.sizeDelta = {-4, -4};
       },
       false},
      {"turned",
       [](engine::RectTransform& r, engine::Image&) {
         r.SetLocalEulerAngles({0, 0, 10});
       },
       false},
      {"clipped by a mask above",
       [](engine::RectTransform& r, engine::Image&) {
         // Still over the whole screen itself, under a small masked parent.
         engine::GameObject* mask = engine::CreateUiObject("Mask", r.parent());
         auto* maskRect = static_cast<engine::RectTransform*>(mask->transform());
         maskRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
         mask->AddComponent<engine::RectMask>();
         r.SetParent(maskRect, false);
         // The mask is 100 units square, and the stretched panel adds 2400 to that: 2500 units, or
         // 1250 pixels, which exceeds the 960 pixel height of the screen. The panel is therefore
         // refused because of the mask and not because of its size.
         r.sizeDelta = {2400, 2400};
       },
       false},
      {"hidden", [](engine::RectTransform& r, engine::Image&) { r.gameObject()->SetActive(false); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::RectTransform* panel = Element("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = Add<engine::Image>(panel);
    c.change(*panel, *image);
    EXPECT_EQ(ui->OpaquePanelCoversScreen(), c.covers);
    // A covering panel left over from one case could make a later false case report true, so the
    // panel is destroyed and the world stepped before the next one.
    engine::Destroy(panel->gameObject());
    world.Step();
  }
}
