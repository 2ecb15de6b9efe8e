/*
 * Puts a time limit on the blocking system lookup by running it on a detached thread and waiting
 * on a condition variable. Caller and thread share one Lookup through a shared_ptr, so whichever
 * finishes last frees it.
 */
#include "platform/sdk/BoundedResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// What the lookup thread hands back; shared, so an abandoned thread writes into live memory.
struct Lookup {
  // Guards `finished` and `result`, which are set together before `done` is signalled.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  Resolved result;
};

Resolved SystemLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  Resolved result;
  if (const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0) {
    result.error = "cannot resolve " + host + " (" + gai_strerror(rc) + ")";
    return result;
  }
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    if (entry->ai_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr, text,
                sizeof text);
      result.addresses.emplace_back(text);
    } else if (entry->ai_family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr, text,
                sizeof text);
      // The brackets keep the address's colons apart from a port: "[::1]" can be followed by
      // ":80".
      result.addresses.push_back("[" + std::string(text) + "]");
    }
  }
  freeaddrinfo(found);
  if (result.addresses.empty()) result.error = "no address for " + host;
  return result;
}

}  // namespace

Resolved ResolveBefore(const std::string& host, Clock::time_point deadline) {
  auto lookup = std::make_shared<Lookup>();
  try {
    // `host` is captured by value because the thread may outlive the caller's string.
    std::thread([lookup, host] {
      Resolved result = SystemLookup(host);
      std::lock_guard<std::mutex> lock(lookup->mutex);
      lookup->result = std::move(result);
      lookup->finished = true;
      lookup->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return {{}, "cannot start a thread for name resolution"};
  }
  std::unique_lock<std::mutex> lock(lookup->mutex);
  // The predicate covers an answer that came before the wait began, as well as spurious wake-ups.
  // At the deadline it is checked once more, so a finished lookup still counts.
  if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
    return {{}, "resolving " + host + " timed out"};
  return lookup->result;
}

}  // namespace engine
