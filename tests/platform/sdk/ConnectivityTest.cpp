/*
 * Checks how the known connection state changes as checks start, run and answer. Refresh asks a
 * web client for a check, and the client answers through a callback, at once or later from another
 * thread. A late answer changes the state only at the next Poll, which also starts checks of its
 * own once a refresh interval is set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sdk/Connectivity.h"
#include "platform/sdk/DesktopRewardedVideo.h"
#include "platform/sdk/ScriptedWebClient.h"
#include "platform/sdk/Sdk.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using State = Connectivity::State;

// A client whose checks stay open until the test answers them, from a thread of its own.
class HeldWebClient final : public WebClient {
 public:
  WebResponse OpenRead(const std::string&) override { return {}; }
  void CheckConnectionAsync(std::function<void(WebResponse)> done) override {
    held.push_back(std::move(done));
  }
  // Answers the oldest open check, so held must not be empty. The callback leaves the list before
  // it runs, which keeps held down to the unanswered checks. Joining the thread means the answer
  // has been delivered when this returns, so the assertions that follow do not race with it.
  void AnswerFromAnotherThread(bool answered) {
    auto done = std::move(held.front());
    held.erase(held.begin());
    std::thread([done, answered] {
      done({answered, answered ? 200 : 0, "unreachable", {}});
    }).join();
  }
  std::vector<std::function<void(WebResponse)>> held;
};

TEST(ConnectivityTest, AnswersComeInOffTheCallAndOneCheckRunsAtATime) {
  HeldWebClient web;
  Connectivity connection;
  EXPECT_EQ(connection.state(), State::Unknown);
  connection.Refresh(web);
  connection.Refresh(web);
  EXPECT_TRUE(connection.Checking());
  EXPECT_EQ(web.held.size(), 1u) << "a check under way is not started again";
  EXPECT_EQ(connection.state(), State::Unknown) << "the answer is not waited for";

  web.AnswerFromAnotherThread(true);
  EXPECT_EQ(connection.state(), State::Unknown) << "taken on the main thread only";
  connection.Poll(web);
  EXPECT_EQ(connection.state(), State::Online);
  EXPECT_FALSE(connection.Checking());
  EXPECT_TRUE(web.held.empty()) << "no refresh interval: no check of its own";

  connection.Refresh(web);
  web.AnswerFromAnotherThread(false);
  connection.Poll(web);
  EXPECT_EQ(connection.state(), State::Offline);
}

TEST(ConnectivityTest, TheBackgroundRefreshStartsWhenTheLastAnswerIsOld) {
  HeldWebClient web;
  Connectivity connection;
  connection.SetRefreshInterval(30s);
  // Poll is handed its time, so the test needs no sleeping. The answer is taken at 1 s; at 20 s it
  // is 19 s old, inside the 30 s interval; at 31 s it is 30 s old and the next check starts.
  const auto start = Connectivity::Clock::now();
  connection.Poll(web, start);
  ASSERT_EQ(web.held.size(), 1u) << "no answer yet: a check starts";
  web.AnswerFromAnotherThread(true);
  connection.Poll(web, start + 1s);
  connection.Poll(web, start + 20s);
  EXPECT_TRUE(web.held.empty());
  connection.Poll(web, start + 31s);
  EXPECT_EQ(web.held.size(), 1u);
  EXPECT_EQ(connection.state(), State::Online) << "the last answer holds while the next runs";

  // The check started at 31 s is still unanswered here, and Forget drops it along with the last
  // answer.
  connection.Forget();
  EXPECT_EQ(connection.state(), State::Unknown);
  EXPECT_FALSE(connection.Checking());
}

TEST(ConnectivityTest, AClientThatAnswersAtOnceIsKnownWhenAsked) {
  ScriptedWebClient web;
  Connectivity connection;
  web.SetOnline(false);
  // This client answers inside the call, so the state is read without a Poll in between.
  connection.Refresh(web);
  EXPECT_EQ(connection.state(), State::Offline);
  web.SetOnline(true);
  connection.Refresh(web);
  EXPECT_EQ(connection.state(), State::Online);
}

// The local video stand-in plays without a connection, but it no longer makes the device look
// online: the links and the level unlock see the real state.
TEST(ConnectivityTest, TheLocalVideoStandInNeedsNoConnectionAndFakesNone) {
  Sdk sdk;
  auto& web = sdk.Use(std::make_unique<ScriptedWebClient>());
  sdk.Set(std::make_unique<DesktopRewardedVideo>());
  web.SetOnline(false);
  EXPECT_FALSE(sdk.HasInternetConnection());
  EXPECT_TRUE(sdk.RewardedVideoReachable());
}

}  // namespace
}  // namespace engine
