/*
 * Records each request before answering it, repeats included; an address's own answer, even a
 * negative one, outranks the online flag.
 */
#include "platform/sdk/ScriptedWebClient.h"

namespace engine {

WebResponse ScriptedWebClient::OpenRead(const std::string& address) {
  requests_.push_back(address);
  auto found = answers_.find(address);
  bool answered = found != answers_.end() ? found->second : online_;
  if (answered) return {true, 200, {}, {}};
  return {false, 0, "scripted: no answer from " + address, {}};
}

}  // namespace engine
