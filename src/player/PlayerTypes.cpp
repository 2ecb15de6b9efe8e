/*
 * Binds the player's component types, with selected fields and methods, to string names in the
 * component registry, and registers the functions that reset their statics. The names are plain
 * strings, separate from the C++ identifiers: renaming a member leaves its string as it was, and
 * changing a string breaks whatever refers to it by that name. A member without a row here is not
 * known to the registry through this function.
 */
#include "player/PlayerTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "player/InputModeTryout.h"
#include "player/Joystick.h"
#include "player/LevelsVariables.h"
#include "player/PlayerAnimHandler.h"
#include "player/PlayerController.h"
#include "player/PlayerOutfit.h"
#include "player/PlayerRotater.h"
#include "player/ThrowController.h"
#include "player/WeaponScript.h"

namespace game {

void RegisterPlayerTypes() {
  using engine::ComponentRegistry;
  using PC = PlayerController;
  // Holds instance members only. The walk's static state, such as currentCheckPointNum and the
  // start and boost speeds, is not listed and is handled by ResetStatics below. A value given to
  // playerAutoMoveSpeed lasts only until Start overwrites it.
  ComponentRegistry::Register<PC>("PlayerController")
      .Field("playerTravelTime", &PC::playerTravelTime)
      .Field("playerAutoMoveSpeed", &PC::playerAutoMoveSpeed)
      .Field("canWalkingDelay", &PC::canWalkingDelay)
      .Field("canStartToMove", &PC::canStartToMove)
      .Field("isMiniGameFinished", &PC::isMiniGameFinished)
      .Field("canDanceAtLevelEnd", &PC::canDanceAtLevelEnd)
      .Field("canShoot", &PC::canShoot)
      .Field("minSwipeLength", &PC::minSwipeLength)
      .Field("tweakFactor", &PC::tweakFactor)
      .Field("tapTimeThreshold", &PC::tapTimeThreshold)
      .Field("moveLeftRightSpeed", &PC::moveLeftRightSpeed)
      .Field("virtualJoystick", &PC::virtualJoystick)
      .Method("GameOverAtPlayerSideFunc", &PC::GameOverAtPlayerSideFunc)
      .Method("PlayerReviveSuccessFunc", &PC::PlayerReviveSuccessFunc)
      .Method("LevelFinishCallFunc", &PC::LevelFinishCallFunc);

  using TC = ThrowController;
  // ThrowAim::Compute depends on two of these: without `weapon` it gives no aim at all, and
  // `throwReach` is added to the hand's distance along the camera ray, so a hand 3 units along
  // with a reach of 30 searches 33 units. WeaponStartPull is also called directly by
  // PlayerController when a checkpoint is reached with the hand empty.
  ComponentRegistry::Register<TC>("ThrowController")
      .Field("weapon", &TC::weapon)
      .Field("hand", &TC::hand)
      .Field("curvePoint", &TC::curvePoint)
      .Field("throwPower", &TC::throwPower)
      .Field("cameraZoomOffset", &TC::cameraZoomOffset)
      .Field("throwReach", &TC::throwReach)
      .Field("aiming", &TC::aiming)
      .Field("pulling", &TC::pulling)
      .Field("hasWeapon", &TC::hasWeapon)
      .Field("glowParticle", &TC::glowParticle)
      .Field("catchParticle", &TC::catchParticle)
      .Field("trailParticle", &TC::trailParticle)
      .Field("trailRenderer", &TC::trailRenderer)
      .Field("reticle", &TC::reticle)
      .Field("virtualCamera", &TC::virtualCamera)
      // Called by the throw clip at the moment the axe leaves the hand.
      .Method("WeaponThrow", &TC::WeaponThrow)
      .Method("WeaponStartPull", &TC::WeaponStartPull)
      .Method("WeaponCatch", &TC::WeaponCatch)
      .Method("ResetAxeFunc", &TC::ResetAxeFunc);

  ComponentRegistry::Register<WeaponScript>("WeaponScript")
      .Field("activated", &WeaponScript::activated)
      .Field("rotationSpeed", &WeaponScript::rotationSpeed);

  using PA = PlayerAnimHandler;
  // Lists the operations but not the three coroutines, which are the timed second halves of some
  // of them. The uneven capitals in names such as "jumpoverwallFunc" are part of the name and have
  // to be matched exactly.
  ComponentRegistry::Register<PA>("PlayerAnimHandler")
      .Method("RandomWallSideSelectFunc", &PA::RandomWallSideSelectFunc)
      .Method("FireFunc", &PA::FireFunc)
      .Method("StopFireFunc", &PA::StopFireFunc)
      .Method("HideBywallFunc", &PA::HideBywallFunc)
      .Method("jumpoverwallFunc", &PA::jumpoverwallFunc)
      .Method("RunFunc", &PA::RunFunc)
      .Method("JumpDownInSkyFunc", &PA::JumpDownInSkyFunc)
      .Method("FallingInSkyFunc", &PA::FallingInSkyFunc)
      .Method("LandingFunc", &PA::LandingFunc)
      .Method("FindingWallFunc", &PA::FindingWallFunc);
  ComponentRegistry::Register<InputModeTryout>("InputModeTryout")
      .Field("mode", &InputModeTryout::mode);
  // The drag state stays private to the component and can be read only through dragging().
  ComponentRegistry::Register<PlayerRotater>("PlayerRotater")
      .Field("rotSpeed", &PlayerRotater::rotSpeed);
  ComponentRegistry::Register<FixedJoystick>("FixedJoystick")
      .Field("background", &FixedJoystick::background)
      .Field("handle", &FixedJoystick::handle)
      .Field("handleRange", &FixedJoystick::handleRange)
      .Field("deadZone", &FixedJoystick::deadZone);
  // PlayerController::virtualJoystick is declared as a reference to this type, not to
  // FixedJoystick.
  ComponentRegistry::Register<FloatingJoystick>("FloatingJoystick")
      .Field("background", &FloatingJoystick::background)
      .Field("handle", &FloatingJoystick::handle)
      .Field("handleRange", &FloatingJoystick::handleRange)
      .Field("deadZone", &FloatingJoystick::deadZone);

  // A plain struct rather than a component, hence RegisterStruct. It is the element type of the
  // `pieces` list registered next; its own initialisers describe a white, unit-sized cube on the
  // "Head" bone.
  ComponentRegistry::RegisterStruct<OutfitPiece>("OutfitPiece")
      .Field("name", &OutfitPiece::name)
      .Field("bone", &OutfitPiece::bone)
      .Field("mesh", &OutfitPiece::mesh)
      .Field("material", &OutfitPiece::material)
      .Field("position", &OutfitPiece::position)
      .Field("rotation", &OutfitPiece::rotation)
      .Field("scale", &OutfitPiece::scale)
      .Field("color", &OutfitPiece::color);
  ComponentRegistry::Register<PlayerOutfit>("PlayerOutfit")
      .Field("skin", &PlayerOutfit::skin)
      .Field("shirt", &PlayerOutfit::shirt)
      .Field("pants", &PlayerOutfit::pants)
      .Field("shoes", &PlayerOutfit::shoes)
      .Field("hair", &PlayerOutfit::hair)
      .Field("hideHair", &PlayerOutfit::hideHair)
      .Field("pieces", &PlayerOutfit::pieces);

  using LV = LevelsVariables;
  // The order of `allCheckpoints` is the order of the walk: currentCheckPointNum starts at 0 and
  // goes up by one at each checkpoint reached. The progress fill divides by the static
  // totalCheckPointCount, not by the size of this list.
  ComponentRegistry::Register<LV>("LevelsVariables")
      .Field("isWaterBackground", &LV::isWaterBackground)
      .Field("isColorfulFog", &LV::isColorfulFog)
      .Field("isSnowLevels", &LV::isSnowLevels)
      .Field("isCastleLevel", &LV::isCastleLevel)
      .Field("isBossLevel", &LV::isBossLevel)
      .Field("sideBuildingsParent", &LV::sideBuildingsParent)
      .Field("allCheckpoints", &LV::allCheckpoints)
      .Field("allEnemyGroups", &LV::allEnemyGroups);

  // PlayerController keeps several statics besides its instance, so it passes a function of its
  // own that resets them together.
  engine::Statics::Register("PlayerController", &PlayerController::ResetStatics);
  engine::Statics::Register("ThrowController", [] { ThrowController::_mainInstance.Reset(); });
  // The instance is this class's only static data, so a lambda is enough; a further static would
  // have to be reset here too.
  engine::Statics::Register("PlayerAnimHandler", [] { PlayerAnimHandler::_mainInstance.Reset(); });
  engine::Statics::Register("LevelsVariables", &LevelsVariables::ResetStatics);
}

}  // namespace game
