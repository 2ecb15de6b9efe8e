/*
 * Builds the texts and addresses behind the menu's outward buttons and hands them to the SDK's
 * share sheet or URL opener. Start picks the links for the running platform from the flags in
 * StaticChecks, so those flags must be set before it runs, and the rating, more-games and social
 * buttons rely on its choice. The page buttons share ClickAndOpen, while the feedback and social
 * buttons check the connection themselves and play no click.
 */
#include "services/Share.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/UrlEscape.h"
#include "services/OnlineChecks.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {
namespace {

void Open(const std::string& address) {
  engine::Sdk::Current().Urls().OpenUrl(address);
}

}  // namespace

void Share::Awake() {
  mainInstance.Set(this);
}

void Share::Start() {
  if (StaticChecks::runningOnIOS) {
    game_Links = appStoreLinks;
    more_Games_Links = more_Games_AppStoreLinks;
  } else if (StaticChecks::runningOnAndroid || !StaticChecks::runningInEditor) {
    // A desktop build opens the Android store pages: they are web pages its browser shows.
    game_Links = playStoreLinks;
    more_Games_Links = more_Games_PlayStoreLinks;
  } else {
    // In the editor `game_Links` keeps the value it already had; only the more-games page is drawn
    // from the two stores.
    more_Games_Links =
        engine::Random::Range(0, 2) == 1 ? more_Games_PlayStoreLinks : more_Games_AppStoreLinks;
  }
}

bool Share::HasConnection() {
  return HasInternetConnection();
}

// The encoder first writes spaces as "+", then each "+" is widened: "a b+c" becomes "a+b%2Bc" and
// then "a%20b%2Bc".
std::string Share::MyEscapeURL(const std::string& text) {
  std::string escaped = engine::EscapeUrl(text, engine::SpaceEscape::Plus);
  // A literal "+" of the text is already "%2B" here: only the encoder's spaces change.
  std::string out;
  // A starting size only: each space adds two characters, so the string may still grow.
  out.reserve(escaped.size());
  for (char c : escaped) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

// Names both stores whatever the platform, so the text suits a receiver on either system and does
// not depend on the choice made in Start.
std::string Share::GameShareText() const {
  return "Hey, check it out an Awesome game " + game_Name +
         ", Bet you'll like it, Get it Here.\n \nAndroid : " + playStoreLinks +
         "\n \nIOS : " + appStoreLinks;
}

// Subject and body are escaped separately, before they are joined, so an "&" or a line break in
// the device details cannot end a field early. The "?", "&" and "=" added here must stay
// unescaped.
std::string Share::FeedbackAddress() const {
  engine::DeviceInfo& device = engine::Sdk::Current().Device();
  const std::string subject = MyEscapeURL("Feedback " + game_Name + " V" + device.AppVersion());
  const std::string body = MyEscapeURL(
      "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " +
      device.Model() + "\n\nOS: " + device.OperatingSystem() + "\n\n________");
  return "mailto:" + feedback_Email_ID + "?subject=" + subject + "&body=" + body;
}

// The link is escaped whole, so a query of its own stays inside the "u" parameter.
std::string Share::FaceBookShareAddress() const {
  return facebookSharePage + "?u=" + engine::EscapeUrl(game_Links);
}

// An empty `descriptionParam` leaves a blank line in the post.
std::string Share::TweeterShareAddress() const {
  const std::string post = "Check out " + game_Name + ", a Lumvaro game!" + "\n" +
                           descriptionParam + "\nGet the Game:\n" + game_Links;
  return twitterPostPage + "?text=" + engine::EscapeUrl(post);
}

void Share::HighScoreShare() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
}

void Share::GameShare() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  engine::ShareRequest request;
  request.subject = game_Name;
  request.text = GameShareText();
  engine::Sdk::Current().Share().Show(request);
}

void Share::FeedBackFucn() {
  if (!HasConnection()) return;
  Open(FeedbackAddress());
}

// The click comes before the connection check, so an offline press is still heard.
void Share::ClickAndOpen(const std::string& address) {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (!HasConnection()) return;
  Open(address);
}

void Share::MoreGamesFucn() {
  ClickAndOpen(more_Games_Links);
}

void Share::WatchUsOnYoutubeBtnFucn() {
  ClickAndOpen(zolvane_Youtube_Channel_Links);
}

void Share::ConnectUsZolvaneWebsiteBtnFucn() {
  ClickAndOpen(zolvane_Website_Links);
}

void Share::PrivacyPolicyBtnFucn() {
  ClickAndOpen(zolvane_Privacy_Policy_Links);
}

void Share::RateThisGameFunc() {
  ClickAndOpen(game_Links);
}

void Share::FaceBookShareFunc() {
  if (!HasConnection()) return;
  Open(FaceBookShareAddress());
}

void Share::TweeterShareFunc(const std::string& /*linkParameter*/) {
  if (!HasConnection()) return;
  Open(TweeterShareAddress());
}

void Share::ResetStatics() {
  mainInstance.Reset();
  descriptionParam.clear();
}

}  // namespace game
