/*
 * Implements a one-shot HTTP server on the loopback address for web-client tests. The constructor
 * opens the listening socket and, when it is to answer, starts a thread running Serve, which takes
 * one client, stores its request and sends the fixed response. Request and the destructor join
 * that thread before touching what it uses.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sdk_test {
namespace {

// Limits each single wait, not the whole exchange.
constexpr int kGiveUpMs = 5000;

int BoundLoopbackSocket(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("cannot open a test socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reads back. The caller owns
  // the returned descriptor.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot bind a test socket on 127.0.0.1");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

bool WaitReadable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, kGiveUpMs) == 1;
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::string response, bool answer)
    : response_(std::move(response)) {
  listener_ = BoundLoopbackSocket(&port_);
  // Listening starts before the constructor returns, so a client may connect at once and wait in
  // the backlog.
  if (listen(listener_, 4) != 0) throw std::runtime_error("cannot listen on a test socket");
  if (answer) thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Joined before the close, because Serve still uses the listener. Without a client this can take
  // up to five seconds.
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

std::string LocalHttpServer::Address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

const std::string& LocalHttpServer::Request() {
  // The join makes request_ complete and free of races; later calls skip it.
  if (thread_.joinable()) thread_.join();
  return request_;
}

bool LocalHttpServer::HasPendingConnection() const {
  pollfd entry{listener_, POLLIN, 0};
  // A zero timeout only looks: a connection not yet accepted makes the listener readable.
  return poll(&entry, 1, 0) == 1;
}

void LocalHttpServer::Serve() {
  if (!WaitReadable(listener_)) return;
  int client = accept(listener_, nullptr, nullptr);
  if (client < 0) return;
  char buffer[1024];
  // Stops at the blank line that ends the headers. Searching the collected text also finds a
  // terminator split over two reads.
  while (request_.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
    ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request_.append(buffer, static_cast<size_t>(got));
  }
  // MSG_NOSIGNAL turns a client that has gone away into an error instead of a SIGPIPE that would
  // end the test process.
  send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
  close(client);
}

int ClosedLocalPort() {
  int port = 0;
  close(BoundLoopbackSocket(&port));
  return port;
}

}  // namespace sdk_test
