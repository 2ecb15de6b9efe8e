/*
 * Small effects for texts, coins and growing objects, each a component that works on its own
 * object without calling the others. Four of them schedule their own destruction as they start or
 * are enabled, so their motion is cut off by that timer; the perfect-coin group instead ends when
 * its children are gone. The sleep text keeps itself going by starting its coroutine again. The
 * last function registers the types and their settable fields by name.
 */
#include "presentation/FloatingTexts.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "session/LevelHost.h"

namespace game {

void FloatingText2D::OnEnable() {
  engine::Destroy(gameObject(), 2.0f);
}

// The move is relative to where the text starts and takes 1 s, so a destroyDelay below that cuts
// it short. The random x spreads texts started at the same place.
void FloatingText3D::Start() {
  engine::Tween::MoveBy(gameObject(), {{"x", engine::Random::Range(-0.3f, 0.3f)},
                                       {"y", 11.0f},
                                       {"z", 3.0f},
                                       {"easeType", "easeOutBack"},
                                       {"loopType", "none"},
                                       {"delay", 0.0f},
                                       {"time", 1.0f}});
  engine::Destroy(gameObject(), destroyDelay);
}

void CoinMoveToDestination::Start() {
  engine::Destroy(gameObject(), destroyDelay);
}

void CoinMoveToDestination::Update() {
  const LevelHost* level = LevelHost::Current();
  if (!level) return;
  const engine::GameObject* end = level->CoinCollectEnd(_3d);
  if (!end) return;
  // Read anew every frame, so the coin follows an end point that moves.
  destination = end->transform()->position();
  // The coin covers a share of the remaining gap, slowing as it nears: 0.1 of it at 0.02 s a
  // frame. The clamp keeps a frame longer than 0.2 s from overshooting. Arrival ends nothing; the
  // timer from Start does.
  const float t = std::clamp(engine::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
  const engine::Vector3 from = transform()->position();
  transform()->SetPosition(from + (destination - from) * t);
}

void CoinHandler::Start() {
  engine::Tween::RotateBy(gameObject(), {{"x", 1.0f},
                                         {"easeType", "easeInOutBack"},
                                         {"time", 5.0f},
                                         {"delay", 0.0f},
                                         {"loopType", "pingPong"}});
}

void Perfect::Update() {
  // The position has to be noted while the coin is still a child, since the effect is placed after
  // the last child has gone. It is taken once, so later movement of the coin is ignored; with
  // several matches the last one counts.
  if (!perfectCoinFound) {
    for (int i = 0; i < transform()->childCount(); ++i) {
      engine::Transform* child = transform()->GetChild(i);
      if (child->gameObject()->name() == "perfectcoin") {
        lastCoinPos = child->position();
        perfectCoinFound = true;
      }
    }
  }
  if (transform()->childCount() == 0) {
    if (LevelHost* level = LevelHost::Current())
      level->CreateEffect(lastCoinPos, Effect::CheerUpFlyText);
    engine::Destroy(gameObject());
  }
}

void zzzText::Start() {
  zzzTextRef = gameObject()->GetComponent<engine::Text3D>();
  if (player) offset = transform()->position() - player->transform()->position();
  StartCoroutine(SleepTxtEfx());
}

void zzzText::LateUpdate() {
  // Once the text is below this height it is no longer moved, even if the player climbs again.
  // Otherwise x and y follow the player and z stays the text's own.
  if (!player || transform()->position().y < -49.65f) return;
  const engine::Vector3 at = player->transform()->position();
  NewPosition = engine::Vector3(at.x + offset.x, at.y + offset.y, transform()->position().z);
  transform()->SetPosition(NewPosition);
}

engine::Coroutine zzzText::SleepTxtEfx() {
  static const char* const kSteps[] = {"z", "z Z", "z Z z", "z Z z Z", "z Z z Z z", "z Z z Z z Z"};
  auto show = [this](const std::string& text) {
    tempString = text;
    if (zzzTextRef) zzzTextRef->text = text;
  };
  float counter = 0.0f;
  while (counter <= zzzAnimationTime) {
    co_await engine::WaitForSeconds{0.5f};
    for (const char* step : kSteps) {
      show(step);
      counter += 0.1f;
      co_await engine::WaitForSeconds{0.5f};
    }
    show("");
    counter += 0.1f;
    co_await engine::WaitForSeconds{1.0f};
  }
  StartCoroutine(SleepTxtEfx());
}

void SizeIncreaser::Start() {
  startSize = transform()->localScale();
  xSize = startSize.x;
  ySize = startSize.y;
  zSize = startSize.z;
  engine::Destroy(gameObject(), 1.0f);
}

void SizeIncreaser::Update() {
  const float step = sizeIncreaseSpeed * engine::Time::deltaTime();
  // The limit is tested before the step is added, so an axis can end up to one step beyond it:
  // from 1 with a maximum of 0.5 and steps of 0.2 it stops at 1.6. A maximum of zero leaves that
  // axis unchanged.
  if (xSize < startSize.x + xSizeMax) xSize += step;
  if (ySize < startSize.y + ySizeMax) ySize += step;
  if (zSize < startSize.z + zSizeMax) zSize += step;
  transform()->SetLocalScale(engine::Vector3(xSize, ySize, zSize));
}

// The strings are separate from the C++ identifiers, so renaming a member leaves its registered
// name as it was.
void RegisterFloatingTextTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<FloatingText2D>("FloatingText2D")
      .Field("animator", &FloatingText2D::animator);
  ComponentRegistry::Register<FloatingText3D>("FloatingText3D")
      .Field("destroyDelay", &FloatingText3D::destroyDelay);
  ComponentRegistry::Register<CoinMoveToDestination>("CoinMoveToDestination")
      .Field("_3d", &CoinMoveToDestination::_3d)
      .Field("destroyDelay", &CoinMoveToDestination::destroyDelay);
  ComponentRegistry::Register<CoinHandler>("CoinHandler");
  ComponentRegistry::Register<Perfect>("Perfect");
  ComponentRegistry::Register<zzzText>("zzzText")
      .Field("player", &zzzText::player)
      .Field("zzzAnimationTime", &zzzText::zzzAnimationTime);
  ComponentRegistry::Register<SizeIncreaser>("SizeIncreaser")
      .Field("sizeIncreaseSpeed", &SizeIncreaser::sizeIncreaseSpeed)
      .Field("xSizeMax", &SizeIncreaser::xSizeMax)
      .Field("ySizeMax", &SizeIncreaser::ySizeMax)
      .Field("zSizeMax", &SizeIncreaser::zSizeMax);
}

}  // namespace game
