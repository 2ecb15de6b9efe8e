#include "player/PlayerTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "player/AimTarger.h"
#include "player/PlayerController.h"
#include "player/PlayerOutfit.h"
#include "player/ThrowController.h"
#include "player/WeaponScript.h"

namespace game {

void RegisterPlayerTypes() {
  using engine::ComponentRegistry;
  using PC = PlayerController;
  ComponentRegistry::Register<PC>("PlayerController")
      .Field("playerTravelTime", &PC::playerTravelTime)
      .Field("playerAutoMoveSpeed", &PC::playerAutoMoveSpeed)
      .Field("canWalkingDelay", &PC::canWalkingDelay)
      .Field("canStartToMove", &PC::canStartToMove)
      .Field("isMiniGameFinished", &PC::isMiniGameFinished)
      .Field("canDanceAtLevelEnd", &PC::canDanceAtLevelEnd)
      .Field("canShoot", &PC::canShoot)
      .Method("GameOverAtPlayerSideFunc", &PC::GameOverAtPlayerSideFunc)
      .Method("PlayerReviveSuccessFunc", &PC::PlayerReviveSuccessFunc)
      .Method("LevelFinishCallFunc", &PC::LevelFinishCallFunc);

  using TC = ThrowController;
  ComponentRegistry::Register<TC>("ThrowController")
      .Field("weapon", &TC::weapon)
      .Field("hand", &TC::hand)
      .Field("curvePoint", &TC::curvePoint)
      .Field("throwPower", &TC::throwPower)
      .Field("cameraZoomOffset", &TC::cameraZoomOffset)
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
  ComponentRegistry::Register<AimTarger>("AimTarger")
      .Field("targerInWorldPos", &AimTarger::targerInWorldPos);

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

  engine::Statics::Register("PlayerController", &PlayerController::ResetStatics);
  engine::Statics::Register("ThrowController", [] { ThrowController::_mainInstance.Reset(); });
}

}  // namespace game
