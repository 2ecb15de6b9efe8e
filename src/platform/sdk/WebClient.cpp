/*
 * Both forms of the internet check ask the derived client's OpenRead for the reference address;
 * only the blocking one logs a failure.
 */
#include "platform/sdk/WebClient.h"

#include "platform/core/Log.h"

namespace engine {

bool WebClient::HasInternetConnection() {
  WebResponse response = OpenRead(settings_.referenceAddress);
  if (!response.answered) Log::Write("Internet check failed: " + response.error);
  return response.answered;
}

void WebClient::CheckConnectionAsync(std::function<void(WebResponse)> done) {
  done(OpenRead(settings_.referenceAddress));
}

}  // namespace engine
