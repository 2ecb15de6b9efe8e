#pragma once

#include "platform/sdk/DeviceInfo.h"

namespace engine {

// The desktop's answers: the machine's product name, the kernel and distribution, and the
// version the app was built as (unless one is given).
class DesktopDeviceInfo final : public DeviceInfo {
 public:
  DesktopDeviceInfo();
  explicit DesktopDeviceInfo(std::string appVersion);

  std::string Model() const override { return model_; }
  std::string OperatingSystem() const override { return operatingSystem_; }
  std::string AppVersion() const override { return appVersion_; }

 private:
  std::string model_;
  std::string operatingSystem_;
  std::string appVersion_;
};

}  // namespace engine
