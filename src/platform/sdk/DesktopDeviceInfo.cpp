/*
 * Collects the machine's identity once, in the constructor, from the DMI files, uname and
 * /etc/os-release. A file that cannot be read gives an empty string, which the constructor then
 * replaces or leaves out.
 */
#include "platform/sdk/DesktopDeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>

#include "platform/core/AppInfo.h"

namespace engine {
namespace {

// Quotes count as space because os-release values may carry them: `PRETTY_NAME="Debian"` gives
// `Debian`.
std::string Trimmed(std::string text) {
  const char* space = " \t\r\n\"'";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return Trimmed(line);
}

std::string DistributionName() {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("PRETTY_NAME=", 0) == 0) return Trimmed(line.substr(12));
  return {};
}

}  // namespace

DesktopDeviceInfo::DesktopDeviceInfo() : DesktopDeviceInfo(AppInfo::Get().version) {}

DesktopDeviceInfo::DesktopDeviceInfo(std::string appVersion) : appVersion_(std::move(appVersion)) {
  utsname system{};
  uname(&system);

  std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/class/dmi/id/product_name");
  model_ = Trimmed(vendor + " " + product);
  // With neither DMI file readable the joined text is a lone space, trimmed to nothing, and the
  // architecture stands in, as in "Linux desktop (x86_64)".
  if (model_.empty()) model_ = std::string("Linux desktop (") + system.machine + ")";

  operatingSystem_ = std::string(system.sysname) + " " + system.release;
  if (std::string distribution = DistributionName(); !distribution.empty())
    operatingSystem_ += " (" + distribution + ")";
}

}  // namespace engine
