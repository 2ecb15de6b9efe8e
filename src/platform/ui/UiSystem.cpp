/*
 * Runs the canvas UI in two halves per frame. The first lays out the canvases, rebuilds the lists
 * of raycast targets and buttons, and turns pointer presses into clicks; the second lays out
 * again, fills Dear ImGui's draw lists and records what was drawn. Both reach the scene through
 * one parent-first walk that carries group alpha, raycast blocking and mask clip down the
 * hierarchy, so paint order and hit order agree. Canvas pixels start at the bottom left and Dear
 * ImGui's at the top left, so y is flipped only where geometry or labels cross between the two.
 */
#include "platform/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CornerGradient.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiGlRenderer.h"
#include "platform/ui/UiTexture.h"

namespace engine {
namespace {

// Keeps a Dear ImGui context current for a scope and puts the previous one back.
class ContextScope {
 public:
  // The initialiser reads the current context before the body replaces it, so previous_ holds the
  // caller's context, or null when there was none.
  explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  // A copy would put the saved context back a second time, at the end of its own scope.
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

ImU32 ToImGui(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}

// An object is drawn and hit through one graphic at most: the first in component order that is
// enabled and not being destroyed. Drawing and target collection both choose by this rule, so they
// agree on the graphic.
Graphic* FirstGraphic(const GameObject& object) {
  for (const auto& component : object.components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get());
        graphic && !graphic->destroying() && graphic->isActiveAndEnabled())
      return graphic;
  return nullptr;
}

}  // namespace

// Alpha and blocksRaycasts already include the object's own CanvasGroups, while clip leaves out
// the object's own mask.
struct UiSystem::Visit {
  GameObject* object;
  float alpha;
  bool blocksRaycasts;
  Rect clip;  // pixels: what RectMasks above leave visible
};

namespace {

// Position then size, so it spans -1e9 to 1e9 on both axes and the first Intersect needs no
// special case.
constexpr Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

// Rectangles that do not meet give zero size, never a negative one: x ranges 0..10 and 20..30 give
// lo 20 and hi max(20, 10) = 20, so width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const Vector2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
  const Vector2 hi{std::max(lo.x, std::min(a.xMax(), b.xMax())),
                   std::max(lo.y, std::min(a.yMax(), b.yMax()))};
  return Rect::MinMax(lo, hi);
}

}  // namespace

UiSystem::UiSystem(std::filesystem::path assets) : assets_(std::move(assets)) {
  ReadScreen();
  font_ = UiFont::Load(assets_.empty() ? std::filesystem::path{} : assets_ / kFontFile);
  textures_ =
      std::make_unique<UiTextureCache>(assets_.empty() ? std::filesystem::path{} : assets_ / "ui");
  ImGuiContext* previous = ImGui::GetCurrentContext();
  // The context shares the font's atlas instead of making its own, so font_ has to outlive it.
  // CreateContext leaves an already current context in place, hence the explicit switch on the
  // next line.
  context_ = ImGui::CreateContext(font_->atlas());
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null file names keep Dear ImGui from writing its settings and log files to disk.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // Lets a draw list with 16-bit indices grow past 65,536 vertices by giving later draw commands a
  // vertex offset. The limit then applies to one element, which Emit checks.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.FontDefault = font_->font();
  // The shared data belongs to the current context, so this has to happen while context_ is
  // current.
  scratch_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
  ImGui::SetCurrentContext(previous);
  // Registered last, once the members that ClaimsPress relies on exist.
  PointerOwnership::SetClaims(this);
}

UiSystem::~UiSystem() {
  // Another UiSystem may have registered since; its claim must stay.
  if (PointerOwnership::Claims() == this) PointerOwnership::SetClaims(nullptr);
  DetachGl();
  // The scratch list points into the context's shared data, so it goes before the context does.
  scratch_.reset();
  ImGui::DestroyContext(context_);
}

