/*
 * Gives each pointer an owner when it goes down and routes its later moves and release by that
 * owner until it lifts. The aim has a single state, UI pointers have one entry each, and further
 * play-area fingers are only remembered by id. Each frame runs BeginFrame, then the events, then
 * EndEvents, which takes the aim away if a panel is open.
 */
#include "platform/input/PointerOwnership.h"

#include <algorithm>

#include "platform/core/EngineService.h"

namespace engine {
namespace {

// Null means that no one claims presses: Down then gives them to the play area, and EndEvents sees
// no open panel.
struct ClaimsSlot {
  PointerClaims* claims = nullptr;
};

void ClearEdges(ButtonState& state) {
  state.down = false;
  state.up = false;
}

void Press(PointerState& state, Vector2 position) {
  state.position = position;
  state.downPosition = position;
  state.button.down = true;
  state.button.held = true;
}

}  // namespace

void PointerOwnership::SetClaims(PointerClaims* claims) {
  EngineService<ClaimsSlot>().claims = claims;
}

PointerClaims* PointerOwnership::Claims() {
  return EngineService<ClaimsSlot>().claims;
}

void PointerOwnership::BeginFrame() {
  ClearEdges(aim_.button);
  aim_.heldDelta = {};
  // A released UI pointer keeps its entry through the frame of its release, so `up` can be read,
  // and is dropped here.
  std::erase_if(ui_, [](const UiPointer& p) { return !p.state.button.held; });
  for (UiPointer& p : ui_) {
    ClearEdges(p.state.button);
    p.state.heldDelta = {};
  }
}

UiPointer* PointerOwnership::HeldUi(int id) {
  for (UiPointer& p : ui_)
    if (p.id == id && p.state.button.held) return &p;
  return nullptr;
}

const UiPointer* PointerOwnership::FindUi(int id) const {
  // A pointer that lifted and went down again in one frame has two entries: the later one.
  for (auto it = ui_.rbegin(); it != ui_.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

void PointerOwnership::Hover(int id, Vector2 position) {
  // An unpressed mouse moves the aim position, but not while a pointer holds the aim, whose
  // position would otherwise jump.
  if (id == kMouse && aimId_ == kNone) aim_.position = position;
}

PointerOwner PointerOwnership::Down(int id, Vector2 position) {
  // A repeated press of a pointer that is already down keeps its owner, whichever of the three it
  // is, and changes no button state.
  if (id == aimId_) return PointerOwner::Aim;
  Hover(id, position);
  if (HeldUi(id)) return PointerOwner::Ui;
  if (std::find(ignored_.begin(), ignored_.end(), id) != ignored_.end())
    return PointerOwner::Nobody;

  if (PointerClaims* claims = Claims();
      claims && (claims->PanelOpen() || claims->ClaimsPress(position))) {
    // Lifted earlier in this frame on the UI too: one entry shows the release and the new press.
    auto lifted =
        std::find_if(ui_.begin(), ui_.end(), [id](const UiPointer& p) { return p.id == id; });
    if (lifted == ui_.end()) lifted = ui_.insert(ui_.end(), UiPointer{id, {}});
    Press(lifted->state, position);
    return PointerOwner::Ui;
  }
  if (aimId_ == kNone) {
    aimId_ = id;
    Press(aim_, position);
    return PointerOwner::Aim;
  }
  // Stays ignored until it lifts, even if the aim is freed first. With finger 1 aiming and finger
  // 2 ignored, lifting 1 does not promote 2; the next new press can take the aim.
  ignored_.push_back(id);
  return PointerOwner::Nobody;
}

void PointerOwnership::ApplyMove(PointerState& state, Vector2 position) {
  if (state.button.held) state.heldDelta += position - state.position;
  state.position = position;
}

void PointerOwnership::ApplyUp(PointerState& state, Vector2 position) {
  // Runs while `held` is still true, so the last stretch up to the release point counts in
  // heldDelta.
  ApplyMove(state, position);
  state.upPosition = position;
  state.button.held = false;
  state.button.up = true;
}

void PointerOwnership::Move(int id, Vector2 position) {
  if (id == aimId_) {
    ApplyMove(aim_, position);
    return;
  }
  Hover(id, position);
  if (UiPointer* p = HeldUi(id)) ApplyMove(p->state, position);
}

void PointerOwnership::Up(int id, Vector2 position) {
  if (id == aimId_) {
    ApplyUp(aim_, position);
    aimId_ = kNone;
    return;
  }
  Hover(id, position);
  if (UiPointer* p = HeldUi(id))
    ApplyUp(p->state, position);
  else
    std::erase(ignored_, id);
}

void PointerOwnership::ReleaseAll() {
  // Releasing at the last known position adds no movement.
  if (aimId_ != kNone) ApplyUp(aim_, aim_.position);
  aimId_ = kNone;
  for (UiPointer& p : ui_)
    if (p.state.button.held) ApplyUp(p.state, p.state.position);
  ignored_.clear();
}

void PointerOwnership::EndEvents() {
  PointerClaims* claims = Claims();
  panelOpen_ = claims && claims->PanelOpen();
  if (!panelOpen_) return;
  // The view behind a panel takes nothing: a held aim is taken away without a release, and a
  // release that came before the panel's check throws nothing either.
  if (aimId_ != kNone) ignored_.push_back(aimId_);
  aimId_ = kNone;
  // Clears `down` as well, so a press made in the frame the panel opened does not show. The
  // pointer was put on the ignored list above, so it cannot resume aiming if the panel closes
  // while it is still held.
  aim_.button = {};
  aim_.heldDelta = {};
}

}  // namespace engine
