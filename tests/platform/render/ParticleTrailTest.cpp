/*
 * Steps a small test world and checks what particle systems and trails emit, age, move and drop.
 * The particle tests read counts from the component, and positions, sizes and colours from the
 * frame the null device received last, so a step has to come before a look at the frame. Particles
 * are added by bursts, by a rate or by hand, and the checks are placed between the moments when
 * particles are due to appear or expire. The trail tests drive one object frame by frame and look
 * at the points it leaves behind.
 */
#include <memory>

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::TrailRenderer;
using engine::Vector3;
using render_test::RenderScene;

class Particles : public ::testing::Test, public RenderScene {
 protected:
  // A system that plays on waking with only what the test adds: no rate, no bursts.
  ParticleSystem* AddSystem(GameObject* object = nullptr) {
    // A caller that passes an object decides which scene the system lives in; BurstTemplate relies
    // on this to keep its system out of the running world.
    if (!object) object = world.Create("Effect");
    auto* system = object->AddComponent<ParticleSystem>();
    system->emission.rateOverTime = 0.0f;
    return system;
  }
  // A template for spawned effects: a non-looping burst of `count`.
  ParticleSystem* BurstTemplate(int count, float lifetime) {
    GameObject* prefab = GameObject::Create("Pop", world.engine().templateScene());
    ParticleSystem* system = AddSystem(prefab);
    system->main.loop = false;
    system->main.duration = 0.2f;
    system->main.startLifetime = lifetime;
    // The burst is due at time 0, so a spawned copy emits it on its first step.
    system->emission.bursts.push_back({0.0f, count});
    return system;
  }
};

TEST_F(Particles, BurstsAreEmittedOnTimeAndExpireAfterTheirLifetime) {
  ParticleSystem* system = AddSystem();
  system->main.duration = 1.0f;
  system->main.startLifetime = 0.5f;
  system->emission.bursts.push_back({0.0f, 20});
  system->emission.bursts.push_back({0.61f, 5, 2, 0.1f});  // 5 at 0.61 s and 5 at 0.71 s
  world.Step();
  EXPECT_EQ(system->particleCount(), 20);
  EXPECT_TRUE(system->isPlaying());
  // Together with the frame already run this stops just short of 0.5 s, where the first burst's
  // life ends.
  world.Advance(0.45f);
  EXPECT_EQ(system->particleCount(), 20);
  world.Advance(0.1f);  // 0.55 s: the first burst is gone, the next not yet there
  EXPECT_EQ(system->particleCount(), 0);
  // About 0.65 s: only the first cycle at 0.61 s has fired. The next 0.1 s passes 0.71 s and makes
  // it 5 + 5 = 10.
  world.Advance(0.1f);
  EXPECT_EQ(system->particleCount(), 5);
  world.Advance(0.1f);
  EXPECT_EQ(system->particleCount(), 10);
  // Looping: the first burst fires again when the duration starts over.
  world.Advance(0.5f);
  // At about 1.25 s the two small cycles have expired, at 1.11 s and 1.21 s, and their next turn
  // is not before 1.61 s. The 20 are therefore only those emitted at 1.0 s.
  EXPECT_EQ(system->particleCount(), 20);
}

TEST_F(Particles, RateEmissionFollowsScaledTimeAndStopEndsIt) {
  ParticleSystem* system = AddSystem();
  // Nothing expires within the test, so the count equals the number emitted: 30 per second for 1
  // s, give or take one for where the frames fall.
  system->main.startLifetime = 100.0f;
  system->emission.rateOverTime = 30.0f;
  world.Advance(1.0f);
  EXPECT_NEAR(system->particleCount(), 30, 1);

  engine::Time::SetTimeScale(0.0f);  // paused: nothing is emitted, nothing moves or ages
  world.Advance(1.0f);
  EXPECT_NEAR(system->particleCount(), 30, 1);
  // Time has to run again before Stop is tested, or an unchanged count would prove nothing.
  engine::Time::SetTimeScale(1.0f);

  system->Stop();
  EXPECT_FALSE(system->isPlaying());
  const int left = system->particleCount();
  world.Advance(0.5f);
  EXPECT_EQ(system->particleCount(), left);  // they live out their lives
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isStopped());

  system->Emit(7);  // emitting by hand works while stopped
  EXPECT_EQ(system->particleCount(), 7);
  // The cap cuts a request short instead of refusing it: 7 are alive, 7 more are asked for and
  // only 3 fit.
  system->main.maxParticles = 10;
  system->Emit(7);
  EXPECT_EQ(system->particleCount(), 10);
}

