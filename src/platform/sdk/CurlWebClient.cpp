#include "platform/sdk/CurlWebClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/core/Log.h"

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

}  // namespace

CurlWebClient::CurlWebClient(WebClientSettings settings) : WebClient(std::move(settings)) {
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
  long timeoutMs = static_cast<long>(timeout.count());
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

  CURLcode result = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A status line is an answer, also when the transfer was stopped at the body.
  if (status > 0) return {true, status, {}};
  std::string error = errorText[0] ? errorText : curl_easy_strerror(result);
  return {false, 0, error};
}

}  // namespace engine
