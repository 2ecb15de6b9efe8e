// Level assembly from the template cycle, theming, the reward zone and the player character.

#include "level/LevelAssembler.h"

#include <optional>
#include <string>

#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/math/GlmConvert.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/AuthoredRefs.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "presentation/RotateAround.h"
#include "session/LevelCycle.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

using engine::Color;

// Distances at which fog begins and ends. The end values have to stay above kFogStart, or the fog
// has no range to build up in. The snow and castle values also serve as far clip distances, so the
// view is cut where the fog is complete.
constexpr float kFogStart = 55.0f;
constexpr float kOpenFogEnd = 150.0f;
constexpr float kSnowViewDistance = 75.0f;
constexpr float kCastleViewDistance = 90.0f;

// Null both for an unset reference and for an object without a Camera, so callers test the result
// before use.
engine::Camera* CameraOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// One theme row: what the level's flags make of lights, fog, view distance and colours.
struct Theme {
  bool extraLight = true;
  float fogEnd = kOpenFogEnd;
  Color fogColor;
  // Unset: the value stays as it is.
  std::optional<float> mainFarClip;
  std::optional<float> otherFarClip;  // level-end camera and the rig's lens
  std::optional<Color> background;    // main and level-end cameras
  std::optional<Color> sky;
};

// The first matching flag wins, in the order snow, colourful fog, castle: a level flagged as both
// snow and castle gets the snow theme. A null level falls through to the last branch, the open
// theme with grey fog. Snow leaves background and sky unset, so those colours stay as they were.
Theme ThemeFor(const LevelsVariables* level, const Color& levelColor) {
  const Color white = Color::white();
  Theme theme;
  if (level && level->isSnowLevels) {
    theme.fogEnd = kSnowViewDistance;
    theme.fogColor = white;
    theme.otherFarClip = kSnowViewDistance;
  } else if (level && level->isColorfulFog) {
    // Fog, background and sky share one colour, so distant objects fade into the backdrop without
    // a visible edge.
    theme.fogColor = levelColor;
    theme.background = levelColor;
    theme.sky = levelColor;
  } else if (level && level->isCastleLevel) {
    theme.extraLight = false;
    theme.fogEnd = kCastleViewDistance;
    theme.fogColor = white;
    theme.mainFarClip = kCastleViewDistance;
    theme.otherFarClip = kCastleViewDistance;
    theme.background = white;
    theme.sky = white;
  } else {
    theme.fogColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    theme.background = levelColor;
    theme.sky = levelColor;
  }
  return theme;
}

}  // namespace

int LevelAssembler::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) {
  // The game:: prefix is needed: without it the name would resolve to this member and the call
  // would recurse without end.
  return game::FindSerialwiseNumOfXByRoutineOfX(serialwiseNumOfX, routineOfX);
}

engine::Ref<engine::GameObject> LevelAssembler::levelOverride;

// The level has to be instantiated before the last two steps, since ShowRewardZone and ApplyTheme
// both work on currentlevelGraphicsObj. When there is no template to build from, it logs and
// returns with the previous state untouched.
void LevelAssembler::LoadLevelGraphics() {
  if (gm.lowLevelsGraphicsPrefabs.empty() && !levelOverride) {
    engine::Log::Write("GameplayManager: lowLevelsGraphicsPrefabs is empty, no level to build");
    return;
  }
  // The override does not use the list, so its index is only a placeholder. Otherwise the level
  // number wraps around the list: with 10 templates, levels 2, 12 and 22 all play index 1. The
  // check above keeps the cycle length from being zero.
  const int index = levelOverride ? 0
                                  : FindSerialwiseNumOfXByRoutineOfX(
                                        StaticChecks::currentLevel,
                                        static_cast<int>(gm.lowLevelsGraphicsPrefabs.size()));
  const engine::GameObject* levelTemplate =
      levelOverride ? levelOverride.get() : gm.lowLevelsGraphicsPrefabs[index].get();
  if (!levelTemplate) {
    engine::Log::Write("GameplayManager: level template " + std::to_string(index) + " is not set");
    return;
  }
  const engine::Vector3 position = gm.levelGraphicsStartSpawnPosRef
                                       ? gm.levelGraphicsStartSpawnPosRef->transform()->position()
                                       : engine::Vector3{};
  gm.currentlevelGraphicsObj = engine::Instantiate(
      *levelTemplate, position, levelTemplate->transform()->rotation(),
      gm.allLevelGraphicParent ? gm.allLevelGraphicParent->transform() : nullptr);

  SetShown(gm.waterBackgroundObj, false);
  // Side buildings are shown only on levels without the water background. A level that carries no
  // LevelsVariables stays as its template made it.
  if (const auto* level = gm.currentlevelGraphicsObj->GetComponent<LevelsVariables>())
    SetShown(level->sideBuildingsParent, !level->isWaterBackground);

  ShowRewardZone(false);
  ApplyTheme();
}

