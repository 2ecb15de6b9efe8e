#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerOwnership.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiMesh.h"

struct ImGuiContext;
struct ImDrawList;

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class UiFont;
class UiGlRenderer;
class UiTextureCache;

// The UI: lays out the canvases, runs the event system and draws, through Dear ImGui's draw
// lists, over the 3D pass. Add it after the InputSystem and after the RenderSystem. The screen
// is Screen's size, in pixels.
//
// - Pointers: a press on a raycast target, or anywhere while a Panel is shown, belongs to the UI
//   until it lifts (PointerOwnership); the game's primary pointer never sees it.
// - BeginFrame: canvases are laid out for the screen size, and each UI pointer's press and
//   release go to the topmost raycast target under it. A press and a release (in the same or
//   in later frames) on the same button is a click; a graphic above the button takes the press
//   instead, whether it has a button or not. Each finger presses its own button.
// - EndFrame: the canvases are drawn into Dear ImGui's background list, then every OnGUI runs
//   (labels go to the foreground list). What was drawn is kept in lastFrame().
//   With GL attached (and renderEveryFrame), the frame is then drawn into the bound
//   framebuffer, over what the 3D pass drew; the app presents after the engine frame. Without
//   GL everything else still happens.
class UiSystem : public EngineSystem, private PointerClaims {
 public:
  static constexpr const char* kFontFile = "fonts/Quicksand-Bold.ttf";

  // `assets` holds fonts/ (the UI font) and ui/ (sprite pictures); empty: Dear ImGui's built-in
  // font and no pictures.
  explicit UiSystem(std::filesystem::path assets = {});
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The UI system of the current engine, or null.
  static UiSystem* Current();

  // Off: EndFrame only builds the frame; RenderGl() draws it.
  bool renderEveryFrame = true;
  // Off (headless runs): EndFrame builds no frame; the OnGUI pass still runs, its labels
  // going nowhere, and lastFrame() stays empty.
  bool buildEveryFrame = true;

  void BeginFrame() override;
  void EndFrame() override;

  // Needs a current OpenGL 3.3 core or ES 3.0 context; false with the reason when it fails.
  bool AttachGl(std::string& error);
  void DetachGl();
  bool glAttached() const { return renderer_ != nullptr; }
  // Draws the last frame built by EndFrame into the bound framebuffer, if GL is attached.
  void RenderGl();

  const UiFrame& lastFrame() const { return frame_; }
  // The topmost raycast target at a pixel (origin bottom left), from the latest layout.
  Graphic* Raycast(Vector2 pixel) const;
  bool IsPointerOverUi() const;
  // True while a shown, fully opaque plain image (no picture, no see-through colour or group,
  // not turned, not clipped) covers the whole screen, as a loading screen does: nothing under
  // the UI shows.
  bool OpaquePanelCoversScreen();
  // Forgets the button UI pointer `pointer` went down on, so letting go clicks nothing (a drag
  // that scrolls a list).
  void CancelPress(int pointer);
  const UiFont& font() const { return *font_; }

  // GUI::Label's way in; false outside the OnGUI pass.
  bool DrawLabel(const Rect& topLeftRect, std::string_view text, const GUIStyle& style);

 private:
  struct Target {
    Ref<Graphic> graphic;
    UiSpace space;
    Rect rect;
    Rect clip;  // pixels; presses outside it miss
  };
  struct Visit;

  void ReadScreen();
  void LayOutCanvases();
  template <typename Fn>
  void Walk(Fn&& visit);
  void CollectTargets();
  bool ClaimsPress(Vector2 pixel) override;
  bool PanelOpen() override;
  void HandlePointers();
  Button* HandlerFor(Graphic* graphic) const;
  void DrawCanvases();
  void DrawGraphic(const Graphic& graphic, float alpha, const Rect& clip);
  void Emit(const UiMesh& mesh, const Rect& clip);
  void RunOnGui(bool drawLabels);

  std::filesystem::path assets_;
  Vector2 screenSize_;  // Screen's size when this frame began
  std::shared_ptr<UiFont> font_;
  std::unique_ptr<UiTextureCache> textures_;
  ImGuiContext* context_ = nullptr;
  std::unique_ptr<ImDrawList> scratch_;
  std::unique_ptr<UiGlRenderer> renderer_;
  UiFrame frame_;
  UiMesh mesh_;
  std::vector<Target> targets_;
  std::vector<Ref<Button>> buttons_;
  struct Press {
    int pointer;
    Ref<Button> button;
  };
  std::vector<Press> pressed_;  // the button each UI pointer went down on
  bool inGuiPass_ = false;
  bool drawLabels_ = false;
  bool frameBuilt_ = false;
  bool warnedInputOrder_ = false;
  bool warnedLabel_ = false;
};

}  // namespace engine
