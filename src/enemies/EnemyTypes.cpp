/*
 * Makes the enemy, hazard and projectile components known to the engine by name, with the fields
 * and methods that content may use, and gives the player side a way to ask whether an enemy is
 * awake. RegisterEnemyTypes does this in one call: it binds EnemyActiveByKind as the enemy query,
 * fills the component registry, then hands over the reset functions of the classes with shared
 * statics. Content refers to the strings, so a C++ member can be renamed as long as its string
 * stays the same.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "enemies/Hazards.h"
#include "enemies/HealthHandler.h"
#include "enemies/MoveTweenForFlowerGears.h"
#include "enemies/NoticeCue.h"
#include "enemies/PerformingEnemies.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "enemies/ShotTelegraph.h"
#include "enemies/SmallEnemyController.h"
#include "enemies/SmallEnemyParts.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "player/EnemyQuery.h"

namespace game {

namespace {

// The result has three states: empty when the object lacks this controller, otherwise the
// controller's isActive. A sleeping barrel asked for as GranadeMeshTrigger gives false, while the
// same barrel, carrying no EnemyController, gives an empty result when asked for as one. Callers
// must therefore test for a value before reading it.
template <typename Controller>
std::optional<bool> ActiveIfCarried(const engine::GameObject& object) {
  const Controller* controller = object.GetComponent<Controller>();
  return controller ? std::optional<bool>(controller->isActive) : std::nullopt;
}

// The kind alone picks the controller class to look for; the object's tag plays no part. A kind
// that doesn't fit the object gives an empty result, not false.
std::optional<bool> EnemyActiveByKind(const engine::GameObject& object, EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Small:
      return ActiveIfCarried<SmallEnemyController>(object);
    case EnemyKind::Big:
      return ActiveIfCarried<EnemyController>(object);
    case EnemyKind::Barrel:
      return ActiveIfCarried<GranadeMeshTrigger>(object);
  }
  // Reached only by a value outside the cases above. As the switch has no default, compilers that
  // check enum switches can point out a newly added kind that has no case here.
  return std::nullopt;
}

}  // namespace

void RegisterEnemyTypes() {
  using engine::ComponentRegistry;
  // EnemyActiveByKind has internal linkage, so this pointer is how code in other source files
  // reaches it.
  BindEnemyQuery(&EnemyActiveByKind);
  // enemyCurrentHealth and the damage per hit aren't registered, so this entry gives content no
  // handle on them; a hit goes through TakeDamage.
  ComponentRegistry::Register<HealthHandler>("HealthHandler")
      .Field("enemyTotalHealth", &HealthHandler::enemyTotalHealth)
      .Field("enemyHealthBarImage", &HealthHandler::enemyHealthBarImage)
      .Field("enemyColorMat", &HealthHandler::enemyColorMat)
      .Field("enemyStartColor", &HealthHandler::enemyStartColor)
      .Field("flashOrHitColor", &HealthHandler::flashOrHitColor)
      .Method("TakeDamage", &HealthHandler::TakeDamage)
      .Method("EnemyHitColorFXFunc", &HealthHandler::EnemyHitColorFXFunc);
  ComponentRegistry::Register<SmallEnemyController>("SmallEnemyController")
      .Field("isActive", &SmallEnemyController::isActive)
      .Field("changeFaceObj", &SmallEnemyController::changeFaceObj);
  ComponentRegistry::Register<EnemyController>("EnemyController")
      .Field("isActive", &EnemyController::isActive)
      .Field("playerSkinObj", &EnemyController::playerSkinObj);
  ComponentRegistry::Register<SmallEnemyRegdoll>("SmallEnemyRegdoll")
      .Field("mainParentObj", &SmallEnemyRegdoll::mainParentObj)
      .Field("playerSkinObj", &SmallEnemyRegdoll::playerSkinObj);
  ComponentRegistry::Register<SmallEnemyOutfitHandler>("SmallEnemyOutfitHandler");
  ComponentRegistry::Register<EnableOneRandomObject>("EnableOneRandomObject")
      .Field("useChildrenAsObject", &EnableOneRandomObject::useChildrenAsObject)
      .Field("targetObjectsParent", &EnableOneRandomObject::targetObjectsParent)
      .Method("ChangeFaceFunc", &EnableOneRandomObject::ChangeFaceFunc);

  ComponentRegistry::Register<ObjectDetector>("ObjectDetector");
  // isActive isn't registered, and the barrel's Start clears it too, so a barrel begins asleep
  // until a detector wakes it.
  ComponentRegistry::Register<GranadeMeshTrigger>("GranadeMeshTrigger")
      .Field("grenade", &GranadeMeshTrigger::grenade);
  ComponentRegistry::Register<Grenade>("Grenade")
      .Field("explosionRadius", &Grenade::explosionRadius)
      .Field("force", &Grenade::force)
      .Field("blastEffect", &Grenade::blastEffect);
  // Break is also called directly by the box's own axe contact and by Grenade::Explode, so it has
  // to bear repeated calls; its broken_ flag sees to that.
  ComponentRegistry::Register<BreakBoxScript>("BreakBoxScript")
      .Field("breakedBox", &BreakBoxScript::breakedBox)
      .Method("Break", &BreakBoxScript::Break);
  ComponentRegistry::Register<DestroyDragable>("DestroyDragable");
  ComponentRegistry::Register<StopEnemy>("StopEnemy");
  ComponentRegistry::Register<DetectPlayerTrigger>("DetectPlayerTrigger");
  // targetToDestroy may stay empty: both DestroyRefFunc and DetectPlayerTrigger, which calls it
  // when the player hits an enemy prop, test it first.
  ComponentRegistry::Register<DestroyRefObj>("DestroyRefObj")
      .Field("targetToDestroy", &DestroyRefObj::targetToDestroy)
      .Method("DestroyRefFunc", &DestroyRefObj::DestroyRefFunc);
  ComponentRegistry::Register<MoveTweenForFlowerGears>("MoveTweenForFlowerGears")
      .Field("xNum", &MoveTweenForFlowerGears::xNum)
      .Field("delay", &MoveTweenForFlowerGears::delay)
      .Field("_time", &MoveTweenForFlowerGears::_time)
      .Field("xPos", &MoveTweenForFlowerGears::xPos);

  ComponentRegistry::Register<SmartAiEnemyAnimatorHandler>("SmartAiEnemyAnimatorHandler")
      .Field("initialRotationDirection", &SmartAiEnemyAnimatorHandler::initialRotationDirection)
      .Field("ai_Hats", &SmartAiEnemyAnimatorHandler::ai_Hats)
      .Field("ai_Tools", &SmartAiEnemyAnimatorHandler::ai_Tools)
      .Field("bodyColor", &SmartAiEnemyAnimatorHandler::bodyColor)
      .Method("DiveRandomAtLevelCompletedFunc",
              &SmartAiEnemyAnimatorHandler::DiveRandomAtLevelCompletedFunc);
  ComponentRegistry::Register<DancingEnemyAnimatorHandler>("DancingEnemyAnimatorHandler")
      .Field("ai_Hats", &DancingEnemyAnimatorHandler::ai_Hats)
      .Field("ai_Tools", &DancingEnemyAnimatorHandler::ai_Tools)
      .Method("SetAiRandomAnimAndColorFunc",
              &DancingEnemyAnimatorHandler::SetAiRandomAnimAndColorFunc);

  // isActive isn't registered here; ObjectDetector::Wake sets it. fireInterval is copied when
  // Start launches the firing loop, so a value set after that doesn't change the rate of fire.
  ComponentRegistry::Register<Boss>("Boss")
      .Field("lerpTime", &Boss::lerpTime)
      .Field("fireInterval", &Boss::fireInterval)
      .Field("myAngles", &Boss::myAngles)
      .Field("enemyBulletPrefab", &Boss::enemyBulletPrefab)
      .Field("bulletStartPosRef", &Boss::bulletStartPosRef)
      .Field("pathBlockerWall", &Boss::pathBlockerWall)
      .Method("EnableBossLifeBarFunc", &Boss::EnableBossLifeBarFunc)
      .Method("DisablePathBlockerWallFunc", &Boss::DisablePathBlockerWallFunc);
  ComponentRegistry::Register<Enemy_Ai_Custom_CK>("Enemy_Ai_Custom_CK")
      .Field("enemyBulletPrefab", &Enemy_Ai_Custom_CK::enemyBulletPrefab)
      .Field("bulletStartPosRef", &Enemy_Ai_Custom_CK::bulletStartPosRef);
  ComponentRegistry::Register<Enemy_Ai_Follow_CK>("Enemy_Ai_Follow_CK")
      .Field("enemyAi", &Enemy_Ai_Follow_CK::enemyAi)
      .Field("enemyCharacter", &Enemy_Ai_Follow_CK::enemyCharacter);
  ComponentRegistry::Register<NoticeCue>("NoticeCue")
      .Field("marker", &NoticeCue::marker)
      .Field("tintColor", &NoticeCue::tintColor)
      .Field("tintAmount", &NoticeCue::tintAmount)
      .Field("threatHeight", &NoticeCue::threatHeight);
  ComponentRegistry::Register<ChargeGlow>("ChargeGlow")
      .Field("chargeSeconds", &ChargeGlow::chargeSeconds)
      .Field("fullSize", &ChargeGlow::fullSize);
  ComponentRegistry::Register<BossBullet>("BossBullet")
      .Field("bulletMoveSpeed", &BossBullet::bulletMoveSpeed);
  ComponentRegistry::Register<EnemyBullet>("EnemyBullet");
  ComponentRegistry::Register<Bullet>("Bullet");

  // Static members outlive the objects that use them, so each class listed here supplies a
  // function that puts its own back; Boss::ResetStatics, for one, returns bossHealth to 250.
  engine::Statics::Register("Boss", &Boss::ResetStatics);
  engine::Statics::Register("SmallEnemyOutfitHandler", &SmallEnemyOutfitHandler::ResetStatics);
  engine::Statics::Register("DancingEnemyAnimatorHandler",
                            &DancingEnemyAnimatorHandler::ResetStatics);
  engine::Statics::Register("MoveTweenForFlowerGears", &MoveTweenForFlowerGears::ResetStatics);
}

}  // namespace game
