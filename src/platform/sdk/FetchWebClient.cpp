/*
 * Answers from what is already known while a HEAD request runs behind it. OpenRead turns away what
 * cannot be requested, starts a fetch when none is running for the address, and returns the answer
 * of an earlier one. Ended runs when that fetch finishes and stores its answer in the same
 * Request. The map and the fetch both point to that Request, so the destructor frees it only when
 * idle and otherwise leaves that to Ended.
 */
#include "platform/sdk/FetchWebClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/sdk/BrowserOnline.h"

namespace engine {

struct FetchWebClient::Request {
  bool inFlight = false;
  // Never cleared once set, so `last` is still returned while a newer request runs.
  bool known = false;
  bool orphaned = false;  // the client is gone; the request frees itself when it ends
  WebResponse last;
};

namespace {

// clang-format off
EM_JS(bool, CanFetch, (), { return typeof XMLHttpRequest !== 'undefined'; });
// clang-format on

bool Requestable(const std::string& address) {
  const auto scheme = address.find(':');
  if (scheme == std::string::npos) return true;  // relative to the page
  const std::string name = address.substr(0, scheme);
  return name == "http" || name == "https";
}

void Ended(emscripten_fetch_t* fetch) {
  auto* request = static_cast<FetchWebClient::Request*>(fetch->userData);
  request->inFlight = false;
  request->known = true;
  request->last = {};
  // Status 0 means no HTTP response came; an error status such as 404 still counts as answered.
  if (fetch->status != 0) {
    request->last.answered = true;
    request->last.status = fetch->status;
  } else {
    request->last.error = fetch->statusText[0] != '\0' ? fetch->statusText : "no answer";
  }
  // Closing releases the fetch, so its status and text must be copied out first.
  emscripten_fetch_close(fetch);
  if (request->orphaned) delete request;
}

}  // namespace

FetchWebClient::FetchWebClient(WebClientSettings settings) : WebClient(std::move(settings)) {}

FetchWebClient::~FetchWebClient() {
  for (auto& [address, request] : requests_) {
    if (request->inFlight)
      request->orphaned = true;
    else
      delete request;
  }
}

WebResponse FetchWebClient::OpenRead(const std::string& address) {
  if (!Requestable(address)) return {false, 0, "only http and https addresses are requested"};
  if (!BrowserReportsOnline()) return {false, 0, "the browser reports no network"};
  if (!CanFetch()) return {false, 0, "no web requests outside a browser page"};
  // A reference into the map: a new address gets a null entry, which the next line fills in place.
  Request*& request = requests_[address];
  if (!request) request = new Request();
  if (!request->inFlight) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "HEAD");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(Settings().timeout.count());
    attr.userData = request;
    attr.onsuccess = &Ended;
    attr.onerror = &Ended;
    request->inFlight = true;
    if (!emscripten_fetch(&attr, address.c_str())) {
      request->inFlight = false;
      return {false, 0, "the request could not be started"};
    }
  }
  if (request->known) return request->last;
  return {true, 0, {}};  // nothing heard yet, and the browser has a network
}

}  // namespace engine
