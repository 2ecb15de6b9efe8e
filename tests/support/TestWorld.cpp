#include "support/TestWorld.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"

namespace testing_support {

TestWorld::TestWorld() {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::Statics::ResetAll();
  engine::Random::InitState(12345);
  engine_ = std::make_unique<engine::Engine>();
}

TestWorld::~TestWorld() {
  engine_.reset();
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(kFrameTime);
}

void TestWorld::Advance(float seconds) {
  Step(static_cast<int>(std::lround(seconds / kFrameTime)));
}

engine::GameObject* TestWorld::Create(const char* name) {
  return engine::GameObject::Create(name);
}

}  // namespace testing_support
