/*
 * Points the player to tracked objects outside the camera's view, and flashes the screen with a
 * caption when a hit is reported. Other code goes through the static Track, Untrack and ShowHit,
 * which act on one shared instance. Build creates the UI elements once, hidden; after that they
 * are only moved, recoloured and switched on or off. Each LateUpdate hands out the arrows afresh
 * to the threats that need one, then advances the flash by its age.
 */
#include "presentation/ThreatCues.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Sprite.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

constexpr float kArrowSize = 96.0f;
constexpr float kTipThickness = 13.0f;
// Ordered from the disc outwards. Build makes one bar per entry and PointTip uses the bar's index
// to read its length, so adding an entry adds a bar.
constexpr float kTipLengths[] = {70.0f, 46.0f, 22.0f};

engine::RectTransform* Element(const char* name, engine::Transform* parent) {
  return static_cast<engine::RectTransform*>(engine::CreateUiObject(name, parent)->transform());
}

// With raycastTarget off, the image does not catch pointer input meant for the controls it covers.
engine::Image* Paint(engine::RectTransform* rect, engine::Color color) {
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

void Centre(engine::RectTransform* rect, engine::Vector2 position, engine::Vector2 size) {
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
}

}  // namespace

// Tracking an object twice keeps the first entry and its aimOffset; to change the offset, Untrack
// the object first.
void ThreatCues::Track(engine::GameObject* threat, engine::Vector3 aimOffset) {
  ThreatCues* cues = _instance();
  if (!cues || !threat) return;
  for (const Threat& known : cues->threats_)
    if (known.object.get() == threat) return;
  cues->threats_.push_back({engine::Ref<engine::GameObject>(threat), aimOffset});
}

void ThreatCues::Untrack(engine::GameObject* threat) {
  ThreatCues* cues = _mainInstance.cached();
  if (!cues) return;
  std::erase_if(cues->threats_,
                [threat](const Threat& known) { return known.object.get() == threat; });
}

void ThreatCues::ShowHit(const std::string& what) {
  ThreatCues* cues = _instance();
  if (!cues) return;
  // Returns at once if the elements exist; otherwise it makes them, so a hit can show even before
  // Awake has run.
  cues->Build();
  // A hit during a running fade starts it over at full strength with the new caption.
  cues->flashAge_ = 0.0f;
  if (engine::Image* flash = cues->flash_.get()) {
    flash->color = cues->flashColor;
    flash->gameObject()->SetActive(true);
  }
  if (engine::Text* caption = cues->caption_.get()) {
    caption->text = what;
    caption->color.a = 1.0f;
    caption->gameObject()->SetActive(true);
  }
}

void ThreatCues::Awake() {
  _mainInstance.Set(this);
  Build();
}

void ThreatCues::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* root = transform();

  engine::RectTransform* flash = Element("Hit Flash", root);
  // Anchors in opposite corners with no extra size stretch the flash over the whole root.
  flash->anchorMin = {0.0f, 0.0f};
  flash->anchorMax = {1.0f, 1.0f};
  flash->sizeDelta = {0.0f, 0.0f};
  flash_ = engine::Ref<engine::Image>(Paint(flash, flashColor));
  flash->gameObject()->SetActive(false);

  // The pool has a fixed size: when more than kMaxArrows threats are out of sight, those later in
  // the list get no arrow.
  for (int i = 0; i < kMaxArrows; ++i) {
    Arrow arrow;
    engine::RectTransform* at = Element("Threat Arrow", root);
    at->sizeDelta = {kArrowSize, kArrowSize};
    arrow.root = engine::Ref<engine::GameObject>(at->gameObject());
    engine::Image* disc = Paint(at, arrowColor);
    disc->sprite = engine::Sprite::Circle();
    auto* ring = at->gameObject()->AddComponent<engine::Outline>();
    ring->effectColor = {1.0f, 1.0f, 1.0f, 0.9f};
    ring->effectDistance = {4.0f, -4.0f};
    engine::RectTransform* mark = Element("Mark", at);
    Centre(mark, {0.0f, 0.0f}, {kArrowSize, kArrowSize});
    auto* bang = mark->gameObject()->AddComponent<engine::Text>();
    bang->text = "!";
    bang->fontSize = 70;
    bang->alignment = engine::TextAnchor::MiddleCenter;
    bang->color = engine::Color::white();
    bang->raycastTarget = false;
    // The bars are children of the arrow, so they move with it and PointTip need only set offsets
    // from its centre.
    for (size_t step = 0; step < std::size(kTipLengths); ++step)
      arrow.tip.emplace_back(Paint(Element("Tip", at), arrowColor)->rectTransform());
    at->gameObject()->SetActive(false);
    arrows_.push_back(std::move(arrow));
  }

  engine::RectTransform* caption = Element("Hit Caption", root);
  caption->anchorMin = caption->anchorMax = {0.5f, 0.8f};
  caption->sizeDelta = {1000.0f, 160.0f};
  auto* text = caption->gameObject()->AddComponent<engine::Text>();
  text->fontSize = 66;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::white();
  text->raycastTarget = false;
  auto* outline = caption->gameObject()->AddComponent<engine::Outline>();
  outline->effectColor = {0.55f, 0.02f, 0.02f, 0.95f};
  outline->effectDistance = {5.0f, -5.0f};
  caption_ = engine::Ref<engine::Text>(text);
  caption->gameObject()->SetActive(false);
}

