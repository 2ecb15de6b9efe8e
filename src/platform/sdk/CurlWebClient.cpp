#include "platform/sdk/CurlWebClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdk/BoundedResolver.h"

namespace engine {
namespace {

// libcurl and everything it pulls in (TLS, Kerberos, LDAP, SSH, ...) is loaded when the first
// request is made, not at start: most runs never make one. Only the declarations of curl.h are
// used here, for the types; every call goes through this table.
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_free) free;
};

// Loads `library` once and initialises it; null, with the reason in `error` (the same on every
// call), when it is not installed or lacks a function. `firstFailure` is set on the call that
// found the failure, so it is logged once. Any thread.
const CurlApi* LoadCurl(const std::string& library, std::string& error, bool& firstFailure) {
  struct Loaded {
    std::optional<CurlApi> api;
    std::string error;
  };
  // Never destroyed: a check still running on its thread at exit keeps using them.
  static auto* mutex = new std::mutex;
  static auto* loadedLibraries = new std::map<std::string, Loaded>;
  std::map<std::string, Loaded>& loaded = *loadedLibraries;
  const std::lock_guard lock(*mutex);
  firstFailure = false;
  if (auto it = loaded.find(library); it != loaded.end()) {
    error = it->second.error;
    return it->second.api ? &*it->second.api : nullptr;
  }
  Loaded& entry = loaded[library];
  // Kept open for the rest of the run, like a linked library.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  CurlApi api{};
  bool complete = handle != nullptr;
  auto bind = [&](auto& slot, const char* name) {
    void* symbol = complete ? dlsym(handle, name) : nullptr;
    if (!symbol && complete) {
      complete = false;
      entry.error = "libcurl (" + library + ") has no " + name;
    }
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
  if (!handle) {
    const char* reason = dlerror();
    entry.error = "libcurl is not installed (" + (reason ? std::string(reason) : library) + ")";
  }
  bind(api.global_init, "curl_global_init");
  bind(api.easy_init, "curl_easy_init");
  bind(api.easy_cleanup, "curl_easy_cleanup");
  bind(api.easy_setopt, "curl_easy_setopt");
  bind(api.easy_perform, "curl_easy_perform");
  bind(api.easy_getinfo, "curl_easy_getinfo");
  bind(api.easy_strerror, "curl_easy_strerror");
  bind(api.slist_append, "curl_slist_append");
  bind(api.slist_free_all, "curl_slist_free_all");
  bind(api.url, "curl_url");
  bind(api.url_cleanup, "curl_url_cleanup");
  bind(api.url_set, "curl_url_set");
  bind(api.url_get, "curl_url_get");
  bind(api.free, "curl_free");
  if (complete && api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    complete = false;
    entry.error = "libcurl (" + library + ") could not be initialised";
  }
  if (!complete) {
    firstFailure = true;
    error = entry.error;
    return nullptr;
  }
  entry.api = api;
  return &*entry.api;
}

// Only the stream is opened: the first piece of the body ends the transfer.
size_t StopAtBody(char*, size_t, size_t, void*) {
  return 0;
}

// The host and port of an http or https address; nothing when libcurl cannot parse it (the
// request then fails with libcurl's own reason).
std::optional<std::pair<std::string, std::string>> HostAndPort(const CurlApi& curl,
                                                               const std::string& address) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl.url(), curl.url_cleanup);
  if (!url || curl.url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  char* host = nullptr;
  char* port = nullptr;
  std::optional<std::pair<std::string, std::string>> parts;
  if (curl.url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl.url_get(url.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    parts.emplace(host, port);
  curl.free(host);
  curl.free(port);
  return parts;
}

bool IsNumericHost(const std::string& host) {
  unsigned char address[sizeof(in6_addr)];
  if (inet_pton(AF_INET, host.c_str(), address) == 1) return true;
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), address) == 1;
}

// Sets one option; a libcurl that refuses it (too old to know it, or out of memory) fails the
// request rather than running it without the option.
template <typename Value>
bool SetOption(const CurlApi& api, CURL* handle, CURLoption option, const char* name, Value value,
               std::string& error) {
  const CURLcode result = api.easy_setopt(handle, option, value);
  if (result == CURLE_OK) return true;
  error = std::string("libcurl refused ") + name + " (" + api.easy_strerror(result) + ")";
  return false;
}

