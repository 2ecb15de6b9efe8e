#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/WebClient.h"

namespace engine {

// The web client of tests: every address answers as the test says, nothing leaves the process.
class ScriptedWebClient final : public WebClient {
 public:
  using WebClient::WebClient;

  // The answer for addresses without an answer of their own; online by default.
  void SetOnline(bool online) { online_ = online; }
  void SetAnswer(const std::string& address, bool answered) { answers_[address] = answered; }

  WebResponse OpenRead(const std::string& address) override;

  const std::vector<std::string>& Requests() const { return requests_; }

 private:
  bool online_ = true;
  std::map<std::string, bool> answers_;
  std::vector<std::string> requests_;
};

}  // namespace engine
