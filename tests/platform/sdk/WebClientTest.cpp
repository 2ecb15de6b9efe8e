/*
 * Runs the libcurl web client against a local listener and checks what counts as an answer, how
 * failures end, and what gets logged. OpenRead requests the address it is given, while the
 * internet check requests the one in the settings, so many tests point both at the same server.
 * Silent servers and closed ports stand for the two ways of getting no answer: waiting and
 * refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "LocalHttpServer.h"
#include "platform/core/Log.h"
#include "platform/sdk/CurlWebClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using sdk_test::LocalHttpServer;

WebClientSettings LocalSettings(std::string address, std::chrono::milliseconds timeout) {
  return {std::move(address), timeout};
}

TEST(CurlWebClientTest, AnyHttpResponseCountsAsAnAnswer) {
  struct Case {
    const char* response;
    long status;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", 200},
      {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", 204},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 404},
      {"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    // An answering server serves one connection and stops, so each case needs its own.
    auto server = LocalHttpServer::Answering(c.response);
    CurlWebClient client(LocalSettings(server.Address("/ping"), 5s));
    WebResponse response = client.OpenRead(server.Address("/ping"));
    EXPECT_TRUE(response.answered) << response.error;
    EXPECT_EQ(response.status, c.status);
    // rfind with position 0 matches only at the start, so 0 means the request begins with this
    // line. Request() waits for the server to finish, so it has to come after OpenRead.
    EXPECT_EQ(server.Request().rfind("GET /ping HTTP/1.1\r\n", 0), 0u) << server.Request();
  }
}

TEST(CurlWebClientTest, InternetCheckSucceedsWhenTheReferenceAddressAnswers) {
  auto server = LocalHttpServer::Answering("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  CurlWebClient client(LocalSettings(server.Address(), 5s));
  EXPECT_TRUE(client.HasInternetConnection());
}

TEST(CurlWebClientTest, ClosedPortFailsWellBeforeTheTimeOut) {
  Log::Clear();
  // The 20 s time-out is twice the 10 s limit asserted below, so a client that sat out its
  // time-out would fail the test.
  CurlWebClient client(
      LocalSettings("http://127.0.0.1:" + std::to_string(sdk_test::ClosedLocalPort()) + "/", 20s));
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.HasInternetConnection());
  // A refused connection must not wait for the time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(Log::Contains("Internet check failed"));
}

TEST(CurlWebClientTest, ServerThatNeverAnswersEndsAtTheTimeOut) {
  // The connection itself succeeds through the listener's backlog, so what runs out is the wait
  // for a response.
  auto server = LocalHttpServer::Silent();
  CurlWebClient client(LocalSettings(server.Address(), 300ms));
  WebResponse response = client.OpenRead(server.Address());
  EXPECT_FALSE(response.answered);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
}

// The asynchronous check hands the frame back at once, however long the network takes, and its
// answer comes later from the check's own thread, also when the client is gone by then.
TEST(CurlWebClientTest, TheAsynchronousCheckReturnsAtOnceAndAnswersLater) {
  auto server = LocalHttpServer::Silent();
  auto client = std::make_unique<CurlWebClient>(LocalSettings(server.Address(), 300ms));
  std::promise<WebResponse> answer;
  std::future<WebResponse> answered = answer.get_future();
  const auto started = std::chrono::steady_clock::now();
  client->CheckConnectionAsync([&answer](WebResponse response) { answer.set_value(response); });
  EXPECT_LT(std::chrono::steady_clock::now() - started, 50ms);
  // The silent server keeps the check open for about 300 ms, so the client is destroyed while it
  // is still running. The check must therefore not rely on the client's members.
  client.reset();
  ASSERT_EQ(answered.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(answered.get().answered);
}

TEST(CurlWebClientTest, NonPositiveTimeOutFallsBackToTheDefault) {
  Log::Clear();
  // libcurl reads a time-out of 0 as no limit at all, so passing it on could leave a request
  // hanging. The closed port ends the request quickly whichever default is used.
  CurlWebClient client(
      LocalSettings("http://127.0.0.1:" + std::to_string(sdk_test::ClosedLocalPort()) + "/", 0ms));
  EXPECT_FALSE(client.HasInternetConnection());
  EXPECT_TRUE(Log::Contains("time-out setting of 0 ms is not positive"));
}

TEST(CurlWebClientTest, OnlyHttpAndHttpsAreRequested) {
  auto server = LocalHttpServer::Silent();
  const std::string port = std::to_string(server.Port());
  // A file address needs no network: if libcurl were allowed to open it, a readable local file
  // could pass for a working connection.
  CurlWebClient client(LocalSettings("file:///etc/hostname", 200ms));
  EXPECT_FALSE(client.HasInternetConnection());
  // Both addresses carry the listener's port, so an attempt to connect would show up as a pending
  // connection.
  for (std::string address : {"dict://127.0.0.1:" + port + "/x", "telnet://127.0.0.1:" + port}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(client.OpenRead(address).answered);
  }
  EXPECT_FALSE(server.HasPendingConnection());
  // The check itself is sound: an http request does reach the listener.
  client.OpenRead(server.Address());
  EXPECT_TRUE(server.HasPendingConnection());
}

TEST(CurlWebClientTest, WithoutLibcurlEveryRequestFailsWithOneLogLine) {
  Log::Clear();
  auto server = LocalHttpServer::Silent();
  // The second argument names the library to load; this one is not expected to exist, so loading
  // fails.
  CurlWebClient client(LocalSettings(server.Address(), 200ms), "libcurl-not-installed.so.4");
  for (int request = 0; request < 2; ++request) {
    WebResponse response = client.OpenRead(server.Address());
    EXPECT_FALSE(response.answered);
    EXPECT_NE(response.error.find("libcurl is not installed"), std::string::npos) << response.error;
  }
  EXPECT_FALSE(client.HasInternetConnection());
  EXPECT_FALSE(server.HasPendingConnection());
  const auto& lines = Log::Lines();
  // Two reads and one internet check have failed by now, yet the log holds a single line about it.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("web requests fail") != std::string::npos;
                          }),
            1);
}

}  // namespace
}  // namespace engine