// One request, on any thread: nothing here logs, the lines for the log go to `notes`.
WebResponse Request(const WebClientSettings& settings, const std::string& library,
                    const std::string& address) {
  WebResponse failed;
  std::string loadError;
  bool firstFailure = false;
  const CurlApi* api = LoadCurl(library, loadError, firstFailure);
  if (!api) {
    if (firstFailure) failed.notes.push_back("Web client: " + loadError + "; web requests fail");
    failed.error = loadError;
    return failed;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(api->easy_init(), api->easy_cleanup);
  if (!curl) {
    failed.error = "libcurl could not start a request";
    return failed;
  }

  // libcurl reads a time-out of 0 as "wait for ever", so a bad setting must never reach it.
  auto timeout = settings.timeout;
  if (timeout.count() <= 0) {
    failed.notes.push_back("Web client: time-out setting of " + std::to_string(timeout.count()) +
                           " ms is not positive; using the default");
    timeout = WebClientSettings{}.timeout;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;

  // libcurl's own time-out does not cover its resolver thread, so the name is looked up first
  // under the same deadline and handed to libcurl, which then never resolves by itself.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> resolve(nullptr, api->slist_free_all);
  if (auto target = HostAndPort(*api, address); target && !IsNumericHost(target->first)) {
    const Resolved resolved = ResolveBefore(target->first, deadline);
    if (resolved.addresses.empty()) {
      failed.error = resolved.error;
      return failed;
    }
    std::string entry = target->first + ":" + target->second + ":";
    for (size_t i = 0; i < resolved.addresses.size(); ++i)
      entry += (i ? "," : "") + resolved.addresses[i];
    resolve.reset(api->slist_append(nullptr, entry.c_str()));
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  const long timeoutMs = std::max<long>(1, static_cast<long>(left.count()));
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  std::string& error = failed.error;
  const bool configured =
      SetOption(*api, handle, CURLOPT_URL, "the address", address.c_str(), error) &&
      SetOption(*api, handle, CURLOPT_PROTOCOLS_STR, "the protocol list", "http,https", error) &&
      SetOption(*api, handle, CURLOPT_NOPROXY, "the proxy exceptions", "localhost,127.0.0.1,::1",
                error) &&
      SetOption(*api, handle, CURLOPT_NOSIGNAL, "no signals", 1L, error) &&
      SetOption(*api, handle, CURLOPT_TIMEOUT_MS, "the time-out", timeoutMs, error) &&
      SetOption(*api, handle, CURLOPT_CONNECTTIMEOUT_MS, "the connection time-out", timeoutMs,
                error) &&
      SetOption(*api, handle, CURLOPT_USERAGENT, "the user agent", "Brindlow", error) &&
      SetOption(*api, handle, CURLOPT_WRITEFUNCTION, "the body callback", &StopAtBody, error) &&
      SetOption(*api, handle, CURLOPT_ERRORBUFFER, "the error buffer", errorText, error) &&
      (!resolve ||
       SetOption(*api, handle, CURLOPT_RESOLVE, "the resolved address", resolve.get(), error));
  if (!configured) return failed;

  CURLcode result = api->easy_perform(handle);
  long status = 0;
  if (api->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
  // A status line is an answer, also when the transfer was stopped at the body.
  if (status > 0) return {true, status, {}, std::move(failed.notes)};
  failed.error = errorText[0] ? errorText : api->easy_strerror(result);
  return failed;
}

}  // namespace

CurlWebClient::CurlWebClient(WebClientSettings settings, std::string library)
    : WebClient(std::move(settings)), library_(std::move(library)) {}

WebResponse CurlWebClient::OpenRead(const std::string& address) {
  WebResponse response = Request(Settings(), library_, address);
  for (const std::string& note : response.notes) Log::Write(note);
  response.notes.clear();
  return response;
}

namespace {

// The asynchronous checks under way; never destroyed, as a check may outlive the statics.
struct ChecksUnderWay {
  std::mutex mutex;
  std::condition_variable done;
  int count = 0;
};
ChecksUnderWay& Checks() {
  static auto* checks = new ChecksUnderWay;
  return *checks;
}

}  // namespace

void CurlWebClient::WaitForChecks(std::chrono::milliseconds patience) {
  ChecksUnderWay& checks = Checks();
  std::unique_lock lock(checks.mutex);
  checks.done.wait_for(lock, patience, [&checks] { return checks.count == 0; });
}

void CurlWebClient::CheckConnectionAsync(std::function<void(WebResponse)> done) {
  auto answer = std::make_shared<std::function<void(WebResponse)>>(std::move(done));
  ChecksUnderWay& checks = Checks();
  {
    const std::lock_guard lock(checks.mutex);
    ++checks.count;
  }
  try {
    std::thread([settings = Settings(), library = library_, answer, &checks] {
      (*answer)(Request(settings, library, settings.referenceAddress));
      const std::lock_guard lock(checks.mutex);
      --checks.count;
      checks.done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    {
      const std::lock_guard lock(checks.mutex);
      --checks.count;
    }
    WebResponse response;
    response.error = "cannot start a thread for the internet check";
    (*answer)(std::move(response));
  }
}

}  // namespace engine
