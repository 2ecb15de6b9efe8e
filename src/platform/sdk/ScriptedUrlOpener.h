#pragma once

#include <string>
#include <vector>

#include "platform/sdk/UrlOpener.h"

namespace engine {

// The open-URL call of tests: records the addresses that passed the check, opens nothing.
class ScriptedUrlOpener final : public UrlOpener {
 public:
  const std::vector<std::string>& Opened() const { return opened_; }
  void Clear() { opened_.clear(); }

 protected:
  bool Launch(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
