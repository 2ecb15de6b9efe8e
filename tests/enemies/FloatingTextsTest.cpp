/*
 * Drives short-lived feedback objects (fly texts, a collected coin, a swelling marker, cheers,
 * sleep text) through a stepped world and checks when they vanish, where they end up and what they
 * show. The world's clock moves through Advance and Step, so expectations sit a small margin to
 * either side of a moment. Objects that may disappear are watched through engine::Ref, which tests
 * false once its object is destroyed.
 */
#include "enemies/EnemyFixture.h"
#include "platform/ui/Text3D.h"
#include "presentation/FloatingTexts.h"

namespace enemies_test {
namespace {

template <typename T>
struct Timed {
  // A Ref, so it can still be tested after the object is gone; the raw component pointer beside it
  // must not be read after that.
  engine::Ref<engine::GameObject> object;
  T* component;
};

class FloatingTextsTest : public EnemyTest {
 protected:
  template <typename T>
  Timed<T> Make(const char* name) {
    engine::GameObject* object = Object(name);
    return {object, object->AddComponent<T>()};
  }
  // True while the object lives at `before` seconds and is gone by `after`.
  template <typename T>
  void ExpectGoneBetween(const char* name, float before, float after) {
    Timed<T> made = Make<T>(name);
    world->Advance(before);
    EXPECT_TRUE(made.object) << name << " gone before " << before << " s";
    // Both times count from creation, so only the difference is added: 1.9 and 2.1 advance 1.9 s
    // and then 0.2 s.
    world->Advance(after - before);
    EXPECT_FALSE(made.object) << name << " still there at " << after << " s";
  }
};

TEST_F(FloatingTextsTest, FeedbackObjectsRemoveThemselvesOnTime) {
  ExpectGoneBetween<game::FloatingText2D>("Fly Text 2D", 1.9f, 2.1f);
  ExpectGoneBetween<game::FloatingText3D>("Fly Text 3D", 0.9f, 1.1f);
  ExpectGoneBetween<game::CoinMoveToDestination>("Coin", 1.4f, 1.6f);
  ExpectGoneBetween<game::SizeIncreaser>("Marker", 0.9f, 1.1f);
}

TEST_F(FloatingTextsTest, FlyingCoinFollowsItsMovingTarget) {
  engine::GameObject* counter = Object("Coin Counter");
  manager->coinCollectEndPosRef2d = counter;
  Timed<game::CoinMoveToDestination> coin = Make<game::CoinMoveToDestination>("Coin");
  world->Advance(0.5f);
  // The target jumps while the coin is in flight. The test ends at 0.5 + 0.9 = 1.4 s, where the
  // timing test above still finds a coin alive, so the coin can be read.
  counter->transform()->SetPosition({100, 0, 0});
  world->Advance(0.9f);
  EXPECT_GT(coin.object->transform()->position().x, 90.0f);
  EXPECT_EQ(coin.component->destination, engine::Vector3(100, 0, 0));
}

TEST_F(FloatingTextsTest, SwellingMarkerStopsEachAxisAtItsOwnLimit) {
  engine::GameObject* marker = Object("Marker");
  // Unequal start sizes tell the axes apart: x and z end near 3 and y near 2.5, each 2 above its
  // start.
  marker->transform()->SetLocalScale({1, 0.5f, 1});
  marker->AddComponent<game::SizeIncreaser>();
  world->Advance(0.6f);
  const engine::Vector3 scale = marker->transform()->localScale();
  EXPECT_NEAR(scale.x, 3.0f, 0.2f);
  EXPECT_NEAR(scale.y, 2.5f, 0.2f);
  EXPECT_NEAR(scale.z, 3.0f, 0.2f);
}

TEST_F(FloatingTextsTest, EmptiedCoinGroupCheersWhereItsPerfectCoinWas) {
  flyTextTemplate->SetTag("cheer");
  engine::GameObject* group = Object("Coins");
  engine::Ref<engine::GameObject> groupRef = group;
  engine::GameObject* perfect = Object("perfectcoin", group->transform());
  perfect->transform()->SetPosition({4, 1, 7});
  engine::GameObject* plain = Object("coin", group->transform());
  group->AddComponent<game::Perfect>();
  world->Step(2);
  // This coin is gone before the group empties, so the cheer's place has to come from a position
  // remembered earlier.
  engine::Destroy(perfect);  // collected first
  world->Step(2);
  EXPECT_TRUE(groupRef);
  engine::Destroy(plain);
  world->Step(2);
  EXPECT_FALSE(groupRef);
  std::vector<engine::Vector3> cheers;
  world->engine().ForEachGameObject([&](engine::GameObject& object) {
    // Copies of the template carry its tag, and so does the template itself, which must not be
    // counted.
    if (object.CompareTag("cheer") && &object != flyTextTemplate.get())
      cheers.push_back(object.transform()->position());
    return true;
  });
  ASSERT_EQ(cheers.size(), 1u);
  // A screen text: at the point where the coin was, on the screen's plane.
  EXPECT_EQ(cheers[0].x, 4.0f);
  EXPECT_EQ(cheers[0].y, 1.0f);
}

TEST_F(FloatingTextsTest, SleepTextCyclesOnSchedule) {
  engine::GameObject* sleeper = Object("Sleeper");
  engine::GameObject* text = Object("zzz");
  text->transform()->SetPosition({0, 2, 0});
  text->AddComponent<engine::Text3D>();
  auto* zzz = text->AddComponent<game::zzzText>();
  zzz->player = sleeper;
  // Times are absolute and must ascend, because the loop advances by the difference to the
  // previous one. The "z" at 0.55 s is back at 5.05 and 9.55 s, a cycle of 4.5 s.
  const struct {
    float at;
    const char* shown;
  } schedule[] = {{0.55f, "z"}, {3.05f, "z Z z Z z Z"}, {3.55f, ""},
                  {4.95f, ""},  {5.05f, "z"},           {9.55f, "z"}};
  float now = 0.0f;
  for (const auto& step : schedule) {
    world->Advance(step.at - now);
    now = step.at;
    EXPECT_EQ(zzz->tempString, step.shown) << "at " << step.at << " s";
    EXPECT_EQ(text->GetComponent<engine::Text3D>()->text, step.shown);
  }
}

TEST_F(FloatingTextsTest, SleepTextFollowsItsCharacterUntilItFallsTooLow) {
  engine::GameObject* sleeper = Object("Sleeper");
  engine::GameObject* text = Object("zzz");
  text->transform()->SetPosition({0, 2, 5});
  auto* zzz = text->AddComponent<game::zzzText>();
  zzz->player = sleeper;
  world->Step();
  // The text keeps its offset in x and y but its own depth: (0, 2) plus the move (3, 1) gives (3,
  // 3), and z stays 5.
  sleeper->transform()->SetPosition({3, 1, 9});
  world->Step();
  EXPECT_EQ(text->transform()->position(), engine::Vector3(3, 3, 5));
  text->transform()->SetPosition({0, -60, 5});
  world->Step();
  EXPECT_EQ(text->transform()->position(), engine::Vector3(0, -60, 5));
}

}  // namespace
}  // namespace enemies_test
