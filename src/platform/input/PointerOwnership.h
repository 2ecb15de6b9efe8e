#pragma once

#include <vector>

#include "platform/input/PointerOwner.h"
#include "platform/input/PointerState.h"
#include "platform/math/Vector2.h"

namespace engine {

// The UI's say in the routing: a press that lands on one of its elements is its own, and while
// one of its panels is open the whole screen is.
class PointerClaims {
 public:
  virtual ~PointerClaims() = default;
  virtual bool ClaimsPress(Vector2 pixel) = 0;
  virtual bool PanelOpen() = 0;
};

// A pointer the UI owns, as the UI reads it this frame.
struct UiPointer {
  int id = 0;  // PointerOwnership::kMouse, or the finger id
  PointerState state;
};

// Gives every pointer one owner when it goes down and keeps it until it lifts:
//
// - a press the UI claims (on a button, a list, a panel's backdrop, or anywhere while a panel is
//   open) belongs to the UI; the aim and the camera rig never see it;
// - otherwise the first pointer down on the play area owns the aim; further fingers belong to
//   nobody until they lift, even after the aiming one has lifted;
// - a panel that opens while the aim is held takes it away without a release, so nothing is
//   thrown when that finger lifts.
//
// The InputSystem feeds it every pointer event in order; the game reads aim() as the primary
// pointer (Input::GetMouseButton(0), "Mouse X"), the UI reads ui().
class PointerOwnership {
 public:
  static constexpr int kMouse = -1;

  // The UI that claims presses in the current engine (null: every press is the play area's).
  // The UI system sets itself when made and clears itself when gone.
  static void SetClaims(PointerClaims* claims);
  static PointerClaims* Claims();

  // The start of a frame's input: edges and movement cleared, UI pointers that lifted forgotten.
  void BeginFrame();
  // The pointer's owner from now until it lifts.
  PointerOwner Down(int id, Vector2 position);
  void Move(int id, Vector2 position);
  void Up(int id, Vector2 position);
  // Every pointer lets go (the window lost focus).
  void ReleaseAll();
  // After the frame's events: an open panel takes the aim away.
  void EndEvents();

  const PointerState& aim() const { return aim_; }
  const std::vector<UiPointer>& ui() const { return ui_; }
  // A UI pointer by id, held or lifted this frame; null when the UI does not own it.
  const UiPointer* FindUi(int id) const;
  // A panel was open when this frame's input was taken.
  bool panelOpen() const { return panelOpen_; }

 private:
  static constexpr int kNone = -2;

  UiPointer* HeldUi(int id);
  // While no pointer aims, the primary pointer's position follows the mouse wherever its button
  // is, as a desktop pointer does.
  void Hover(int id, Vector2 position);
  void ApplyMove(PointerState& state, Vector2 position);
  void ApplyUp(PointerState& state, Vector2 position);

  PointerState aim_;
  int aimId_ = kNone;
  std::vector<UiPointer> ui_;
  std::vector<int> ignored_;  // pointers down that belong to nobody
  bool panelOpen_ = false;
};

}  // namespace engine