void LevelAssembler::ApplyTheme() {
  const auto& keys = gm.fogColorGradient.colorKeys();
  if (keys.empty()) {
    engine::Log::Write("GameplayManager: fogColorGradient has no colour keys, theme not applied");
    return;
  }
  // Colours repeat in a cycle of their own, separate from the templates. With 5 keys and 10
  // templates, level 7 takes key 1; with 4 keys, a template that returns after 10 levels comes
  // back in a different colour.
  const int k =
      FindSerialwiseNumOfXByRoutineOfX(StaticChecks::currentLevel, static_cast<int>(keys.size()));
  const LevelsVariables* level = gm.currentlevelGraphicsObj
                                     ? gm.currentlevelGraphicsObj->GetComponent<LevelsVariables>()
                                     : nullptr;
  const Theme theme = ThemeFor(level, keys[k].color);

  SetShown(gm.mainSunLightObj, true);
  SetShown(gm.extraSunLightObj, theme.extraLight);

  engine::Camera* mainCamera = CameraOf(gm.mainCameraRef);
  engine::Camera* levelEndCamera = CameraOf(gm.cameraAtLevelEndRef);
  // Values the theme leaves unset are skipped, so the cameras keep what they had. The rig's lens
  // has its own far clip and is set together with the level-end camera.
  if (theme.mainFarClip && mainCamera) mainCamera->farClipPlane = *theme.mainFarClip;
  if (theme.otherFarClip) {
    if (levelEndCamera) levelEndCamera->farClipPlane = *theme.otherFarClip;
    if (gm.vcam) gm.vcam->lens.farClipPlane = *theme.otherFarClip;
  }

  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogStartDistance(kFogStart);
  engine::RenderSettings::SetFogEndDistance(theme.fogEnd);
  engine::RenderSettings::SetFogColor(theme.fogColor);

  if (theme.background) {
    if (mainCamera) mainCamera->backgroundColor = *theme.background;
    if (levelEndCamera) levelEndCamera->backgroundColor = *theme.background;
  }
  if (theme.sky && gm.skyColorMat) gm.skyColorMat->SetColor("_Color2", engine::ToGlm(*theme.sky));
}

// The reward zone is the template's last child, when it carries the expected name.
void LevelAssembler::ShowRewardZone(bool shown) {
  const engine::Ref<engine::GameObject>& level = gm.currentlevelGraphicsObj;
  if (!level) return;
  const engine::Transform* root = level->transform();
  if (root->childCount() == 0) return;
  engine::GameObject* last = root->GetChild(root->childCount() - 1)->gameObject();
  // The name has to be checked because the last child of a level without a reward zone is an
  // ordinary part of it, which would otherwise be hidden.
  if (last->name() == kRewardZoneName) last->SetActive(shown);
}

// Also serves to change the skin in the middle of a scene: it detaches the cameras from the old
// character, removes it, settles on a valid skin index, spawns the new character and points the
// cameras at it.
void LevelAssembler::LoadPlayerGraphics() {
  auto pointViewsAt = [this](engine::GameObject* target) {
    if (gm.vcam) {
      gm.vcam->follow = target->transform();
      gm.vcam->lookAt = target->transform();
    }
    if (RotateAround* view = RotateAround::_instance()) view->target = target;
  };

  if (PlayerController* player = PlayerController::_instance()) {
    // The cameras move to the manager's own object before the old character is destroyed, so that
    // they do not follow a destroyed target. If no new character can be spawned below, they stay
    // there.
    pointViewsAt(gm.gameObject());
    if (gm.currentSelectedPlayerSkinObject) engine::Destroy(player->gameObject());
  }

  int skin = StaticChecks::currentSelectedSkin;
  if ((skin < 0 || skin >= static_cast<int>(gm.playerSkinPrefabs.size())) &&
      !gm.playerSkinPrefabs.empty()) {
    // A stale saved choice (a skin this build does not ship) must not leave the level without
    // its character: wear the free skin instead.
    engine::Log::Error("GameplayManager: saved skin " + std::to_string(skin) +
                       " is not one of the " + std::to_string(gm.playerSkinPrefabs.size()) +
                       " skins; wearing skin 0");
    // The corrected choice is written back to the shared state, so later readers see skin 0 as
    // well; it is not saved to the settings here.
    skin = StaticChecks::currentSelectedSkin = 0;
  }
  // Still needed after the correction above: the list may be empty, or the chosen entry may be
  // unset.
  if (skin < 0 || skin >= static_cast<int>(gm.playerSkinPrefabs.size()) ||
      !gm.playerSkinPrefabs[skin]) {
    engine::Log::Write("GameplayManager: no player skin template for skin " + std::to_string(skin));
    return;
  }
  gm.currentSelectedPlayerSkinObject =
      engine::Instantiate(*gm.playerSkinPrefabs[skin], engine::Vector3{0.0f, 0.0f, -15.0f},
                          engine::Quaternion::identity());
  pointViewsAt(gm.currentSelectedPlayerSkinObject.get());
}

}  // namespace game
