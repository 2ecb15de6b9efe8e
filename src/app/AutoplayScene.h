#pragma once

#include "enemies/Projectiles.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

// What both of the autoplay bot's skills read of the scene and share of its timing
// (AutoplayBot.cpp holds them).
namespace app::autoplay {

// After a release the throw animation lets the axe go; no new press until then.
inline constexpr float kThrowSettle = 0.5f;
// An axe out this long without flying back (stuck, or not called back) is recalled by a tap.
inline constexpr float kRecallAfter = 1.6f;
// The held pointer is pressed again at the centre once the drag has carried it this far off
// (fraction of the screen height), so it never runs off the screen.
inline constexpr float kRecentreAfter = 0.3f;

engine::ScriptedInputBackend* Script();
engine::Vector2 ScreenCentre();
// Where the aim ray should meet a target: the middle of its collider.
engine::Vector3 AimPoint(const engine::GameObject& object);
// A target the aim marker turns green on, with a solid collider left to strike.
bool IsLiveTarget(const engine::GameObject& object);
// Seconds until an enemy projectile passes the character, or infinity when it will pass wide.
float TimeToHit(const game::EnemyProjectile& shot, const engine::Vector3& body);
// A ranged enemy the gun can take down: an awake boss or shooter, or a chaser.
bool IsGunTarget(const engine::GameObject& object);
// On the screen, in front of the camera, and not hidden behind scenery on the line of sight.
bool InView(const engine::Camera& camera, const engine::GameObject& object,
            const engine::Vector3& point);
// Where a shot should meet a ranged enemy: the boss's head, the middle of anything else's body.
engine::Vector3 BodyPoint(const engine::GameObject& object);

}  // namespace app::autoplay