UiSystem* UiSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::ReadScreen() {
  screenSize_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UiSystem::LayOutCanvases() {
  for (Canvas* canvas : Canvas::EnabledCanvases()) {
    // Only root canvases take their size from the screen; the rect of a nested one is updated by
    // Walk on the way down.
    if (!canvas->isRootCanvas()) continue;
    // A canvas authored on a plain transform gets its RectTransform here, at a point of the
    // frame where nothing walks the hierarchy.
    if (!canvas->rectTransform()) RectTransform::AddTo(*canvas->gameObject());
    canvas->Layout(screenSize_);
  }
}

template <typename Fn>
void UiSystem::Walk(Fn&& visit) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : Canvas::EnabledCanvases())
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
  // Higher sortingOrder is visited later, so it paints on top and is hit first. The stable sort
  // keeps canvases of equal order in the sequence EnabledCanvases gave.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  // The lambda receives itself as `self` in order to recurse. Alpha, blocks and clip are passed by
  // value, so what one child changes never reaches its siblings.
  auto walk = [&visit](auto& self, GameObject* object, float alpha, bool blocks,
                       Rect clip) -> void {
    if (!object->activeInHierarchy()) return;
    for (CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. With ignoreParentGroups the
      // inner group starts afresh at 0.5, and also drops any group listed earlier on the same
      // object.
      if (group->ignoreParentGroups) {
        alpha = group->alpha;
        blocks = group->blocksRaycasts;
      } else {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
      }
    }
    auto* rect = dynamic_cast<RectTransform*>(object->transform());
    // Done before the visit, so callbacks read an up-to-date rect, and before any child's rect is
    // updated.
    if (rect) rect->UpdateLayout();
    visit(Visit{object, alpha, blocks, clip});
    // Narrowed after the visit: a mask clips its descendants but not the graphic on its own
    // object. Nested masks intersect.
    if (rect)
      if (const RectMask* mask = object->GetComponent<RectMask>(); mask && mask->enabled())
        clip = Intersect(clip, rect->PixelRect());
    Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
      self(self, t->GetChild(i)->gameObject(), alpha, blocks, clip);
  };
  for (Canvas* canvas : canvases) walk(walk, canvas->gameObject(), 1.0f, true, kNoClip);
}

void UiSystem::CollectTargets() {
  targets_.clear();
  buttons_.clear();
  Walk([this](const Visit& v) {
    // Buttons are gathered before the raycast checks, so one inside a group that blocks no
    // raycasts still gets its state updated each frame.
    for (Button* button : v.object->GetComponents<Button>())
      if (button->isActiveAndEnabled()) buttons_.emplace_back(button);
    Graphic* graphic = FirstGraphic(*v.object);
    if (!graphic || !graphic->raycastTarget || !v.blocksRaycasts) return;
    RectTransform* rect = graphic->rectTransform();
    if (!rect) return;
    const UiSpace space = UiSpace::Of(*rect);
    // A flattened element has no inverse mapping from pixels, so ToLocal could not place a pointer
    // in it.
    if (space.Invertible())
      targets_.push_back({Ref<Graphic>(graphic), space, rect->rect(), v.clip});
  });
}

Graphic* UiSystem::Raycast(Vector2 pixel) const {
  // Targets were stored in paint order, so the search runs backwards and the first hit is the
  // topmost. The clip is tested in pixels but the rect in local units, which keeps hits exact on
  // turned or scaled elements.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    Graphic* graphic = it->graphic.get();
    if (graphic && it->clip.Contains(pixel) && it->rect.Contains(it->space.ToLocal(pixel)))
      return graphic;
  }
  return nullptr;
}

bool UiSystem::IsPointerOverUi() const {
  const InputSystem* input = InputSystem::Current();
  return input && Raycast(input->pointer().position) != nullptr;
}