// The tip is three bars, longest next to the disc, stepping down away from it: a blunt
// arrowhead pointing off the screen toward the threat.
void ThreatCues::PointTip(const Arrow& arrow, Side side) {
  // Half the disc, half a bar and a gap of 4: 48 + 6.5 + 4 = 58.5. The bars are centred at 58.5,
  // 71.5 and 84.5, one thickness apart, so they touch without overlapping.
  const float start = kArrowSize / 2.0f + kTipThickness / 2.0f + 4.0f;
  for (size_t step = 0; step < arrow.tip.size(); ++step) {
    engine::RectTransform* bar = arrow.tip[step].get();
    if (!bar) continue;
    const float along = start + static_cast<float>(step) * kTipThickness;
    const float length = kTipLengths[step];
    // Bars lie across the pointing direction: tall for left and right, wide for top and bottom.
    switch (side) {
      case Side::Left:
        Centre(bar, {-along, 0.0f}, {kTipThickness, length});
        break;
      case Side::Right:
        Centre(bar, {along, 0.0f}, {kTipThickness, length});
        break;
      case Side::Bottom:
        Centre(bar, {0.0f, -along}, {length, kTipThickness});
        break;
      case Side::Top:
        Centre(bar, {0.0f, along}, {length, kTipThickness});
        break;
    }
  }
}

void ThreatCues::LateUpdate() {
  PlaceArrows();
  FadeFlash();
}

