#include <gtest/gtest.h>

#include <string>

#include "platform/core/Objects.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Steerable {
 public:
  virtual ~Steerable() = default;
  virtual int Steer() const = 0;
};

class Walker : public Behaviour {
  ENGINE_COMPONENT(Walker)
  int steps = 0;
  void Update() override { ++steps; }
};
class Runner : public Walker {
  ENGINE_COMPONENT(Runner)
};
class Boat : public Behaviour, public Steerable {
  ENGINE_COMPONENT(Boat)
  int Steer() const override { return 7; }
};
class Rock : public Component {
  ENGINE_COMPONENT(Rock)
};

// Lookups by type remember their answer per component type: every question, asked in any
// order and again, must still get dynamic_cast's answer.
TEST(ComponentLookupTest, LookupsByTypeAnswerAsTheClassTreeSays) {
  TestWorld world;
  GameObject* object = world.Create();
  auto* rock = object->AddComponent<Rock>();
  auto* runner = object->AddComponent<Runner>();
  auto* boat = object->AddComponent<Boat>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(object->GetComponent<Walker>(), runner);  // a subclass answers for its base
    EXPECT_EQ(object->GetComponent<Runner>(), runner);
    EXPECT_EQ(object->GetComponent<Rock>(), rock);
    EXPECT_EQ(object->GetComponent<Boat>(), boat);
    ASSERT_NE(object->GetComponent<Steerable>(), nullptr);  // an interface beside the base
    EXPECT_EQ(object->GetComponent<Steerable>()->Steer(), 7);
    EXPECT_EQ(object->GetComponents<Behaviour>().size(), 2u);
    EXPECT_EQ(object->GetComponents<Component>().size(), 4u);  // the transform too
  }
  // The base type alone does not answer for the subclass.
  GameObject* other = world.Create();
  auto* walker = other->AddComponent<Walker>();
  EXPECT_EQ(other->GetComponent<Runner>(), nullptr);
  EXPECT_EQ(other->GetComponent<Walker>(), walker);
  EXPECT_EQ(other->GetComponent<Boat>(), nullptr);
  // Asking for several types at once: a subclass counts, and an object with none says so.
  EXPECT_TRUE((other->HasComponentOfAny<Boat, Walker>()));
  EXPECT_FALSE((other->HasComponentOfAny<Boat, Runner>()));
  EXPECT_TRUE((object->HasComponentOfAny<Boat, Runner>()));
  EXPECT_FALSE((world.Create()->HasComponentOfAny<Boat, Walker, Rock>()));
}

TEST(FrameProfileTest, TimesSystemsAndComponentTypesOnlyWhileOn) {
  TestWorld world;
  world.Create()->AddComponent<Walker>();
  world.Create()->AddComponent<Walker>();
  FrameProfile& profile = world.engine().profile();
  auto calls = [&](const std::string& name) {
    for (const FrameProfile::Row& row : profile.rows())
      if (row.name == name) return row.calls;
    return int64_t{-1};
  };
  world.Step(3);
  EXPECT_EQ(calls("Walker"), -1);
  EXPECT_EQ(calls("engine::PhysicsSystem"), 0);

  profile.SetEnabled(true);
  world.Step(3);
  EXPECT_EQ(calls("Walker"), 6);  // two walkers, three frames
  EXPECT_GE(calls("engine::PhysicsSystem"), 3);
  for (const FrameProfile::Row& row : profile.rows()) EXPECT_GE(row.seconds, 0.0) << row.name;

  profile.Reset();
  profile.SetEnabled(false);
  world.Step(1);
  EXPECT_EQ(calls("Walker"), 0);
}

}  // namespace
