#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/ContactTracker.h"

using engine::physics_detail::ContactTracker;
using Phase = ContactTracker::Phase;

namespace {

const char* Name(Phase phase) {
  switch (phase) {
    case Phase::Enter:
      return "Enter";
    case Phase::Stay:
      return "Stay";
    case Phase::Exit:
      return "Exit";
  }
  return "?";
}

// The tracker with plain ids for colliders: which are triggers, which bodies are awake, which
// are gone, and a log of what each side heard ("Enter 1<-2": collider 1 heard of collider 2).
class ContactTrackerTest : public ::testing::Test, public ContactTracker::Source {
 protected:
  bool Describe(uint64_t a, uint64_t b, bool* trigger, bool* awake) override {
    if (gone.count(a) || gone.count(b) || apart.count({a, b})) return false;
    *trigger = triggers.count(a) || triggers.count(b);
    *awake = asleep.empty() || !asleep.count(a) || !asleep.count(b);
    return true;
  }
  void Fill(ContactTracker::Event& event, std::span<const ContactTracker::Touch> touches) override {
    event.contactCount = static_cast<uint32_t>(touches.size());
    for (const ContactTracker::Touch& touch : touches)
      filled.push_back(std::to_string(touch.source) + (touch.flip ? "f" : ""));
  }

  void Step(const std::vector<std::pair<uint64_t, uint64_t>>& touching) {
    tracker.BeginStep();
    for (uint32_t i = 0; i < touching.size(); ++i)
      tracker.AddTouch(touching[i].first, touching[i].second, i);
    tracker.EndStep(*this);
  }
  // Like the world, nobody hears anything once it is gone.
  std::vector<std::string> Drain() {
    log.clear();
    tracker.Drain([this](const ContactTracker::Event& event, bool toA) {
      const uint64_t self = toA ? event.a : event.b, other = toA ? event.b : event.a;
      if (gone.count(self)) return;
      log.push_back(std::string(Name(event.phase)) + " " + std::to_string(self) + "<-" +
                    std::to_string(other));
      if (onDeliver) onDeliver(event, toA);
    });
    return log;
  }
  void Remove(uint64_t id) {
    gone.insert(id);
    tracker.QueueExitsFor(id);
  }

  using Log = std::vector<std::string>;
  ContactTracker tracker;
  std::set<uint64_t> triggers, asleep, gone;
  std::set<std::pair<uint64_t, uint64_t>> apart;  // touching, but their layers do not meet
  std::vector<std::string> filled;
  std::vector<std::string> log;
  std::function<void(const ContactTracker::Event&, bool)> onDeliver;
};

TEST_F(ContactTrackerTest, APairEntersStaysWhileAwakeAndExitsToBothSides) {
  Step({{2, 1}});
  EXPECT_EQ(Drain(), (Log{"Enter 1<-2", "Enter 2<-1"}));
  Step({{1, 2}});
  EXPECT_EQ(Drain(), (Log{"Stay 1<-2", "Stay 2<-1"}));
  asleep = {1, 2};
  Step({{1, 2}});
  EXPECT_EQ(Drain(), Log{}) << "a pair at rest hears no stay";
  asleep = {1};
  Step({{1, 2}});
  EXPECT_EQ(Drain(), (Log{"Stay 1<-2", "Stay 2<-1"})) << "one awake side is enough";
  Step({});
  EXPECT_EQ(Drain(), (Log{"Exit 1<-2", "Exit 2<-1"}));
  Step({});
  EXPECT_EQ(Drain(), Log{});
}

TEST_F(ContactTrackerTest, TouchesOfOnePairMakeOneEventAndEventsGoInPairOrder) {
  Step({{5, 2}, {9, 1}, {2, 5}, {2, 2}, {5, 2}});
  EXPECT_EQ(Drain(), (Log{"Enter 1<-9", "Enter 9<-1", "Enter 2<-5", "Enter 5<-2"}));
  // Every touch of a solid pair reaches its contacts, in report order, marked when reversed.
  EXPECT_EQ(filled, (std::vector<std::string>{"1f", "0f", "2", "4f"}));
  ASSERT_TRUE(tracker.pending().empty());

  // Exits take their place among the pairs by order too.
  Step({{3, 1}, {2, 5}});
  EXPECT_EQ(Drain(),
            (Log{"Enter 1<-3", "Enter 3<-1", "Exit 1<-9", "Exit 9<-1", "Stay 2<-5", "Stay 5<-2"}));
}

TEST_F(ContactTrackerTest, APairThatChangesKindOrStopsCountingEndsFirst) {
  Step({{1, 2}, {3, 4}});
  Drain();
  triggers = {2};
  apart = {{3, 4}};
  filled.clear();
  Step({{1, 2}, {3, 4}});
  EXPECT_EQ(Drain(),
            (Log{"Exit 1<-2", "Exit 2<-1", "Enter 1<-2", "Enter 2<-1", "Exit 3<-4", "Exit 4<-3"}));
  EXPECT_TRUE(filled.empty()) << "trigger pairs carry no contact points";
  ASSERT_EQ(tracker.pairs().size(), 1u);
  EXPECT_TRUE(tracker.pairs()[0].trigger);
}

TEST_F(ContactTrackerTest, ALeavingColliderEndsItsPairsForTheSurvivorsOnly) {
  Step({{1, 2}, {1, 3}});
  Drain();
  Remove(1);
  EXPECT_EQ(Drain(), (Log{"Exit 2<-1", "Exit 3<-1"}));
  Step({{2, 3}});
  Drain();
  tracker.Forget(3);
  gone.insert(3);
  Step({});
  EXPECT_EQ(Drain(), Log{}) << "a forgotten collider's pairs end without a word";
}

TEST_F(ContactTrackerTest, NewsNobodyHeardIsVoidedWhenAColliderLeaves) {
  // Gone before the step's events went out: no enter, so no exit either.
  Step({{1, 2}});
  Remove(2);
  EXPECT_EQ(Drain(), Log{});

  // Gone while its own enter is being sent: the other side never hears of it.
  Step({{3, 4}, {3, 5}});
  onDeliver = [this](const ContactTracker::Event& event, bool toA) {
    if (toA && event.a == 3 && event.b == 4) Remove(3);
  };
  EXPECT_EQ(Drain(), (Log{"Enter 3<-4"}));

  // A handler that removes others: one whose enter was half sent still owes the hearer an
  // exit, one whose enter was still waiting is voided along with it.
  Step({{6, 7}, {6, 8}});
  onDeliver = [this](const ContactTracker::Event& event, bool toA) {
    if (toA && event.a == 6 && event.b == 7) {
      Remove(7);
      Remove(8);
    }
  };
  EXPECT_EQ(Drain(), (Log{"Enter 6<-7", "Exit 6<-7"}));
  EXPECT_TRUE(tracker.pairs().empty());
}

}  // namespace
