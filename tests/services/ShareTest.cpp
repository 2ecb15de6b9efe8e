/*
 * Checks the addresses and texts that sharing, rating and feedback produce. The first fixture taps
 * the settings buttons of the real scene and reads what reached the scripted URL opener and share
 * sheet. The second builds a bare Share component with made-up addresses, to cover the platform
 * choice and the social pages. Escaping is tested on its own, since the mail address depends on
 * it.
 */
#include <gtest/gtest.h>

#include "platform/sdk/ScriptedDeviceInfo.h"
#include "platform/sdk/ScriptedShareSheet.h"
#include "platform/sdk/ScriptedUrlOpener.h"
#include "platform/sdk/ScriptedWebClient.h"
#include "platform/sdk/Sdk.h"
#include "progression/MenuFixture.h"
#include "services/Share.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace {

using engine::Sdk;
using game::Share;
using game::StaticChecks;

// The settings menu of the shipped game scene, with the scripted open-URL call and share sheet.
class ShareButtonsTest : public menu_test::MenuTest {
 protected:
  // The scripted services go in before the game starts, and the settings menu is opened so that
  // the buttons under it can be tapped. Sdk::Current() owns the services; the fixture keeps plain
  // pointers to them.
  void SetUp() override {
    MenuTest::SetUp();
    urls = &Sdk::Current().Use(std::make_unique<engine::ScriptedUrlOpener>());
    sheet = &Sdk::Current().Use(std::make_unique<engine::ScriptedShareSheet>());
    web = &Sdk::Current().Use(std::make_unique<engine::ScriptedWebClient>());
    StartGame();
    Tap(std::string(kMenu) + "/Settings Open");
    share = Share::_instance();
    ASSERT_NE(share, nullptr);
  }
  std::string Button(const char* name) { return std::string(kMenu) + "/Setting Menu/" + name; }

  engine::ScriptedUrlOpener* urls = nullptr;
  engine::ScriptedShareSheet* sheet = nullptr;
  engine::ScriptedWebClient* web = nullptr;
  Share* share = nullptr;
};

TEST_F(ShareButtonsTest, EachLinkButtonOpensItsAddressFromTheScene) {
  // The expected addresses are read from the component the scene filled in, so this checks which
  // button is wired to which field and does not repeat the addresses.
  const std::pair<const char*, std::string> cases[] = {
      {"Rate", share->playStoreLinks},  // a desktop build opens the Android store's web page
      {"More Games", share->more_Games_PlayStoreLinks},
      {"Video Channel", share->zolvane_Youtube_Channel_Links},
      {"Website", share->zolvane_Website_Links},
      {"Privacy Policy", share->zolvane_Privacy_Policy_Links},
  };
  for (const auto& [button, address] : cases) {
    SCOPED_TRACE(button);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // address has this prefix.
    EXPECT_EQ(address.rfind("https://", 0), 0u) << "the scene sets every address";
    // Emptying the record lets the size check below count this tap alone.
    urls->Clear();
    Tap(Button(button));
    ASSERT_EQ(urls->Opened().size(), 1u);
    EXPECT_EQ(urls->Opened()[0], address);
  }
}

TEST_F(ShareButtonsTest, FeedbackComposesAMailWithTheEscapedSubjectAndDeviceLines) {
  // The device details are set after the scene has started and still appear in the mail, so the
  // mail has to be composed at the tap.
  auto& device = Sdk::Current().Use(std::make_unique<engine::ScriptedDeviceInfo>());
  device.model = "Pixel 8";
  device.operatingSystem = "Android 14";
  device.appVersion = "1.0";
  Tap(Button("Feedback"));
  ASSERT_EQ(urls->Opened().size(), 1u);
  EXPECT_EQ(urls->Opened()[0],
            "mailto:" + share->feedback_Email_ID +
                "?subject=Feedback%20%22BRINDLOW%22%20V1.0"
                "&body=Please%20Enter%20your%20message%20here%0A%0A%0A%0A________%0A%0A"
                "Please%20Do%20Not%20Modify%20This%0A%0AModel%3A%20Pixel%208%0A%0A"
                "OS%3A%20Android%2014%0A%0A________");
}

