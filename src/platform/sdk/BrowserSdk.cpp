/*
 * Fills `sdk` with newly made back ends and hands over their ownership, mixing browser ones with
 * file-based and desktop ones that work from the same settings.
 */
#include "platform/sdk/BrowserSdk.h"

#include "platform/sdk/BrowserShareSheet.h"
#include "platform/sdk/BrowserUrlOpener.h"
#include "platform/sdk/BrowserVibration.h"
#include "platform/sdk/DesktopDeviceInfo.h"
#include "platform/sdk/FetchWebClient.h"
#include "platform/sdk/FileLocalNotifications.h"
#include "platform/sdk/JsonLinesAnalyticsSdk.h"

namespace engine {

void InstallBrowserSdk(Sdk& sdk, const DesktopSdkSettings& settings) {
  // A copy, so that the caller's settings keep their own reference address.
  WebClientSettings web = settings.web;
  // The service worker never answers this address from its cache.
  web.referenceAddress = "online-check";
  // Takes the adjusted copy; the back ends below read only the data directory from `settings`.
  sdk.Set(std::make_unique<FetchWebClient>(web));
  sdk.Set(std::make_unique<JsonLinesAnalyticsSdk>(settings.dataDirectory));
  sdk.Set(std::make_unique<BrowserVibration>());
  sdk.Set(std::make_unique<BrowserUrlOpener>());
  sdk.Set(std::make_unique<BrowserShareSheet>());
  sdk.Set(std::make_unique<FileLocalNotifications>(settings.dataDirectory));
  sdk.Set(std::make_unique<DesktopDeviceInfo>());
}

}  // namespace engine
