/*
 * Draws the UI with real OpenGL calls and reads single pixels back, once in a 3.3 core context and
 * once in ES 3.0. SetUp makes the context and framebuffer, sets the screen size and attaches the
 * UI system to OpenGL; a machine without such a context skips the tests. Draw paints the
 * framebuffer blue and steps the world, so a pixel that is still blue was not touched by the UI.
 * TearDown detaches the UI while the context is still there.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::Image;

// An OpenGL context on SDL's offscreen driver (Mesa's software renderer without a GPU) with a
// framebuffer to draw into and read back.
class OffscreenGl {
 public:
  // Returns null with the cause in `why` when a step fails. Whatever was made up to then is
  // released by the destructor of the half-built object.
  static std::unique_ptr<OffscreenGl> Create(bool es, int width, int height, std::string& why) {
    // SDL reads the hint when video starts, so it must be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = std::string("SDL video does not start: ") + SDL_GetError();
      return nullptr;
    }
    // The constructor is private, which rules out make_unique. The object exists only once video
    // has started, so the destructor's quit matches a successful start.
    auto gl = std::unique_ptr<OffscreenGl>(new OffscreenGl());
    // The context attributes must be set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    gl->window_ =
        SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gl->window_) {
      why = std::string("no window: ") + SDL_GetError();
      return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (!gl->context_) {
      why = std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
            SDL_GetError();
      return nullptr;
    }
    glGenFramebuffers(1, &gl->fbo_);
    // The framebuffer stays bound, so that Clear and Pixel work on it and not on the hidden
    // window.
    glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo_);
    glGenRenderbuffers(1, &gl->colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, gl->colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      why = "the offscreen framebuffer is incomplete";
      return nullptr;
    }
    return gl;
  }

  ~OffscreenGl() {
    if (context_) {
      // Deleting OpenGL objects needs their context, so they go first, then the context, then the
      // window.
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(1, &colour_);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Clear(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // RGBA at pixel (x, y), origin bottom left.
  std::array<int, 4> Pixel(int x, int y) const {
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  OffscreenGl() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0;
  GLuint colour_ = 0;
};

// Ten canvas units make one pixel here.
constexpr int kWidth = 108, kHeight = 192;  // a tenth of the reference resolution

class UiGlTest : public ui_testing::UiTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    std::string why;
    gl = OffscreenGl::Create(GetParam(), kWidth, kHeight, why);
    // The skip ends SetUp and leaves out the test body, but TearDown still runs, which is why it
    // checks `gl`.
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL here, so no pixels to check: " << why;
    engine::Screen::SetSize(kWidth, kHeight);
    std::string error;
    ASSERT_TRUE(ui->AttachGl(error)) << error;
  }
  void TearDown() override {
    // Must come before the reset, since releasing OpenGL resources needs the live context.
    if (gl) ui->DetachGl();
    gl.reset();
  }

  // The UI draws at the end of the engine frame, over what is in the framebuffer.
  void Draw() {
    gl->Clear(kWidth, kHeight);
    world.Step();
    // A failure here leaves Draw only; the calling test goes on to its pixel checks.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  std::unique_ptr<OffscreenGl> gl;
};

TEST_P(UiGlTest, ImagesFillTheirPixelsOverWhatIsBelow) {
  // 400 x 200 units in the middle: pixels x 34..74, y 86..106.
  Image* bar = Add<Image>(Box("Bar", {0, 0}, {400, 200}));
  bar->color = Color::red();
  bar->imageType = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  // Half of 40 pixels, filled from the left: x 34..54 is red and 54..74 stays blue.
  bar->fillAmount = 0.5f;
  Image* faded = Add<Image>(Box("Faded", {0, 600}, {200, 200}));  // pixels 44..64, y 146..166
  faded->color = Color::red();
  Add<engine::CanvasGroup>(faded->rectTransform())->alpha = 0.5f;
  Draw();

  EXPECT_EQ(gl->Pixel(40, 96), (std::array<int, 4>{255, 0, 0, 255}));   // the filled half
  EXPECT_EQ(gl->Pixel(68, 96), (std::array<int, 4>{0, 0, 255, 255}));   // the empty half
  EXPECT_EQ(gl->Pixel(20, 96), (std::array<int, 4>{0, 0, 255, 255}));   // beside the bar
  EXPECT_EQ(gl->Pixel(54, 110), (std::array<int, 4>{0, 0, 255, 255}));  // above it
  // Red at alpha 0.5 over blue gives 127.5 in both channels; the tolerance of 2 takes in the
  // rounding.
  const auto half = gl->Pixel(54, 156);
  EXPECT_NEAR(half[0], 128, 2);
  EXPECT_NEAR(half[2], 127, 2);
}

TEST_P(UiGlTest, TextsDrawTheirGlyphs) {
  auto* text = Add<engine::Text>(Box("Title", {0, 0}, {1000, 400}));
  text->text = "HHH";
  text->fontSize = 300;  // 30 pixels
  text->color = Color::white();
  text->alignment = engine::TextAnchor::MiddleCenter;
  Draw();
  const engine::Rect drawn = ui->lastFrame().DrawnBounds(*ui->lastFrame().Find("Title"));
  int lit = 0, total = 0;
  for (int y = static_cast<int>(drawn.yMin()); y < static_cast<int>(drawn.yMax()); ++y)
    for (int x = static_cast<int>(drawn.xMin()); x < static_cast<int>(drawn.xMax()); ++x) {
      const auto p = gl->Pixel(x, y);
      // Red and green tell white glyphs from the background, which has neither. Blue is full in
      // both and would tell nothing.
      lit += p[0] > 200 && p[1] > 200 ? 1 : 0;
      ++total;
    }
  // Empty bounds would leave nothing to count.
  ASSERT_GT(total, 0);
  EXPECT_GT(lit, total / 5);  // the strokes of the H's
  // The upper limit rules out a solid block drawn in place of letters.
  EXPECT_LT(lit, total * 9 / 10);
  // The text box covers y 76..116, so this corner must stay background.
  EXPECT_EQ(gl->Pixel(5, 5), (std::array<int, 4>{0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Contexts, UiGlTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OpenGlEs30" : "OpenGl33");
                         });

}  // namespace