namespace {

bool Opaque(const Color& c) {
  return c.a >= 1.0f;
}

// Every vertex of the image is drawn fully opaque: a plain rectangle whose colour, tint and
// mesh effects (only corner gradients are understood) keep alpha 1.
bool DrawnOpaque(const Image& image, float groupAlpha) {
  // A picture or a partial fill may leave see-through pixels, so only a plain Simple image
  // qualifies.
  if (image.sprite.kind != Sprite::Kind::None || image.imageType != ImageType::Simple ||
      groupAlpha < 1.0f || !Opaque(image.color) || !Opaque(image.tint()))
    return false;
  for (const auto& component : image.gameObject()->components()) {
    const auto* effect = dynamic_cast<const MeshEffect*>(component.get());
    // Skips the same effects that DrawGraphic skips, since they do not touch the mesh.
    if (!effect || effect->destroying() || !effect->isActiveAndEnabled()) continue;
    const auto* gradient = dynamic_cast<const CornerGradient*>(effect);
    if (!gradient || !Opaque(gradient->topLeft) || !Opaque(gradient->topRight) ||
        !Opaque(gradient->bottomLeft) || !Opaque(gradient->bottomRight))
      return false;
  }
  return true;
}

}  // namespace

bool UiSystem::OpaquePanelCoversScreen() {
  ReadScreen();
  LayOutCanvases();
  bool covered = false;
  Walk([&](const Visit& v) {
    // The walk cannot be stopped early, so the remaining visits return at once.
    if (covered) return;
    auto* image = dynamic_cast<Image*>(FirstGraphic(*v.object));
    if (!image || !DrawnOpaque(*image, v.alpha)) return;
    RectTransform* rect = image->rectTransform();
    if (!rect) return;
    const auto c = rect->GetWorldCorners();  // bottom left, top left, top right, bottom right
    constexpr float kSlack = 0.5f;           // half a pixel
    // Each pair of corners that share an edge must agree to within half a pixel, which rejects
    // turned or skewed images. On a 1920 pixel wide screen the right edge passes at 1919.6 and
    // fails at 1919.4.
    const bool upright = std::abs(c[0].x - c[1].x) < kSlack && std::abs(c[2].x - c[3].x) < kSlack &&
                         std::abs(c[0].y - c[3].y) < kSlack && std::abs(c[1].y - c[2].y) < kSlack;
    const Rect& clip = v.clip;  // what masks above leave of the screen
    covered = upright && c[0].x <= kSlack && c[0].y <= kSlack && c[2].x >= screenSize_.x - kSlack &&
              c[2].y >= screenSize_.y - kSlack && clip.xMin() <= kSlack && clip.yMin() <= kSlack &&
              clip.xMax() >= screenSize_.x - kSlack && clip.yMax() >= screenSize_.y - kSlack;
  });
  return covered;
}

Button* UiSystem::HandlerFor(Graphic* graphic) const {
  if (!graphic) return nullptr;
  // Climbs from the graphic to the nearest active button, so a press on a label inside a button
  // reaches that button. One that is not interactable is still returned, and so hides any button
  // further up.
  for (Transform* t = graphic->transform(); t; t = t->parent())
    for (Button* button : t->gameObject()->GetComponents<Button>())
      if (button->isActiveAndEnabled()) return button;
  return nullptr;
}

bool UiSystem::ClaimsPress(Vector2 pixel) {
  // Asked while input is sampled, before this frame's layout: what the player sees now.
  ReadScreen();
  // Raycast reads whatever targets_ last held, so layout and collection are redone in this order
  // first.
  LayOutCanvases();
  CollectTargets();
  return Raycast(pixel) != nullptr;
}

bool UiSystem::PanelOpen() {
  return Panel::AnyOpen();
}

void UiSystem::CancelPress(int pointer) {
  std::erase_if(pressed_, [pointer](const Press& p) { return p.pointer == pointer; });
}

