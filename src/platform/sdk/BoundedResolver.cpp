/*
 * Resolves a host name to address texts while the caller waits no longer than a deadline.
 * ResolveBefore starts a detached thread and waits for its result on a condition variable. The
 * thread uses the system resolver when no name server is given, and otherwise sends that server a
 * single DNS question over UDP. Failures come back as text in the result's error.
 */
#include "platform/sdk/BoundedResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// What the lookup thread hands back; shared, so an abandoned thread writes into live memory.
struct Lookup {
  // Guards finished and result, which the lookup thread writes and the caller reads.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  Resolved result;
};

// getaddrinfo takes no time limit, which is why it runs on a thread the caller can leave behind.
Resolved SystemLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Naming one socket type keeps an address from being listed once for each type.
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
      // The brackets keep the colons of an IPv6 address apart from that of a port added later.
      result.addresses.push_back("[" + std::string(text) + "]");
    }
  }
  freeaddrinfo(found);
  if (result.addresses.empty()) result.error = "no address for " + host;
  return result;
}

// One DNS question for the A records of host (RFC 1035, section 4.1).
std::string Question(const std::string& host, uint16_t id) {
  std::string packet = {static_cast<char>(id >> 8),
                        static_cast<char>(id & 0xff),
                        0x01,
                        0x00,
                        0x00,
                        0x01,
                        0x00,
                        0x00,
                        0x00,
                        0x00,
                        0x00,
                        0x00};
  size_t begin = 0;
  while (begin <= host.size()) {
    size_t dot = host.find('.', begin);
    if (dot == std::string::npos) dot = host.size();
    const size_t length = dot - begin;
    if (length == 0 || length > 63) break;
    packet += static_cast<char>(length);
    packet += host.substr(begin, length);
    begin = dot + 1;
  }
  // The explicit length is needed because the text holds zero bytes. The first ends the name; type
  // 1 (A) and class 1 (internet) follow.
  packet += std::string("\0\0\x01\0\x01", 5);
  return packet;
}

// Skips a possibly compressed name; false when it runs out of the packet.
bool SkipName(const unsigned char* data, size_t size, size_t& at) {
  while (at < size) {
    const unsigned char length = data[at];
    // Two high bits set mark a two-byte pointer to a name elsewhere in the packet. It ends the
    // name, so it is stepped over and not followed.
    if ((length & 0xc0) == 0xc0) {
      at += 2;
      return at <= size;
    }
    at += 1 + length;
    if (length == 0) return at <= size;
  }
  return false;
}

Resolved AskServer(const std::string& host, const std::string& server,
                   std::chrono::milliseconds patience) {
  Resolved result;
  const size_t colon = server.rfind(':');
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(
      colon == std::string::npos ? 53 : std::atoi(server.substr(colon + 1).c_str())));
  // Without a colon, substr(0, npos) is the whole setting, and the port above falls back to 53.
  if (inet_pton(AF_INET, server.substr(0, colon).c_str(), &to.sin_addr) != 1) {
    result.error = "the name server setting \"" + server + "\" is not an IPv4 address[:port]";
    return result;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    result.error = "cannot open a socket for name resolution";
    return result;
  }
  timeval wait{};
  // A patience of 2500 ms becomes 2 s and 500000 µs.
  wait.tv_sec = static_cast<time_t>(patience.count() / 1000);
  wait.tv_usec = static_cast<suseconds_t>(patience.count() % 1000 * 1000);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  const uint16_t id = static_cast<uint16_t>(getpid() ^ Clock::now().time_since_epoch().count());
  const std::string question = Question(host, id);
  unsigned char answer[1500];
  ssize_t got = -1;
  if (sendto(fd, question.data(), question.size(), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to) == static_cast<ssize_t>(question.size()))
    got = recv(fd, answer, sizeof answer, 0);
  close(fd);
  // The length is tested first, so a failed send, a timeout or a reply shorter than the 12-byte
  // header never has its id read.
  if (got < 12 || answer[0] != (id >> 8) || answer[1] != (id & 0xff)) {
    result.error = "no answer from the name server " + server + " for " + host;
    return result;
  }
  const size_t size = static_cast<size_t>(got);
  const int questions = answer[4] << 8 | answer[5];
  const int answers = answer[6] << 8 | answer[7];
  size_t at = 12;
  // Each echoed question is a name followed by four bytes of type and class; the answers start
  // after the last one.
  for (int i = 0; i < questions; ++i)
    if (!SkipName(answer, size, at) || (at += 4) > size)
      return {{}, "a garbled name server answer"};
  for (int i = 0; i < answers; ++i) {
    // Ten fixed bytes follow the name: type, class, time to live and data length. A record cut
    // short ends the loop but keeps the addresses already found.
    if (!SkipName(answer, size, at) || at + 10 > size) break;
    const int type = answer[at] << 8 | answer[at + 1];
    const size_t length = static_cast<size_t>(answer[at + 8] << 8 | answer[at + 9]);
    at += 10;
    if (at + length > size) break;
    // Other records, such as the aliases that may precede an address, are passed over by their
    // length.
    if (type == 1 && length == 4) {
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, answer + at, text, sizeof text);
      result.addresses.emplace_back(text);
    }
    at += length;
  }
  if (result.addresses.empty()) result.error = "no address for " + host;
  return result;
}

}  // namespace

Resolved ResolveBefore(const std::string& host, const std::string& nameServer,
                       Clock::time_point deadline) {
  auto lookup = std::make_shared<Lookup>();
  const auto patience =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  try {
    // The strings are captured by value because the thread may outlive the caller's references.
    std::thread([lookup, host, nameServer, patience] {
      Resolved result =
          nameServer.empty() ? SystemLookup(host) : AskServer(host, nameServer, patience);
      // Locked only once the lookup is over; holding the mutex during it would keep the waiting
      // caller from returning at its deadline.
      std::lock_guard<std::mutex> lock(lookup->mutex);
      lookup->result = std::move(result);
      lookup->finished = true;
      lookup->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return {{}, "cannot start a thread for name resolution"};
  }
  std::unique_lock<std::mutex> lock(lookup->mutex);
  // The predicate covers a thread that finished before the wait began, as well as spurious
  // wake-ups.
  if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
    return {{}, "resolving " + host + " timed out"};
  return lookup->result;
}

}  // namespace engine