TEST_F(Particles, ANonLoopingSystemEndsAfterItsDurationAndItsLastParticle) {
  ParticleSystem* system = AddSystem();
  system->main.loop = false;
  system->main.duration = 0.5f;
  system->main.startLifetime = 0.3f;
  system->main.stopAction = engine::ParticleSystemStopAction::Destroy;
  system->emission.rateOverTime = 20.0f;
  // The Ref turns false once its object is destroyed. The raw system pointer dangles by then and
  // must not be used for the last check.
  engine::Ref<GameObject> object(system->gameObject());
  world.Advance(0.4f);
  EXPECT_TRUE(system->isEmitting());
  world.Advance(0.2f);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying());
  EXPECT_GT(system->particleCount(), 0);
  // Emission ended at 0.5 s, so the last particle is gone by 0.8 s. At about 0.95 s the system has
  // finished and its stop action has run.
  world.Advance(0.35f);
  EXPECT_FALSE(object);  // its stop action destroyed it
}

TEST_F(Particles, SpawnedEffectsTakeTheStartColourTheGameSets) {
  ParticleSystem* prefab = BurstTemplate(12, 1.0f);
  prefab->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  ParticleSystem* black = engine::Instantiate(*prefab, {0, 0, 10}, engine::Quaternion::identity());
  // The burst comes with the next step, so a colour set right after spawning still reaches all 12
  // particles.
  black->main.startColor = Color(0, 0, 0, 1);
  ParticleSystem* yellow = engine::Instantiate(*prefab, {3, 0, 10}, engine::Quaternion::identity());
  yellow->main.startColor = Color::yellow();
  world.Step();

  EXPECT_EQ(prefab->particleCount(), 0);  // the template itself never runs
  const auto& particles = LastFrame().particles;
  ASSERT_EQ(particles.size(), 24u);
  // The black effect was spawned first and fills indices 0 to 11, the yellow one 12 to 23. A
  // distance of at most 1 tells them apart, as their centres are 3 units from each other.
  for (std::size_t i = 0; i < particles.size(); ++i) {
    const glm::vec4 expected =
        i < 12 ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 0.9215686f, 0.0156863f, 1);
    EXPECT_EQ(particles[i].color, expected) << "particle " << i;
    EXPECT_LE(
        glm::distance(particles[i].position, i < 12 ? glm::vec3(0, 0, 10) : glm::vec3(3, 0, 10)),
        1.0f);
  }
  EXPECT_EQ(yellow->main.startColor.color, Color::yellow());
}

TEST_F(Particles, ParticlesFadeAndShrinkAtTheEndOfTheirLives) {
  ParticleSystem* system = AddSystem();
  system->main.startLifetime = 1.0f;
  system->main.startSize = 0.5f;
  system->main.startSpeed = 0.0f;
  system->Emit(1);
  world.Advance(0.5f);
  ASSERT_EQ(LastFrame().particles.size(), 1u);
  EXPECT_FLOAT_EQ(LastFrame().particles[0].size, 0.5f);
  EXPECT_FLOAT_EQ(LastFrame().particles[0].color.a, 1.0f);
  // At 0.85 of a 1 s life both size and alpha have dropped, while at the halfway point above they
  // still had their start values.
  world.Advance(0.35f);
  ASSERT_EQ(LastFrame().particles.size(), 1u);
  EXPECT_LT(LastFrame().particles[0].size, 0.3f);
  EXPECT_LT(LastFrame().particles[0].color.a, 0.6f);
}