void UiSystem::HandlePointers() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  // The pointer states would belong to another frame. This is logged once and handling goes on
  // with them.
  if (input->sampledFrame() != Time::frameCount() && !warnedInputOrder_) {
    warnedInputOrder_ = true;
    Log::Write("UI: input was not sampled before the UI this frame; add the InputSystem first.");
  }
  // Refs, because one click handler may destroy a button still waiting in the list. The raw
  // pointers in held are last read before the first Click.
  std::vector<Ref<Button>> clicked;
  std::vector<Button*> held;  // pressed and under their pointer
  for (const UiPointer& pointer : input->ownership().ui()) {
    const PointerState& p = pointer.state;
    // Dropping the old entry first leaves a pointer with one press at most. A press that finds no
    // button stores nothing, so sliding onto a button afterwards does not arm it.
    auto press = [&] {
      CancelPress(pointer.id);
      if (Button* button = HandlerFor(Raycast(p.downPosition)))
        pressed_.push_back({pointer.id, Ref<Button>(button)});
    };
    auto release = [&] {
      // A button clicks once a frame, however many pointers let go of it: a mouse press that
      // the window also reports as a touch is one press.
      for (const Press& entry : pressed_)
        if (entry.pointer == pointer.id && entry.button &&
            entry.button.get() == HandlerFor(Raycast(p.upPosition)) &&
            std::find(clicked.begin(), clicked.end(), entry.button) == clicked.end())
          clicked.push_back(entry.button);
      // Erased after the loop, because removing entries inside it would invalidate the iteration
      // over pressed_.
      CancelPress(pointer.id);
    };
    if (p.button.down && p.button.up) {
      // Still held after both: the release ended an earlier press, then a new one began.
      if (p.button.held) {
        release();
        press();
      } else {
        // A quick tap: release has to find the entry that press just stored, so the click happens
        // within this frame.
        press();
        release();
      }
    } else if (p.button.down) {
      press();
    } else if (p.button.up) {
      release();
    }
    if (!p.button.held) continue;
    // Sliding off the button removes its Pressed look but keeps the entry, so sliding back shows
    // it again and letting go there still clicks.
    Button* under = HandlerFor(Raycast(p.position));
    for (const Press& entry : pressed_)
      if (entry.pointer == pointer.id && entry.button.get() == under) held.push_back(under);
  }
  // A press outlives neither its pointer nor its button.
  std::erase_if(pressed_, [input](const Press& entry) {
    const UiPointer* pointer = input->ownership().FindUi(entry.pointer);
    return !entry.button || !pointer || !pointer->state.button.held;
  });

  // Unscaled, so button fades go on while game time is slowed or stopped.
  const float dt = Time::unscaledDeltaTime();
  for (const Ref<Button>& ref : buttons_) {
    Button* button = ref.get();
    if (!button) continue;
    Button::State state = Button::State::Normal;
    // Disabled wins over Pressed, even with a pointer held on the button.
    if (!button->IsInteractable())
      state = Button::State::Disabled;
    else if (std::find(held.begin(), held.end(), button) != held.end())
      state = Button::State::Pressed;
    button->UpdateState(state, dt);
  }
  // Handlers run last, when the pointer and button loops are finished, so changes they make to the
  // scene or to pressed_ disturb no iteration here.
  for (const Ref<Button>& ref : clicked)
    if (Button* button = ref.get()) button->Click();
}

void UiSystem::BeginFrame() {
  ReadScreen();
  LayOutCanvases();
  // Needs the fresh layout, and HandlePointers in turn needs the targets and buttons gathered
  // here.
  CollectTargets();
  HandlePointers();
}

void UiSystem::EndFrame() {
  if (!buildEveryFrame) {
    frame_.Clear();
    // Keeps RenderGl from drawing a frame left over from when building was on.
    frameBuilt_ = false;
    RunOnGui(false);
    return;
  }
  ContextScope scope(context_);
  ReadScreen();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {screenSize_.x, screenSize_.y};
  // Dear ImGui needs a positive time step, so a frame with no elapsed time reports 0.0001 seconds.
  io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
  ImGui::NewFrame();
  frame_.Clear();
  // Clicks and game code may have moved things since BeginFrame, so drawing gets its own layout.
  LayOutCanvases();
  DrawCanvases();
  RunOnGui(true);
  // Closes the draw lists. The draw data stays valid until the next NewFrame, which is what lets
  // RenderGl draw it later.
  ImGui::Render();
  frameBuilt_ = true;
  if (renderEveryFrame && renderer_) renderer_->Render(*ImGui::GetDrawData());
}