void ThreatCues::PlaceArrows() {
  // Entries whose object is gone must go first, because the loop below uses the object pointer
  // without a check.
  std::erase_if(threats_, [](const Threat& threat) { return !threat.object; });
  const engine::Camera* camera = engine::Camera::main();
  auto* own = static_cast<engine::RectTransform*>(transform());
  const engine::Rect area = own->rect();
  size_t shown = 0;
  // If this fails, `shown` stays 0 and the last loop hides the whole pool. The size tests also
  // protect the divisions by width and height.
  if (camera && StaticChecks::canManualControl && area.width > 0.0f && area.height > 0.0f) {
    const engine::Vector2 margin{edgeMargin / area.width, edgeMargin / area.height};
    for (const Threat& threat : threats_) {
      if (shown >= arrows_.size()) break;
      engine::GameObject* object = threat.object.get();
      if (!object->activeInHierarchy()) continue;
      const engine::Vector3 world = object->transform()->position() + threat.aimOffset;
      engine::Vector3 view = camera->WorldToViewportPoint(world);
      const bool behind = view.z <= 0.0f;
      if (!behind && view.x >= 0.0f && view.x <= 1.0f && view.y >= 0.0f && view.y <= 1.0f)
        continue;  // in sight: its own marker says it all
      engine::Vector2 away{view.x - 0.5f, view.y - 0.5f};
      // A point behind the camera projects mirrored through the centre, so its direction is
      // flipped back. One straight behind gives no direction and is sent to the bottom edge.
      if (behind) away = {-away.x, -away.y};
      if (behind && std::abs(away.x) < 1e-4f && std::abs(away.y) < 1e-4f) away = {0.0f, -1.0f};
      // Scale the direction until it meets the edge, kept `edgeMargin` inside it.
      const float reachX = std::abs(away.x) > 1e-6f ? (0.5f - margin.x) / std::abs(away.x) : 1e9f;
      const float reachY = std::abs(away.y) > 1e-6f ? (0.5f - margin.y) / std::abs(away.y) : 1e9f;
      // The nearer edge wins. With margins of 0.1 and a view point of (1.5, 0.75), `away` is (1,
      // 0.25), the reaches are 0.4 and 1.6, and the arrow lands at (0.9, 0.6) on the right. The
      // 1e9 stands for an axis along which no edge is met.
      const float reach = std::min(reachX, reachY);
      const engine::Vector2 at{0.5f + away.x * reach, 0.5f + away.y * reach};
      const Side side = reachX <= reachY ? (away.x < 0.0f ? Side::Left : Side::Right)
                                         : (away.y < 0.0f ? Side::Bottom : Side::Top);
      const Arrow& arrow = arrows_[shown++];
      auto* rect = static_cast<engine::RectTransform*>(arrow.root->transform());
      // The viewport fraction serves directly as the anchor, and arrowAt reads it back from there.
      rect->anchorMin = rect->anchorMax = at;
      rect->anchoredPosition = {0.0f, 0.0f};
      PointTip(arrow, side);
      arrow.root->SetActive(true);
    }
  }
  // Arrows belong to no particular threat, so those not handed out this frame must be hidden
  // again.
  for (size_t i = shown; i < arrows_.size(); ++i)
    if (arrows_[i].root) arrows_[i].root->SetActive(false);
}

void ThreatCues::FadeFlash() {
  // A negative age means that no hit is being shown.
  if (flashAge_ < 0.0f) return;
  // Unscaled time lets the fade run on while game time is slowed or stopped.
  flashAge_ += engine::Time::unscaledDeltaTime();
  if (engine::Image* flash = flash_.get()) {
    const float left = 1.0f - std::min(1.0f, flashAge_ / kFlashSeconds);
    flash->color.a = flashColor.a * left;
    if (left <= 0.0f) flash->gameObject()->SetActive(false);
  }
  if (engine::Text* caption = caption_.get()) {
    const float fadeFrom = kCaptionSeconds - 0.5f;
    // Full until half a second before the end, then linear: with 0.25 s left the alpha is 0.5. The
    // clamp holds it at 1 before that.
    caption->color.a = std::clamp(1.0f - (flashAge_ - fadeFrom) / 0.5f, 0.0f, 1.0f);
    if (flashAge_ >= kCaptionSeconds) caption->gameObject()->SetActive(false);
  }
  // Ends the fade for both elements, so kFlashSeconds must not exceed kCaptionSeconds, or the
  // flash would stay on screen half faded.
  if (flashAge_ >= kCaptionSeconds) flashAge_ = -1.0f;
}

int ThreatCues::arrowsShown() const {
  int shown = 0;
  for (const Arrow& arrow : arrows_) shown += arrow.root && arrow.root->activeSelf();
  return shown;
}

// `index` counts visible arrows only. With no such arrow the result is (-1, -1), which lies
// outside the 0 to 1 range of real positions.
engine::Vector2 ThreatCues::arrowAt(int index) const {
  int seen = 0;
  for (const Arrow& arrow : arrows_) {
    if (!arrow.root || !arrow.root->activeSelf()) continue;
    if (seen++ == index)
      return static_cast<const engine::RectTransform*>(arrow.root->transform())->anchorMin;
  }
  return {-1.0f, -1.0f};
}

bool ThreatCues::flashShown() const {
  return flash_ && flash_->gameObject()->activeSelf();
}

// The element keeps its last text after fading, so visibility is tested first and a hidden caption
// reads as empty.
std::string ThreatCues::caption() const {
  return caption_ && caption_->gameObject()->activeSelf() ? caption_->text : std::string();
}

}  // namespace game
