// One frame of the engine loop over 1,000 objects with an empty Update, next to a plain loop of
// the same 1,000 virtual calls; and copying a 100-object template.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Objects.h"

namespace {

// The compiler barrier gives the otherwise empty body something that can't be optimised away, so
// both loops below pay for a real call.
class EmptyUpdate : public engine::Behaviour {
  ENGINE_COMPONENT(EmptyUpdate)
  void Update() override { benchmark::ClobberMemory(); }
};

void BM_EngineFrame1000Objects(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("o")->AddComponent<EmptyUpdate>();
  // One untimed frame first, so any one-off work for newly added components stays out of the
  // figure.
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame1000Objects);

void BM_PlainLoop1000VirtualCalls(benchmark::State& state) {
  engine::Engine engine;
  std::vector<engine::Component*> components;
  for (int i = 0; i < 1000; ++i)
    components.push_back(engine::GameObject::Create("o")->AddComponent<EmptyUpdate>());
  for (auto _ : state)
    for (engine::Component* c : components) c->Update();
}
BENCHMARK(BM_PlainLoop1000VirtualCalls);

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
  engine::Engine engine;
  engine::GameObject* root = engine::GameObject::Create("root", engine.templateScene());
  engine::Transform* parent = root->transform();
  // With the root this makes 100 objects. Every tenth child hangs off the root and the others off
  // the previous child: i = 0 to 9 is one chain ten deep, and the last, 90 to 98, is nine deep.
  for (int i = 0; i < 99; ++i) {
    engine::GameObject* child = engine::GameObject::Create("child", engine.templateScene());
    child->AddComponent<EmptyUpdate>();
    child->transform()->SetParent(i % 10 == 0 ? root->transform() : parent);
    parent = child->transform();
  }
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(*root);
    // The copy is removed with the clock stopped, so only Instantiate is measured.
    state.PauseTiming();
    engine::Destroy(copy);
    engine.Frame(0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate100ObjectTemplate);

}  // namespace
