/*
 * Runs the libcurl web client against small servers on the loopback address, so that success,
 * refusal, silence and name lookup can be produced at will. A test starts a server, builds a
 * client with a reference address and a time-out, makes a request and checks the response, the
 * elapsed time, the log or what the server received. A name server on a UDP socket is passed to
 * the client where the lookup itself is under test. Time limits are chosen with wide margins
 * between the expected and the failing outcome.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/core/Log.h"
#include "platform/sdk/CurlWebClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using sdk_test::LocalHttpServer;

// The address is the one HasInternetConnection asks for; OpenRead is given its own.
WebClientSettings LocalSettings(std::string address, std::chrono::milliseconds timeout) {
  return {std::move(address), timeout};
}

// A 404 or 503 still proves that a server was reached, so answered is separate from the status.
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
    auto server = LocalHttpServer::Answering(c.response);
    CurlWebClient client(LocalSettings(server.Address("/ping"), 5s));
    WebResponse response = client.OpenRead(server.Address("/ping"));
    EXPECT_TRUE(response.answered) << response.error;
    EXPECT_EQ(response.status, c.status);
    // The request line must come first and carry the path, not just the host.
    EXPECT_EQ(server.Request().rfind("GET /ping HTTP/1.1\r\n", 0), 0u) << server.Request();
  }
}

TEST(CurlWebClientTest, InternetCheckSucceedsWhenTheReferenceAddressAnswers) {
  // The zero length tells the client where the response ends, as no "Connection: close" is sent.
  auto server = LocalHttpServer::Answering("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  CurlWebClient client(LocalSettings(server.Address(), 5s));
  EXPECT_TRUE(client.HasInternetConnection());
}

TEST(CurlWebClientTest, ClosedPortFailsWellBeforeTheTimeOut) {
  Log::Clear();
  CurlWebClient client(
      LocalSettings("http://127.0.0.1:" + std::to_string(sdk_test::ClosedLocalPort()) + "/", 20s));
  // A steady clock is not moved by changes to the system time.
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.HasInternetConnection());
  // A refused connection must not wait for the time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(Log::Contains("Internet check failed"));
}

TEST(CurlWebClientTest, ServerThatNeverAnswersEndsAtTheTimeOut) {
  auto server = LocalHttpServer::Silent();
  // Short, because the test has to wait the whole time-out.
  CurlWebClient client(LocalSettings(server.Address(), 300ms));
  WebResponse response = client.OpenRead(server.Address());
  EXPECT_FALSE(response.answered);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
}

// A DNS server on 127.0.0.1: silent, it reads questions and never answers; answering, it gives
// 127.0.0.1 for every name.
class LocalNameServer {
 public:
  // The port is left at zero, so the system picks a free one and getsockname tells which. Without
  // answer no thread is started and questions stay unread in the socket.
  explicit LocalNameServer(bool answer) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    // Holds the size of the buffer going in and the size of the address coming out.
    socklen_t length = sizeof at;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length);
    port_ = ntohs(at.sin_port);
    // Started last, when the socket is bound and the port is known.
    if (answer) thread_ = std::thread([this] { AnswerOnce(); });
  }
  ~LocalNameServer() {
    // The shutdown wakes a thread still blocked in recvfrom; without it the join could wait for a
    // question that never comes. The socket is closed after the join, when the thread no longer
    // uses it.
    shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(fd_);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  // Handles a single datagram, then the thread ends.
  void AnswerOnce() {
    unsigned char packet[512];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got =
        recvfrom(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &length);
    // A DNS header has 12 bytes. A failed or woken receive returns less than that and ends here as
    // well.
    if (got < 12) return;
    // The reply starts as a copy of the question, which keeps the id the resolver matches it by.
    std::string reply(reinterpret_cast<char*>(packet), static_cast<size_t>(got));
    // These two flag bytes mark a response with recursion desired and available and no error.
    reply[2] = '\x81';
    reply[3] = '\x80';
    reply[7] = 1;  // one answer: the name of the question, A, IN, 60 s, 127.0.0.1
    // The bytes c0 0c point back to offset 12, where the name in the question starts. The length
    // of 16 is given because the record contains NUL bytes.
    reply += std::string("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x7f\x00\x00\x01", 16);
    sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(CurlWebClientTest, ASilentNameServerEndsTheCheckAtItsTimeOut) {
  LocalNameServer silent(false);
  WebClientSettings settings{"http://probe.brindlow.test/", 300ms};
  // The second argument names the DNS server to ask in place of the system's.
  CurlWebClient client(settings, silent.Address());
  const auto started = std::chrono::steady_clock::now();
  WebResponse response = client.OpenRead(settings.referenceAddress);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(response.answered);
  EXPECT_NE(response.error.find("probe.brindlow.test"), std::string::npos) << response.error;
  // Slightly under the 300 ms setting, to allow for timer rounding; the check must really have
  // waited.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 1500ms) << "the bound covers name resolution";
}

TEST(CurlWebClientTest, ANameTheNameServerAnswersIsRequestedAtThatAddress) {
  LocalNameServer answering(true);
  auto server = LocalHttpServer::Answering("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
  // The name server supplies only an address, so the port of the HTTP server has to be in the URL.
  const std::string address = "http://probe.brindlow.test:" + std::to_string(server.Port()) + "/";
  CurlWebClient client({address, 5s}, answering.Address());
  WebResponse response = client.OpenRead(address);
  EXPECT_TRUE(response.answered) << response.error;
  EXPECT_NE(server.Request().find("Host: probe.brindlow.test"), std::string::npos)
      << server.Request();
}

TEST(CurlWebClientTest, NonPositiveTimeOutFallsBackToTheDefault) {
  Log::Clear();
  // The closed port lets the check end quickly, whatever the default time-out is.
  CurlWebClient client(
      LocalSettings("http://127.0.0.1:" + std::to_string(sdk_test::ClosedLocalPort()) + "/", 0ms));
  EXPECT_FALSE(client.HasInternetConnection());
  EXPECT_TRUE(Log::Contains("time-out setting of 0 ms is not positive"));
}

TEST(CurlWebClientTest, OnlyHttpAndHttpsAreRequested) {
  auto server = LocalHttpServer::Silent();
  const std::string port = std::to_string(server.Port());
  // The file scheme is tried through the reference address, the other two through OpenRead.
  CurlWebClient client(LocalSettings("file:///etc/hostname", 200ms));
  EXPECT_FALSE(client.HasInternetConnection());
  // Both addresses point at the listening port, so a client that followed them would leave a
  // connection there.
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
  // The third argument is the library to load, here a name that doesn't exist; the empty second
  // one sets no name server.
  CurlWebClient client(LocalSettings(server.Address(), 200ms), {}, "libcurl-not-installed.so.4");
  for (int request = 0; request < 2; ++request) {
    WebResponse response = client.OpenRead(server.Address());
    EXPECT_FALSE(response.answered);
    EXPECT_NE(response.error.find("libcurl is not installed"), std::string::npos) << response.error;
  }
  EXPECT_FALSE(client.HasInternetConnection());
  EXPECT_FALSE(server.HasPendingConnection());
  const auto& lines = Log::Lines();
  // Two reads and one check have failed by now, but the missing library is logged once for the
  // client, not per request.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("web requests fail") != std::string::npos;
                          }),
            1);
}

}  // namespace
}  // namespace engine
