#pragma once

#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/Sdk.h"

namespace engine {

// Puts the browser build's back ends into `sdk`: the fetch web client, JSON-lines analytics and
// the notifications file in the (IndexedDB-backed) data directory, navigator.vibrate, new tabs
// for addresses, the Web Share API or the copy sheet, and the device information. The settings
// are the desktop's; the internet check asks the page's own server, since other origins answer
// a page only with CORS.
void InstallBrowserSdk(Sdk& sdk, const DesktopSdkSettings& settings);

}  // namespace engine
