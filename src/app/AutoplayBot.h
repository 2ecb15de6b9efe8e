#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}

namespace game {
class GameplayManager;
}

namespace app {

// Plays the game through scripted input only, for a number of level attempts, and prints one
// JSON line per attempt on stdout:
// {"level":L,"result":"won"|"lost","multiplier":X,"coins":C,"frames":F}, with "boss":true
// added on a boss level.
//
// Each attempt: wait for the main menu and tap play; at every checkpoint drag the orbit camera
// until the nearest live target sits under the aim marker and the marker turns green, lift to
// throw (aiming a little low for the axe's lift, and ahead of a swinging reward target), tap to
// recall an axe that stays out; at the level-end panel record the attempt and tap next level
// (won) or, once the revive offer has run out, replay (lost); the last attempt's tap banks its
// coins before the run ends. An attempt that makes no progress for a minute of game time, or
// does not end in ten, counts as lost and stops the run.
enum class BotSkill {
  Expert,  // reads the scene, turns the view at once, leads moving targets
  Novice,  // human-paced: see AutoplayNovice.cpp
};

class AutoplayBot {
 public:
  explicit AutoplayBot(int attempts, BotSkill skill = BotSkill::Expert, uint64_t seed = 1)
      : attemptsLeft_(attempts),
        finished_(attempts <= 0),
        skill_(skill),
        rng_(seed ^ 0x9e3779b9u) {}

  // Before each frame: queues this frame's input.
  void BeforeFrame(engine::Engine& engine);
  // After each frame: watches how the attempt goes.
  void AfterFrame(engine::Engine& engine);
  bool Finished() const { return finished_ || (attemptsLeft_ <= 0 && phase_ == Phase::Done); }

 private:
  enum class Phase { WaitScene, WaitMenu, Playing, LevelEnd, Done };

  void StartAttempt(game::GameplayManager& manager);
  void Play(engine::Engine& engine, game::GameplayManager& manager);
  // The ranged fight's target: the projectile that would hit soonest, else the nearest ranged
  // enemy; only what `seenBy` shows when given.
  struct GunTarget {
    engine::GameObject* object = nullptr;
    engine::Vector3 aim;
  };
  GunTarget GunAim(engine::Engine& engine, const engine::Vector3& from,
                   const engine::Camera* seenBy) const;
  // Keeps the pointer held for the gun near the centre; true when it pressed anew this frame.
  bool HoldGun();
  // The ranged fight: holds the pointer and drags the aim onto the most pressing target.
  void Shoot(engine::Engine& engine, const engine::Vector3& from);
  // Taps the button whose click calls `method`, at most once a second; false when there is none.
  bool TapButton(engine::Engine& engine, const std::string& method);
  void RecordAttempt(const game::GameplayManager* manager, bool won);
  void Progress() { sinceProgress_ = 0.0f; }
  const char* StallReason() const;
  // Ends the run: the attempt under way counts as lost.
  void GiveUp(const std::string& why);
  void ReleasePointer();
  engine::GameObject* NearestTarget(engine::Engine& engine, engine::Vector3 from) const;

  // The novice's turn with the axe in hand (AutoplayNovice.cpp): what it sees, its reaction,
  // its hand.
  void NoviceThrow(engine::Engine& engine, game::GameplayManager& manager,
                   const engine::Camera& view, const engine::Vector3& body);
  void NoviceShoot(engine::Engine& engine, const engine::Vector3& from);
  // Moves the held finger toward `goal` pixels of drag still to make, as a hand does: speeding
  // up and slowing down, never faster than the novice's top speed. Returns the distance left.
  float NoviceDrag(const engine::Vector2& remaining);
  // Picks a target afresh (a new reaction time, a new aiming error) when `target` is new.
  void NoviceEngage(engine::GameObject* target);

  int attemptsLeft_;
  bool finished_ = false;
  Phase phase_ = Phase::WaitScene;
  engine::Ref<game::GameplayManager> manager_;

  int level_ = 0;
  int64_t frames_ = 0;          // frames of the current attempt
  float phaseTime_ = 0.0f;      // game seconds in the current phase
  float sinceProgress_ = 0.0f;  // game seconds since a walk, a throw or a new phase
  float sinceTap_ = 1e9f;       // game seconds since the last button tap
  bool recorded_ = false;       // the current attempt's line is out
  bool won_ = false;

  // Aiming: the bot holds the pointer while it turns the camera.
  bool held_ = false;
  engine::Vector2 pointer_;
  int greenFrames_ = 0;
  float sinceRelease_ = 1e9f;  // game seconds since the last throw
  float axeOutFor_ = 0.0f;     // game seconds the axe has been out and not flying back
  int lastCheckpoint_ = -1;
  // The target being aimed at, followed from frame to frame for its speed.
  struct Tracked {
    engine::Ref<engine::GameObject> object;
    engine::Vector3 last;
    engine::Vector3 velocity;
    int frames = 0;
  } tracked_;
  // A target the view could not be turned onto, and how long ago the bot gave up on it.
  engine::Ref<engine::GameObject> givenUp_;
  float sinceGivenUp_ = 1e9f;
  // The pointer is held for the gun, not for an axe throw.
  bool gunHeld_ = false;
  bool bossLevel_ = false;
  BotSkill skill_;
  std::mt19937_64 rng_;
  struct Novice {
    engine::Ref<engine::GameObject> target;
    float seenFor = 0.0f;      // game seconds since the target came into view
    float reaction = 0.25f;    // seconds before the hand moves for it
    engine::Vector2 error;     // where the novice thinks the middle of the body is, off it
    engine::Vector2 velocity;  // of the finger, pixels per second
    float lookingFor = 0.0f;   // seconds with nothing in view
    float sweep = 1.0f;        // direction of the look-around drag
  } novice_;

  // Where the led point of a moving target was last frame, and for how many frames.
  float ledScreenX_ = 0.0f;
  int ledFrames_ = 0;
};

}  // namespace app