void UiSystem::DrawCanvases() {
  Walk([this](const Visit& v) {
    if (Graphic* graphic = FirstGraphic(*v.object)) DrawGraphic(*graphic, v.alpha, v.clip);
  });
}

void UiSystem::DrawGraphic(const Graphic& graphic, float alpha, const Rect& clip) {
  RectTransform* rect = graphic.rectTransform();
  if (!rect) return;
  // An element whose own rect has no width or height stops here as well, and leaves no record.
  if (const Rect box = Intersect(rect->PixelRect(), clip); box.width <= 0.0f || box.height <= 0.0f)
    return;  // wholly masked away
  const UiSpace space = UiSpace::Of(*rect);
  // mesh_ and scratch_ are reused for every element to keep their storage, so both must be emptied
  // first.
  mesh_.Clear();
  ResetScratch(*scratch_, font_->atlas()->TexID);
  const UiMeshInfo info = graphic.Populate(mesh_, {space, *font_, *textures_, *scratch_});
  // Effects run in component order, each on the mesh the one before it left.
  for (const auto& component : graphic.gameObject()->components())
    if (auto* effect = dynamic_cast<const MeshEffect*>(component.get());
        effect && !effect->destroying() && effect->isActiveAndEnabled())
      effect->ModifyMesh(mesh_, info, space);
  // Applied after the effects, so vertices they add fade too. Tint alpha 0.5 in a group of alpha
  // 0.5 scales vertex alpha by 0.25.
  const Color renderer = Modulate(graphic.tint(), {1.0f, 1.0f, 1.0f, alpha});
  mesh_.Tint(renderer);

  UiDrawRecord record;
  const auto* text = dynamic_cast<const Text*>(&graphic);
  record.kind = text ? UiDrawRecord::Kind::Text : UiDrawRecord::Kind::Image;
  record.name = graphic.name();
  record.rect = rect->PixelRect();
  record.color = Modulate(graphic.color, renderer);
  if (text) record.text = text->text;
  record.fontSize = info.fontSize * space.PixelsPerUnit();
  // Taken before the insert below, so it marks where this element starts. Indices are stored
  // relative to it: with firstVertex 100, index 2 means vertex 102.
  record.firstVertex = frame_.vertices.size();
  record.vertexCount = mesh_.vertices.size();
  record.firstIndex = frame_.indices.size();
  record.indexCount = mesh_.indices.size();
  frame_.vertices.insert(frame_.vertices.end(), mesh_.vertices.begin(), mesh_.vertices.end());
  frame_.indices.insert(frame_.indices.end(), mesh_.indices.begin(), mesh_.indices.end());
  frame_.records.push_back(std::move(record));
  Emit(mesh_, clip);
}

void UiSystem::Emit(const UiMesh& mesh, const Rect& clip) {
  if (mesh.Empty()) return;
  const size_t vertexCount = mesh.vertices.size();
  const size_t indexCount = mesh.indices.size();
  // By now the element's record is already in frame_, so it is listed there although it is not
  // drawn.
  if (sizeof(ImDrawIdx) == 2 && vertexCount >= (1u << 16)) {
    Log::Write("UI: an element with more than 65535 vertices was not drawn.");
    return;
  }
  // The background list lies under the foreground list that DrawLabel uses, so labels cover the
  // canvases.
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  // Dear ImGui's clip rectangles run from the top left.
  list->PushClipRect({clip.xMin(), screenSize_.y - clip.yMax()},
                     {clip.xMax(), screenSize_.y - clip.yMin()}, true);
  list->PushTextureID(mesh.texture ? const_cast<UiTexture*>(mesh.texture) : font_->atlas()->TexID);
  list->PrimReserve(static_cast<int>(indexCount), static_cast<int>(vertexCount));
  // Read after PrimReserve, which may start a new vertex offset and set the counter back to 0.
  // Mesh indices count from 0 for each element, so base is added to every one.
  const ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
  for (const UiVertex& v : mesh.vertices) {
    // Flips y: on a 1080 pixel high screen, y 100 from the bottom becomes 980 from the top.
    list->PrimWriteVtx({v.position.x, screenSize_.y - v.position.y}, {v.uv.x, v.uv.y},
                       ToImGui(v.color));
  }
  for (uint32_t index : mesh.indices) list->PrimWriteIdx(static_cast<ImDrawIdx>(base + index));
  list->PopTextureID();
  list->PopClipRect();
}

