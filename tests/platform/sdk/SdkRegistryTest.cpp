/*
 * Tests the Sdk set, which holds one implementation per platform service, and two of the desktop
 * implementations. A fresh set holds scripted twins; Use and Set swap in others, a null puts the
 * twin back, and InstallDesktopSdk replaces everything except the rewarded video. Is checks the
 * concrete type behind each interface. Sdk::Current is shared state, so the test that changes it
 * resets it at the end.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "platform/core/Log.h"
#include "platform/sdk/CurlWebClient.h"
#include "platform/sdk/DesktopDeviceInfo.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/DesktopShareSheet.h"
#include "platform/sdk/DesktopUrlOpener.h"
#include "platform/sdk/DesktopVibration.h"
#include "platform/sdk/FileLocalNotifications.h"
#include "platform/sdk/JsonLinesAnalyticsSdk.h"
#include "platform/sdk/ScriptedAnalyticsSdk.h"
#include "platform/sdk/ScriptedDeviceInfo.h"
#include "platform/sdk/ScriptedLocalNotifications.h"
#include "platform/sdk/ScriptedRewardedVideoSdk.h"
#include "platform/sdk/ScriptedShareSheet.h"
#include "platform/sdk/ScriptedUrlOpener.h"
#include "platform/sdk/ScriptedVibration.h"
#include "platform/sdk/ScriptedWebClient.h"

namespace engine {
namespace {

// Expected is written out by the caller and Service is deduced. Casting the address rather than
// the reference gives null on a mismatch, where a reference cast would throw.
template <class Expected, class Service>
bool Is(Service& service) {
  return dynamic_cast<Expected*>(&service) != nullptr;
}

TEST(SdkTest, FreshSetHoldsTheScriptedTwins) {
  Sdk sdk;
  EXPECT_TRUE(Is<ScriptedWebClient>(sdk.Web()));
  EXPECT_TRUE(Is<ScriptedAnalyticsSdk>(sdk.Analytics()));
  EXPECT_TRUE(Is<ScriptedVibration>(sdk.Vibrator()));
  EXPECT_TRUE(Is<ScriptedUrlOpener>(sdk.Urls()));
  EXPECT_TRUE(Is<ScriptedShareSheet>(sdk.Share()));
  EXPECT_TRUE(Is<ScriptedLocalNotifications>(sdk.Notifications()));
  EXPECT_TRUE(Is<ScriptedDeviceInfo>(sdk.Device()));
  EXPECT_TRUE(Is<ScriptedRewardedVideoSdk>(sdk.RewardedVideo()));
  EXPECT_TRUE(sdk.Web().HasInternetConnection());
}

TEST(SdkTest, UseInstallsAndNullPutsTheTwinBack) {
  Sdk& sdk = Sdk::Current();
  // Use hands ownership to the set and returns a reference of the concrete type, so the test can
  // script the object while it is installed. The reference must not be used after the service is
  // replaced.
  auto& web = sdk.Use(std::make_unique<ScriptedWebClient>());
  web.SetOnline(false);
  EXPECT_FALSE(sdk.Web().HasInternetConnection());
  // The connection check above is itself recorded as a request, which accounts for the one.
  EXPECT_EQ(web.Requests().size(), 1u);

  // The null pointer carries the type WebClient, and that type tells Set which service to put
  // back.
  sdk.Set(std::unique_ptr<WebClient>());
  EXPECT_TRUE(Is<ScriptedWebClient>(sdk.Web()));
  EXPECT_TRUE(sdk.Web().HasInternetConnection());

  auto& opener = sdk.Use(std::make_unique<ScriptedUrlOpener>());
  sdk.Urls().OpenUrl("https://example.com");
  // Only the web address may end up in the list: a file address is refused and not recorded.
  sdk.Urls().OpenUrl("file:///etc/passwd");
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://example.com"}));

  Sdk::ResetCurrent();
  // The opener reference above is no longer used after the reset. The cast relies on the reset
  // having put a scripted twin in place.
  EXPECT_TRUE(static_cast<ScriptedUrlOpener&>(Sdk::Current().Urls()).Opened().empty());
}

TEST(SdkTest, DesktopInstallLeavesTheRewardedVideoAlone) {
  Sdk sdk;
  auto& video = sdk.Use(std::make_unique<ScriptedRewardedVideoSdk>());
  // The data directory does not exist, so installing must work without it; the reference address
  // stays on the local machine.
  InstallDesktopSdk(
      sdk, {"/nonexistent-brindlow-data", {"http://127.0.0.1:9/", std::chrono::milliseconds(100)}});
  EXPECT_TRUE(Is<CurlWebClient>(sdk.Web()));
  EXPECT_EQ(sdk.Web().Settings().referenceAddress, "http://127.0.0.1:9/");
  EXPECT_TRUE(Is<JsonLinesAnalyticsSdk>(sdk.Analytics()));
  EXPECT_TRUE(Is<DesktopVibration>(sdk.Vibrator()));
  EXPECT_TRUE(Is<DesktopUrlOpener>(sdk.Urls()));
  EXPECT_TRUE(Is<DesktopShareSheet>(sdk.Share()));
  EXPECT_TRUE(Is<FileLocalNotifications>(sdk.Notifications()));
  EXPECT_TRUE(Is<DesktopDeviceInfo>(sdk.Device()));
  // Comparing addresses proves that the very same object is still installed, not merely another
  // one of its type.
  EXPECT_EQ(&sdk.RewardedVideo(), &video);
}

TEST(DesktopStandInTest, ShareSheetWritesOneLogLine) {
  Log::Clear();
  DesktopShareSheet().Show({"\"BRINDLOW\"", "Get it Here.\n \nAndroid : x", "/tmp/shot.png"});
  ASSERT_EQ(Log::Lines().size(), 1u);
  // In the raw string a backslash followed by n is two characters, so the expected line holds the
  // escaped form and the real line breaks of the input must be gone.
  EXPECT_EQ(
      Log::Lines()[0],
      R"(Share sheet: subject "\"BRINDLOW\"", text "Get it Here.\n \nAndroid : x", image "/tmp/shot.png")");
}

TEST(DesktopStandInTest, DeviceInfoGivesSingleLineTexts) {
  DesktopDeviceInfo device;
  for (const std::string& text : {device.Model(), device.OperatingSystem()}) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(device.OperatingSystem().rfind("Linux ", 0), 0u) << device.OperatingSystem();
  EXPECT_EQ(device.AppVersion(), buildinfo::kVersion);
  // A version given to the constructor takes the place of the one from the build.
  EXPECT_EQ(DesktopDeviceInfo("2.0").AppVersion(), "2.0");
}

}  // namespace
}  // namespace engine
