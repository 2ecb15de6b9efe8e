#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text3D.h"

namespace game {

// A screen fly text: its template's animation floats it; it is gone 2 s after it shows.
class FloatingText2D : public engine::Behaviour {
  ENGINE_COMPONENT(FloatingText2D)

  engine::Ref<engine::Animator> animator;

  void OnEnable() override;
};

// A world fly text: springs up and back, gone after `destroyDelay`.
class FloatingText3D : public engine::Behaviour {
  ENGINE_COMPONENT(FloatingText3D)

  float destroyDelay = 1.0f;

  void Start() override;
};

// A collected coin flying to the coin counter (screen or world reference); gone after 1.5 s.
class CoinMoveToDestination : public engine::Behaviour {
  ENGINE_COMPONENT(CoinMoveToDestination)

  bool _3d = false;
  float destroyDelay = 1.5f;
  engine::Vector3 destination;

  void Start() override;
  void Update() override;
};

// A level coin turning forth and back about its x axis.
class CoinHandler : public engine::Behaviour {
  ENGINE_COMPONENT(CoinHandler)

  void Start() override;
};

// On a coin group: once the last coin is gone, cheers where its "perfectcoin" was.
class Perfect : public engine::Behaviour {
  ENGINE_COMPONENT(Perfect)

  engine::Vector3 lastCoinPos;
  bool perfectCoinFound = false;

  void Start() override { perfectCoinFound = false; }
  void Update() override;
};

// A sleep text following its character: "z", "z Z", ... in a loop.
class zzzText : public engine::Behaviour {
  ENGINE_COMPONENT(zzzText)

  engine::Ref<engine::GameObject> player;
  engine::Vector3 offset;
  engine::Vector3 NewPosition;
  engine::Ref<engine::Text3D> zzzTextRef;
  std::string tempString;
  float zzzAnimationTime = 3.0f;

  void Start() override;
  void LateUpdate() override;
  engine::Coroutine SleepTxtEfx();
};

// A marker that swells by a fixed amount per axis and vanishes after 1 s.
class SizeIncreaser : public engine::Behaviour {
  ENGINE_COMPONENT(SizeIncreaser)

  float sizeIncreaseSpeed = 10.0f;
  float xSize = 0.0f;
  float ySize = 0.0f;
  float zSize = 0.0f;
  float xSizeMax = 2.0f;
  float ySizeMax = 2.0f;
  float zSizeMax = 2.0f;
  engine::Vector3 startSize;

  void Start() override;
  void Update() override;
};

void RegisterFloatingTextTypes();

}  // namespace game