void UiSystem::RunOnGui(bool drawLabels) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  inGuiPass_ = true;
  drawLabels_ = drawLabels;
  const std::vector<Component*>& list = engine->ComponentsWith(FrameHook::OnGUI);
  // The count is fixed up front, so a component appended by a handler waits for the next pass, and
  // indexing survives a reallocation of the list.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* component = list[i];
    if (component && component->started() && !component->destroying() &&
        component->isActiveAndEnabled())
      component->OnGUI();
  }
  inGuiPass_ = false;
}

bool UiSystem::DrawLabel(const Rect& box, std::string_view text, const GUIStyle& style) {
  if (!inGuiPass_) {
    if (!warnedLabel_) Log::Write("GUI.Label is only drawn inside OnGUI.");
    warnedLabel_ = true;
    return false;
  }
  // Without drawing the call still succeeds, but nothing is measured or recorded.
  if (!drawLabels_) return true;
  const float size =
      static_cast<float>(style.fontSize > 0 ? style.fontSize : GUI::kDefaultFontSize);
  std::vector<std::string_view> lines;
  font_->BreakLines(text, size, style.wordWrap ? box.width : 0.0f, lines);
  const float blockHeight = size * static_cast<float>(lines.size());
  const float hf = HorizontalFactor(style.alignment);
  const float vf = VerticalFactor(style.alignment);
  // The box runs downwards from its top, while vf is 1 at the top, hence 1 - vf. Box y 100, height
  // 60 and two lines of size 20 leave 20 spare; vf 0.5 puts the top at 110.
  const float top = box.y + (box.height - blockHeight) * (1.0f - vf);
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const ImU32 colour = ToImGui(style.normal.textColor);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Each line is aligned by its own width, not by that of the block.
    const float x = box.x + (box.width - font_->LineWidth(line, size)) * hf;
    list->AddText(font_->font(), size, {x, top + size * static_cast<float>(i)}, colour, line.data(),
                  line.data() + line.size());
  }
  UiDrawRecord record;
  record.kind = UiDrawRecord::Kind::Label;
  // Flipped to a bottom left origin like the other records: y 10 and height 20 on a 1080 pixel
  // high screen give 1050.
  record.rect = {box.x, screenSize_.y - box.y - box.height, box.width, box.height};
  record.color = style.normal.textColor;
  record.text = std::string(text);
  record.fontSize = size;
  frame_.records.push_back(std::move(record));
  return true;
}

bool UiSystem::AttachGl(std::string& error) {
  if (renderer_) return true;
  // Held locally until Initialise succeeds, so a failure leaves renderer_ null and a later call
  // can try again.
  auto renderer = std::make_unique<UiGlRenderer>();
  if (!renderer->Initialise(error)) return false;
  renderer_ = std::move(renderer);
  return true;
}

void UiSystem::DetachGl() {
  // Makes a second call harmless, so the destructor can call this whether or not GL was detached
  // before.
  if (!renderer_) return;
  renderer_->Release();
  renderer_.reset();
}

void UiSystem::RenderGl() {
  // frameBuilt_ guards the time before the first Render, when there is no draw data yet.
  if (!renderer_ || !frameBuilt_) return;
  ContextScope scope(context_);
  renderer_->Render(*ImGui::GetDrawData());
}

}  // namespace engine
