#pragma once

#include <string>
#include <thread>

namespace sdk_test {

// A listening socket on 127.0.0.1 for web-client tests. With a response it answers the first
// connection with it and stops; silent, it accepts connections into the backlog and never
// answers. It gives up by itself after a few seconds without a client.
class LocalHttpServer {
 public:
  static LocalHttpServer Answering(std::string response) {
    return LocalHttpServer(std::move(response), true);
  }
  static LocalHttpServer Silent() { return LocalHttpServer({}, false); }
  ~LocalHttpServer();
  LocalHttpServer(LocalHttpServer&&) = delete;

  int Port() const { return port_; }
  std::string Address(const std::string& path = "/") const;
  // The request the server read; waits for the server to finish.
  const std::string& Request();
  // A silent server: whether a client has connected.
  bool HasPendingConnection() const;

 private:
  LocalHttpServer(std::string response, bool answer);
  void Serve();

  int listener_ = -1;
  int port_ = 0;
  std::string response_;
  std::string request_;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedLocalPort();

}  // namespace sdk_test
