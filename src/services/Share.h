#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace game {

// The menu buttons that point outside the game: the share sheet, the feedback mail, the store
// page to rate the game, the maker's pages and two social posts. Every address is a setting of
// the scene; every outbound action except the share sheet first checks the connection.
class Share : public engine::Behaviour {
  ENGINE_COMPONENT(Share)

  static inline engine::SingleInstance<Share> mainInstance;
  static Share* _instance() { return mainInstance.Get(); }

  std::string playStoreLinks;
  std::string appStoreLinks;
  std::string more_Games_PlayStoreLinks;
  std::string more_Games_AppStoreLinks;
  std::string zolvane_Youtube_Channel_Links;
  std::string zolvane_Website_Links;
  std::string zolvane_Privacy_Policy_Links;
  std::string feedback_Email_ID;
  // The social pages the two posts open, each without its query.
  std::string facebookSharePage;
  std::string twitterPostPage;
  std::string game_Name = "\"BRINDLOW\"";
  // The store and developer pages of the running platform, chosen at start.
  std::string game_Links = "Game_Links";
  std::string more_Games_Links = "more_Games_Links";
  // An extra line for the social post.
  static inline std::string descriptionParam;

  void Awake() override;
  void Start() override;

  void HighScoreShare();
  void GameShare();
  void FeedBackFucn();
  void MoreGamesFucn();
  void WatchUsOnYoutubeBtnFucn();
  void ConnectUsZolvaneWebsiteBtnFucn();
  void PrivacyPolicyBtnFucn();
  void RateThisGameFunc();
  void FaceBookShareFunc();
  void TweeterShareFunc(const std::string& linkParameter);
  // The post button's way in (buttons pass no text).
  void TweeterShareBtnFunc() { TweeterShareFunc({}); }
  static bool HasConnection();

  // Percent-encodes for a mail address, spaces as "%20".
  static std::string MyEscapeURL(const std::string& text);
  // The texts the buttons send.
  std::string GameShareText() const;
  std::string FeedbackAddress() const;
  std::string FaceBookShareAddress() const;
  std::string TweeterShareAddress() const;

  static void ResetStatics();

 private:
  void ClickAndOpen(const std::string& address);
};

}  // namespace game
