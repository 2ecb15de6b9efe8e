#include "platform/sdk/CurlWebClient.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdk/BoundedResolver.h"

namespace engine {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only the stream is opened: the first piece of the body ends the transfer.
size_t StopAtBody(char*, size_t, size_t, void*) {
  return 0;
}

// The host and port of an http or https address; nothing when libcurl cannot parse it (the
// request then fails with libcurl's own reason).
std::optional<std::pair<std::string, std::string>> HostAndPort(const std::string& address) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  char* host = nullptr;
  char* port = nullptr;
  std::optional<std::pair<std::string, std::string>> parts;
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(url.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    parts.emplace(host, port);
  curl_free(host);
  curl_free(port);
  return parts;
}

bool IsNumericHost(const std::string& host) {
  unsigned char address[sizeof(in6_addr)];
  if (inet_pton(AF_INET, host.c_str(), address) == 1) return true;
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), address) == 1;
}

}  // namespace

CurlWebClient::CurlWebClient(WebClientSettings settings, std::string nameServer)
    : WebClient(std::move(settings)), nameServer_(std::move(nameServer)) {
  InitCurlOnce();
}

WebResponse CurlWebClient::OpenRead(const std::string& address) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return {false, 0, "libcurl could not start a request"};

  // libcurl reads a time-out of 0 as "wait for ever", so a bad setting must never reach it.
  auto timeout = Settings().timeout;
  if (timeout.count() <= 0) {
    Log::Write("Web client: time-out setting of " + std::to_string(timeout.count()) +
               " ms is not positive; using the default");
    timeout = WebClientSettings{}.timeout;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;

  // libcurl's own time-out does not cover its resolver thread, so the name is looked up first
  // under the same deadline and handed to libcurl, which then never resolves by itself.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> resolve(nullptr,
                                                                      &curl_slist_free_all);
  if (auto target = HostAndPort(address); target && !IsNumericHost(target->first)) {
    const Resolved resolved = ResolveBefore(target->first, nameServer_, deadline);
    if (resolved.addresses.empty()) return {false, 0, resolved.error};
    std::string entry = target->first + ":" + target->second + ":";
    for (size_t i = 0; i < resolved.addresses.size(); ++i)
      entry += (i ? "," : "") + resolved.addresses[i];
    resolve.reset(curl_slist_append(nullptr, entry.c_str()));
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  const long timeoutMs = std::max<long>(1, static_cast<long>(left.count()));
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Brindlow");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &StopAtBody);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  if (resolve) curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());

  CURLcode result = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A status line is an answer, also when the transfer was stopped at the body.
  if (status > 0) return {true, status, {}};
  std::string error = errorText[0] ? errorText : curl_easy_strerror(result);
  return {false, 0, error};
}

}  // namespace engine
