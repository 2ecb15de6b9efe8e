/*
 * Keeps the process-wide AppInfo in a function-local static, so Get before Set returns a
 * default-constructed one.
 */
#include "platform/core/AppInfo.h"

#include <utility>

namespace engine {
namespace {

AppInfo& Slot() {
  static AppInfo info;
  return info;
}

}  // namespace

void AppInfo::Set(AppInfo info) {
  Slot() = std::move(info);
}

const AppInfo& AppInfo::Get() {
  return Slot();
}

}  // namespace engine