TEST_F(ShareButtonsTest, ShareShowsTheSheetWithBothStoresEvenOffline) {
  // Sharing goes to the sheet and opens no address, so it works without the connection that the
  // link buttons require.
  web->SetOnline(false);
  Tap(Button("Share"));
  ASSERT_EQ(sheet->Shown().size(), 1u);
  EXPECT_EQ(sheet->Shown()[0].subject, "\"BRINDLOW\"");
  EXPECT_EQ(sheet->Shown()[0].text,
            "Hey, check it out an Awesome game \"BRINDLOW\", Bet you'll like it, Get it Here.\n"
            " \nAndroid : " +
                share->playStoreLinks + "\n \nIOS : " + share->appStoreLinks);
}

TEST_F(ShareButtonsTest, WithoutAConnectionNoAddressOpens) {
  web->SetOnline(false);
  for (const char* button : {"Rate", "Feedback", "More Games", "Website", "Privacy Policy"}) {
    SCOPED_TRACE(button);
    // Closes the message left by the previous button, so each tap begins from the same menu.
    Find("/Canvas/Pop Up Message")->SetActive(false);
    Tap(Button(button));
    EXPECT_TRUE(urls->Opened().empty());
    EXPECT_EQ(TextOf("/Canvas/Pop Up Message/Card/Text"), "Please Check The Internet Connection");
  }
}

// The component on its own, for what no button of the scene reaches.
class ShareTest : public ::testing::Test {
 protected:
  // The addresses must be set before the step, because the component picks its platform's links
  // when it starts in that frame. The platform flags in StaticChecks are read then too, so a test
  // sets them before calling this.
  Share* Started() {
    auto* s = world.Create("Share")->AddComponent<Share>();
    s->playStoreLinks = "https://play.example/brindlow";
    s->appStoreLinks = "https://apps.example/brindlow";
    s->more_Games_PlayStoreLinks = "https://play.example/dev";
    s->more_Games_AppStoreLinks = "https://apps.example/dev";
    s->facebookSharePage = "https://facebook.example/sharer.php";
    s->twitterPostPage = "https://twitter.example/intent/tweet";
    world.Step();
    return s;
  }
  testing_support::TestWorld world;
};

// Android and a desktop build take the Play address, iOS takes the App Store one, and the editor
// leaves the placeholder text. In the editor either store's "more games" address is accepted.
TEST_F(ShareTest, PlatformChoiceAtStart) {
  struct Case {
    bool android, ios, editor;
    const char* game;
  } cases[] = {{true, false, false, "https://play.example/brindlow"},
               {false, true, false, "https://apps.example/brindlow"},
               {false, false, false, "https://play.example/brindlow"},
               {false, false, true, "Game_Links"}};
  for (const Case& c : cases) {
    StaticChecks::runningOnAndroid = c.android;
    StaticChecks::runningOnIOS = c.ios;
    StaticChecks::runningInEditor = c.editor;
    const Share* s = Started();
    EXPECT_EQ(s->game_Links, c.game);
    if (c.editor) {
      EXPECT_TRUE(s->more_Games_Links == s->more_Games_PlayStoreLinks ||
                  s->more_Games_Links == s->more_Games_AppStoreLinks);
    }
  }
}

TEST_F(ShareTest, SocialPagesCarryTheEncodedLinkAndPost) {
  StaticChecks::runningInEditor = false;
  Share* s = Started();
  EXPECT_EQ(s->FaceBookShareAddress(),
            "https://facebook.example/sharer.php?u=https%3A%2F%2Fplay.example%2Fbrindlow");
  // The description is static and is set after the start, so the post must read it when the
  // address is built.
  Share::descriptionParam = "Top score 12";
  EXPECT_EQ(s->TweeterShareAddress(),
            "https://twitter.example/intent/tweet?text=Check+out+%22BRINDLOW%22%2C+a+Lumvaro+"
            "game%21%0ATop+score+12%0AGet+the+Game%3A%0Ahttps%3A%2F%2Fplay.example%2Fbrindlow");
}

// A typed plus must become %2B, or it could be read back as a space: "a+b c" gives "a%2Bb%20c".
// Escaping & and = keeps the text from adding fields to the query it is placed in.
TEST(ShareEscapeTest, SpacesBecomePercentTwentyAndLiteralPlusStaysEncoded) {
  EXPECT_EQ(Share::MyEscapeURL("Feedback \"BRINDLOW\" V1.0"), "Feedback%20%22BRINDLOW%22%20V1.0");
  EXPECT_EQ(Share::MyEscapeURL("a+b c"), "a%2Bb%20c");
  EXPECT_EQ(Share::MyEscapeURL("x&body=y?z"), "x%26body%3Dy%3Fz");
}

}  // namespace
