#pragma once

#include <string_view>

#include "session/NamedTable.h"

namespace game {

// The feedback effects a level spawns at a point (the fly texts, coins, pops and blasts).
enum class Effect {
  Plus1FlyText,
  Plus10FlyText,
  Plus50FlyText,
  CheerUpFlyText,
  CoinCollect2d,
  BulletPop,
  EnemyPop,
  CoinsBlast,
  FireBlast,
  FireBlastBig,
  LevelEndRewardPop,
};

// The effects by the names content and callers use for them.
inline constexpr NamedTable<Effect, 11> kEffectNames{{
    {"plus_1_flytext", Effect::Plus1FlyText},
    {"plus_10_flytext", Effect::Plus10FlyText},
    {"plus_50_flytext", Effect::Plus50FlyText},
    {"cheerupflytext", Effect::CheerUpFlyText},
    {"coinCollect2d", Effect::CoinCollect2d},
    {"bulletPop", Effect::BulletPop},
    {"enemyPop", Effect::EnemyPop},
    {"coinsblast", Effect::CoinsBlast},
    {"fireblast", Effect::FireBlast},
    {"fireblastBig", Effect::FireBlastBig},
    {"levelEndRewardPop", Effect::LevelEndRewardPop},
}};

// The pop-up panel's messages.
enum class PopUp {
  NoInternet,
  AdFail,
  PurchasePassLevels,
  CoinsAdded,
  LevelSkipped,
  LastLevelCompleted,
  PlayerSkinsComingSoon,
};

}  // namespace game
