/*
 * Binds the service components to the names they are registered under. Each class is entered
 * twice: in the component registry with its named fields and any named methods, and in Statics
 * with the reset of its static state. The reset functions are handed over as pointers, so nothing
 * is reset while this runs.
 */
#include "services/ServiceTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "services/AdManager.h"
#include "services/LocalPushNotification.h"
#include "services/Share.h"

namespace game {

void RegisterServiceTypes() {
  using engine::ComponentRegistry;
  // Only the fetch and show requests get names; the payout runs from the SDK event handler that
  // Awake installs.
  ComponentRegistry::Register<AdManager>("AdManager")
      .Field("videoID", &AdManager::videoID)
      .Method("FetchRewardedVideoAdsFunc", &AdManager::FetchRewardedVideoAdsFunc)
      .Method("ShowRewardedVideoAdsFunc", &AdManager::ShowRewardedVideoAdsFunc);
  engine::Statics::Register("AdManager", &AdManager::ResetStatics);

  // game_Links and more_Games_Links are not fields here: Share::Start picks their values from the
  // store fields that are. TweeterShareBtnFunc is listed instead of TweeterShareFunc, which needs
  // a string argument that a button does not pass.
  ComponentRegistry::Register<Share>("Share")
      .Field("playStoreLinks", &Share::playStoreLinks)
      .Field("appStoreLinks", &Share::appStoreLinks)
      .Field("more_Games_PlayStoreLinks", &Share::more_Games_PlayStoreLinks)
      .Field("more_Games_AppStoreLinks", &Share::more_Games_AppStoreLinks)
      .Field("zolvane_Youtube_Channel_Links", &Share::zolvane_Youtube_Channel_Links)
      .Field("zolvane_Website_Links", &Share::zolvane_Website_Links)
      .Field("zolvane_Privacy_Policy_Links", &Share::zolvane_Privacy_Policy_Links)
      .Field("feedback_Email_ID", &Share::feedback_Email_ID)
      .Field("facebookSharePage", &Share::facebookSharePage)
      .Field("twitterPostPage", &Share::twitterPostPage)
      .Field("game_Name", &Share::game_Name)
      .Method("HighScoreShare", &Share::HighScoreShare)
      .Method("GameShare", &Share::GameShare)
      .Method("FeedBackFucn", &Share::FeedBackFucn)
      .Method("MoreGamesFucn", &Share::MoreGamesFucn)
      .Method("WatchUsOnYoutubeBtnFucn", &Share::WatchUsOnYoutubeBtnFucn)
      .Method("ConnectUsZolvaneWebsiteBtnFucn", &Share::ConnectUsZolvaneWebsiteBtnFucn)
      .Method("PrivacyPolicyBtnFucn", &Share::PrivacyPolicyBtnFucn)
      .Method("RateThisGameFunc", &Share::RateThisGameFunc)
      .Method("FaceBookShareFunc", &Share::FaceBookShareFunc)
      .Method("TweeterShareBtnFunc", &Share::TweeterShareBtnFunc);
  engine::Statics::Register("Share", &Share::ResetStatics);

  using N = Android_IOS_Local_Push_Notification;
  // The field names are separate strings: renaming a C++ member leaves the registered name as it
  // was.
  ComponentRegistry::Register<N>("Android_IOS_Local_Push_Notification")
      .Field("gameName", &N::gameName)
      .Field("notificationMessage1", &N::notificationMessage1)
      .Field("notificationMessage2", &N::notificationMessage2)
      .Field("notificationMessage3", &N::notificationMessage3);
  engine::Statics::Register("Android_IOS_Local_Push_Notification", &N::ResetStatics);
}

}  // namespace game
