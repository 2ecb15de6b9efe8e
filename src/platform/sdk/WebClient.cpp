/*
 * Judges connectivity by one blocking OpenRead of the reference address; an HTTP error status
 * still counts as connected.
 */
#include "platform/sdk/WebClient.h"

#include "platform/core/Log.h"

namespace engine {

bool WebClient::HasInternetConnection() {
  WebResponse response = OpenRead(settings_.referenceAddress);
  if (!response.answered) Log::Write("Internet check failed: " + response.error);
  return response.answered;
}

}  // namespace engine
