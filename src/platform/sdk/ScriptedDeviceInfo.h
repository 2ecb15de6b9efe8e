#pragma once

#include "platform/sdk/DeviceInfo.h"

namespace engine {

// Fixed answers for tests, so texts built from them are the same on every machine.
class ScriptedDeviceInfo final : public DeviceInfo {
 public:
  std::string model = "Test Device";
  std::string operatingSystem = "Test OS 1.0";
  std::string appVersion = "1.0";

  std::string Model() const override { return model; }
  std::string OperatingSystem() const override { return operatingSystem; }
  std::string AppVersion() const override { return appVersion; }
};

}  // namespace engine
