#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

// The screen's side of the warnings, on a full-screen element of the game canvas: an arrow at
// the screen's edge for each tracked threat that is out of view while play is live, and the
// red flash with its caption ("HIT BY ...") when something hits the character. Threats are
// tracked by whoever noticed the character (the enemies' NoticeCue) and dropped when they stop
// being one; the flash is asked for by what hit.
class ThreatCues : public engine::Behaviour {
  ENGINE_COMPONENT(ThreatCues)

  static inline engine::SingleInstance<ThreatCues> _mainInstance;
  static ThreatCues* _instance() { return _mainInstance.Get(); }

  static constexpr int kMaxArrows = 6;
  static constexpr float kFlashSeconds = 0.45f;
  static constexpr float kCaptionSeconds = 2.5f;

  engine::Color arrowColor{1.0f, 0.22f, 0.12f, 1.0f};
  engine::Color flashColor{1.0f, 0.08f, 0.04f, 0.5f};
  float edgeMargin = 125.0f;  // canvas units between an arrow's centre and the screen's edge

  // Both do nothing when the scene has no ThreatCues.
  static void Track(engine::GameObject* threat, engine::Vector3 aimOffset);
  static void Untrack(engine::GameObject* threat);
  static void ShowHit(const std::string& what);

  void Awake() override;
  void LateUpdate() override;

  // What the screen shows, for the tests.
  int arrowsShown() const;
  // The centre of a shown arrow, as a fraction of the screen (0 to 1 from the bottom left).
  engine::Vector2 arrowAt(int index) const;
  bool flashShown() const;
  std::string caption() const;

 private:
  struct Threat {
    engine::Ref<engine::GameObject> object;
    engine::Vector3 aimOffset;
  };
  enum class Side { Left, Right, Bottom, Top };
  struct Arrow {
    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<engine::RectTransform>> tip;
  };

  void Build();
  void PlaceArrows();
  void FadeFlash();
  static void PointTip(const Arrow& arrow, Side side);

  std::vector<Threat> threats_;
  std::vector<Arrow> arrows_;
  engine::Ref<engine::Image> flash_;
  engine::Ref<engine::Text> caption_;
  float flashAge_ = -1.0f;
  bool built_ = false;
};

}  // namespace game
