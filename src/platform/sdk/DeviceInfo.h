#pragma once

#include <string>

namespace engine {

// What the device says about itself and the running application.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  virtual std::string Model() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string AppVersion() const = 0;
};

}  // namespace engine
