/*
 * Fills an SDK set with the desktop implementations, passing ownership of each to the set. Only
 * the web client, the analytics and the notifications take anything from the settings.
 */
#include "platform/sdk/DesktopSdk.h"

#include "platform/sdk/CurlWebClient.h"
#include "platform/sdk/DesktopDeviceInfo.h"
#include "platform/sdk/DesktopShareSheet.h"
#include "platform/sdk/DesktopUrlOpener.h"
#include "platform/sdk/DesktopVibration.h"
#include "platform/sdk/FileLocalNotifications.h"
#include "platform/sdk/JsonLinesAnalyticsSdk.h"

namespace engine {

void InstallDesktopSdk(Sdk& sdk, const DesktopSdkSettings& settings) {
  sdk.Set(std::make_unique<CurlWebClient>(settings.web));
  sdk.Set(std::make_unique<JsonLinesAnalyticsSdk>(settings.dataDirectory));
  sdk.Set(std::make_unique<DesktopVibration>());
  // Built without a spawner, so addresses go through SDL_OpenURL.
  sdk.Set(std::make_unique<DesktopUrlOpener>());
  sdk.Set(std::make_unique<DesktopShareSheet>());
  sdk.Set(std::make_unique<FileLocalNotifications>(settings.dataDirectory));
  sdk.Set(std::make_unique<DesktopDeviceInfo>());
}

}  // namespace engine
