#pragma once

#include <filesystem>

#include "platform/sdk/Sdk.h"

namespace engine {

struct DesktopSdkSettings {
  std::filesystem::path dataDirectory;  // analytics.jsonl and notifications.json go here
  WebClientSettings web;
};

// Puts the desktop back ends into `sdk`: libcurl web client, JSON-lines analytics, counted
// vibration, xdg-open for addresses, the logged share sheet, the notifications file and the
// machine's own device information. The rewarded video is left as it is.
void InstallDesktopSdk(Sdk& sdk, const DesktopSdkSettings& settings);

}  // namespace engine
