/*
 * Keeps a progress bar in step with a shared fill target. Start zeroes the target, picks the
 * colour theme from the selected skin kind, hides the bar and writes the level numbers;
 * EnableProgressBar then shows it. Other code moves the bar by writing the static
 * currentFillAmount, and Update eases the image toward that value every frame. The colour pass
 * reads the theme chosen in Start, so it has to run after it.
 */
#include "progression/LevelProgressHandler.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/ui/AuthoredRefs.h"
#include "platform/ui/CornerGradient.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

// The gradient effect on a graphic's object, when the bar's art has one, is switched off so
// the single colour shows.
template <typename T>
void SwitchOffGradient(const engine::Ref<T>& graphic) {
  // The effect is looked up on the graphic's own object; an unset reference or an object without
  // one is skipped.
  if (T* target = graphic.get())
    if (auto* gradient = target->gameObject()->template GetComponent<engine::CornerGradient>())
      gradient->SetEnabled(false);
}

template <typename T>
void SetColor(const engine::Ref<T>& graphic, const engine::Color& color) {
  if (T* target = graphic.get()) target->color = color;
}

}  // namespace

void LevelProgressHandler::ResetStatics() {
  currentFillAmount = 0.0f;
  currentProgressBarTheme = ProgressBarTheme::themeSingleColorStyleTwo2;
  _mainInstance.Reset();
}

// The limits are exclusive: 99 gives 35, 100 gives 30 and 1000 gives 25.
int LevelProgressHandler::FontSizeForLevel(int level) {
  if (level < 100) return 35;
  if (level < 1000) return 30;
  return 25;
}

void LevelProgressHandler::Awake() {
  // The first bar to wake keeps the slot; a later one does not replace it.
  if (!_mainInstance.cached()) _mainInstance.Set(this);
}

void LevelProgressHandler::Start() {
  // The target is static and outlives the scene, so without this the new level's bar would ease
  // toward the last level's progress.
  currentFillAmount = 0.0f;
  // Set here whatever value the scene loaded, so the colour pass below hides the block images.
  isOneBlockOfLevel = true;
  currentBlockCountForInitialProgress = 0;

  currentProgressBarTheme = StaticChecks::isRandomColorsSkinSelected == 1
                                ? ProgressBarTheme::thememultiColorStyleZero0
                                : ProgressBarTheme::themeSingleColorStyleTwo2;

  if (auto* parent = levelProgressBarParent.get()) parent->SetActive(false);
  SetShown(lastLevelImage, false);
  SetShown(levelProgressBarNextLevelTxt, true);

  const int level = StaticChecks::currentLevel;
  // Both labels take the size of the current level, so at level 99 the next number, 100, is still
  // drawn at 35.
  const int fontSize = FontSizeForLevel(level);
  if (auto* current = levelProgressBarCurrentLevelTxt.get()) {
    current->fontSize = fontSize;
    current->text = std::to_string(level);
  }
  if (auto* next = levelProgressBarNextLevelTxt.get()) {
    next->fontSize = fontSize;
    next->text = std::to_string(level + 1);
  }

  // Emptied at once; otherwise the bar would be seen draining from its authored fill.
  if (auto* fill = levelProgressBarFillImage.get()) fill->fillAmount = 0.0f;
}

void LevelProgressHandler::Update() {
  auto* fill = levelProgressBarFillImage.get();
  if (!fill) return;
  // With fillTime 1 and a 0.02 s frame, a bar at 0 with target 0.5 moves to 0.01. The clamp makes
  // a very long frame land on the target instead of overshooting it.
  fill->fillAmount =
      engine::Mathf::Lerp(fill->fillAmount, currentFillAmount,
                          engine::Mathf::Clamp01(fillTime * engine::Time::deltaTime()));
}

void LevelProgressHandler::EnableProgressBar() {
  if (auto* parent = levelProgressBarParent.get()) parent->SetActive(true);
}

void LevelProgressHandler::LevelProgressBarSetSingleColorFunc(engine::Color _color) {
  _current_Level_Color = _color;
  switch (currentProgressBarTheme) {
    case ProgressBarTheme::themeSingleColorStyleTwo2:
      SwitchOffGradient(levelProgressBarNextLevelTxt);
      SwitchOffGradient(levelProgressBarFillImage);
      SwitchOffGradient(levelProgressBarUnFillImage);
      SwitchOffGradient(levelProgressBarCurrentLevelImage);
      SetColor(levelProgressBarNextLevelTxt, engine::Color::black());
      SetColor(levelProgressBarCurrentLevelTxt, engine::Color::black());
      SetColor(levelProgressBarCurrentLevelImage, _color);
      // The fill is forced opaque, while the current level's image above keeps the alpha it was
      // given.
      SetColor(levelProgressBarFillImage, engine::Color(_color.r, _color.g, _color.b, 1.0f));
      break;
    case ProgressBarTheme::thememultiColorStyleZero0:
      SwitchOffGradient(levelProgressBarCurrentLevelTxt);
      SetColor(levelProgressBarCurrentLevelTxt, engine::Color::black());
      break;
    case ProgressBarTheme::themeSingleColorStyleOne1:
      break;
  }
  UpdateBlocksProgressFunc(currentBlockCountForInitialProgress);
}

void LevelProgressHandler::UpdateBlocksProgressFunc(int /*currentBlock*/) {
  // The bar is always shown as one block.
  if (isOneBlockOfLevel) DisableAllBlocksProgressFunc();
}

void LevelProgressHandler::DisableAllBlocksProgressFunc() {
  // The filled list sets the number of rounds; the index checks let the other two lists be
  // shorter.
  for (size_t i = 0; i < filledLevelBlockImages.size(); ++i) {
    SetShown(filledLevelBlockImages[i], false);
    if (i < unfilledLevelBlockImages.size()) SetShown(unfilledLevelBlockImages[i], false);
    if (i < currentLevelBlockImages.size()) SetShown(currentLevelBlockImages[i], false);
  }
}

}  // namespace game