TEST_F(Particles, GravityAndSimulationSpaceMoveParticlesAsExpected) {
  ParticleSystem* local = AddSystem();
  ParticleSystem* world_ = AddSystem();
  world_->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // Without start speed or a shape to scatter the start points, gravity alone moves the particles,
  // and any difference in x comes from the simulation space.
  for (ParticleSystem* system : {local, world_}) {
    system->main.startSpeed = 0.0f;
    system->main.startLifetime = 10.0f;
    system->main.gravityModifier = 1.0f;
    system->shape.enabled = false;
    system->Emit(1);
  }
  world.Advance(1.0f);
  // Both fell about g t² / 2 in the world; only the local one follows its moved object.
  local->transform()->SetPosition({5, 0, 0});
  world_->transform()->SetPosition({5, 0, 0});
  world.Step();
  const auto& particles = LastFrame().particles;
  ASSERT_EQ(particles.size(), 2u);
  EXPECT_NEAR(particles[0].position.y, -4.9f, 0.3f);
  EXPECT_NEAR(particles[1].position.y, -4.9f, 0.3f);
  EXPECT_FLOAT_EQ(particles[0].position.x, 5.0f);
  EXPECT_FLOAT_EQ(particles[1].position.x, 0.0f);
}

TEST_F(Particles, PlayAndStopReachTheChildSystems) {
  ParticleSystem* parent = AddSystem();
  GameObject* child = world.Create("Sparks");
  child->transform()->SetParent(parent->gameObject()->transform());
  ParticleSystem* sparks = AddSystem(child);
  for (ParticleSystem* system : {parent, sparks}) system->main.playOnAwake = false;
  // Puts both systems into a known stopped state, so that the Play below is what starts the child.
  parent->Stop();
  EXPECT_FALSE(sparks->isPlaying());
  parent->Play();
  EXPECT_TRUE(sparks->isPlaying());
  // Passing false leaves the children out, so the child keeps playing.
  parent->Stop(false);
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
}

class Trails : public ::testing::Test, public RenderScene {
 protected:
  TrailRenderer* trail = nullptr;
  void SetUp() override {
    trail = world.Create("Axe")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
  }
  // Moves first and steps after, so the trail sees each new position in the same frame. The small
  // margin keeps rounding in the summed t from adding an extra frame, and a zero velocity simply
  // lets time pass.
  void MoveFor(float seconds, const Vector3& velocity) {
    for (float t = 0; t < seconds - 1e-4f; t += testing_support::TestWorld::kFrameTime) {
      trail->transform()->Translate(velocity * testing_support::TestWorld::kFrameTime,
                                    engine::Space::World);
      world.Step();
    }
  }
};

TEST_F(Trails, PointsFollowTheObjectAndFadeFromStartToEnd) {
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  trail->startColor = Color::red();
  MoveFor(0.25f, {10, 0, 0});
  // The object has covered 2.5 units in 0.25 s, far more than the minimum spacing, and no point
  // has reached its 0.5 s limit yet.
  EXPECT_GE(trail->positionCount(), 10);
  ASSERT_EQ(LastFrame().trails.size(), 1u);
  const auto& points = LastFrame().trails[0].points;
  // Oldest first, and the newest reaches the object itself.
  EXPECT_LT(points.front().position.x, points.back().position.x);
  EXPECT_FLOAT_EQ(points.back().position.x, trail->transform()->position().x);
  EXPECT_FLOAT_EQ(points.back().width, 0.4f);
  EXPECT_EQ(points.back().color, glm::vec4(1, 0, 0, 1));
  EXPECT_LT(points.front().width, 0.4f);
  EXPECT_LT(points.front().color.a, 1.0f);

  // Standing still adds no points; the old ones run out.
  MoveFor(0.6f, {0, 0, 0});
  // The 0.6 s wait is longer than the 0.5 s a point lives.
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, NoPointsAreAddedWhileEmittingIsOffAndANewStreakStartsAfter) {
  MoveFor(0.2f, {10, 0, 0});
  const int before = trail->positionCount();
  trail->emitting = false;
  MoveFor(0.2f, {10, 0, 0});
  EXPECT_LE(trail->positionCount(), before);
  trail->emitting = true;
  // By now 0.5 s have passed, and the last points of the first streak, laid at about 0.2 s, stay
  // until about 0.7 s.
  MoveFor(0.1f, {0, 10, 0});
  // The streak from before is still fading; the new one is not joined to it.
  EXPECT_EQ(LastFrame().trails.size(), 2u);
  trail->emitting = false;
  // The object keeps moving, so an empty trail shows both that old points expire and that none are
  // added.
  MoveFor(0.6f, {10, 0, 0});
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_TRUE(LastFrame().trails.empty());

  trail->emitting = true;
  MoveFor(0.1f, {10, 0, 0});
  // Drops points that are at most 0.1 s old, which could not have expired by themselves.
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
