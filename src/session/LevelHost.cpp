/*
 * Forwards the static level lookups through a table of function pointers. A lookup that is not
 * bound answers null, false or 0, or does nothing, so callers need no check of their own.
 */
#include "session/LevelHost.h"

namespace game {

namespace {
LevelHostBindings bound;
}

// Replaces the whole table: an entry left null here drops its earlier binding.
void BindLevelHost(const LevelHostBindings& bindings) {
  bound = bindings;
}

LevelHost* LevelHost::Current() {
  return bound.current ? bound.current() : nullptr;
}

bool LevelHost::FightTakesPointer() {
  return bound.fightTakesPointer && bound.fightTakesPointer();
}

bool LevelHost::MeleeHeld() {
  return bound.meleeHeld && bound.meleeHeld();
}

bool LevelHost::RangedHeld() {
  return bound.rangedHeld && bound.rangedHeld();
}

float LevelHost::PauseButtonBottomFromTop() {
  return bound.pauseButtonBottomFromTop ? bound.pauseButtonBottomFromTop() : 0.0f;
}

void LevelHost::ShowHint(Hint hint) {
  if (bound.showHint) bound.showHint(hint);
}

}  // namespace game
