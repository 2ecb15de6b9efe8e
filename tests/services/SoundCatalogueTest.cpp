/*
 * Checks that each sound operation sends the right clip request, and how the sound setting affects
 * playback. A table pairs each operation with its clip name, and a null backend records the
 * requests without a sound device. Requests and started sounds are counted separately, which is
 * how the muted case can be told from a lost request.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/NullSoundBackend.h"
#include "platform/audio/SoundManager.h"
#include "services/SoundsAndSfxHandler.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SoundsAndSfxHandler;

namespace {

class SoundCatalogueTest : public ::testing::Test {
 protected:
  // The backend's address is taken before ownership moves into the sound manager, since the local
  // pointer is empty afterwards. The world member is constructed before SetUp runs, so this
  // manager replaces any that the world's start-up installed.
  void SetUp() override {
    auto backend = std::make_unique<NullSoundBackend>();
    backend_ = backend.get();
    SoundManager::SetCurrent(std::make_unique<SoundManager>(std::move(backend)));
  }
  // Dropping the manager also destroys the backend, so backend_ must not be used after this. It
  // runs before the world member is destroyed.
  void TearDown() override { SoundManager::SetCurrent(nullptr); }
  testing_support::TestWorld world;
  NullSoundBackend* backend_ = nullptr;
};

// The flag decides whether the clip's .wav file must exist in the content folder; for the other
// entries only the request is checked.
struct Entry {
  void (*play)();
  const char* clip;
  bool playedByTheGame;
};

// Clip names are file names without the extension, so odd spellings such as "bomb_explotion_small"
// have to match the files and cannot be tidied up here alone.
const Entry kCatalogue[] = {
    {&SoundsAndSfxHandler::ButtonClickSFXPlay, "ButtonClick", true},
    {&SoundsAndSfxHandler::CloseBtnSFXPlay, "CloseBtn", true},
    {&SoundsAndSfxHandler::ConfettiExplosionSFXPlay, "ConfettiExplosion", false},
    {&SoundsAndSfxHandler::SkinUnlockSFXPlay, "SkinUnlock", true},
    {&SoundsAndSfxHandler::ExplotionLiteSFXPlay, "ExplotionLite", true},
    {&SoundsAndSfxHandler::CoinCollectSFXPlay, "CoinCollect", false},
    {&SoundsAndSfxHandler::PlayerInitSFXPlay, "PlayerInit", false},
    {&SoundsAndSfxHandler::NotEnoughCoinsSFXPlay, "NotEnoughCoins", true},
    {&SoundsAndSfxHandler::PlayerCollectSFXPlay, "PlayerCollect", false},
    {&SoundsAndSfxHandler::BallPopSFXPlay, "BallPop", true},
    {&SoundsAndSfxHandler::BallDieSFXPlay, "BallDie", true},
    {&SoundsAndSfxHandler::LevelCompleteSFXPlay, "LevelComplete", true},
    {&SoundsAndSfxHandler::BombExplosionBigSFXPlay, "bomb_explosion_big", true},
    {&SoundsAndSfxHandler::BombExplosionSmallSFXPlay, "bomb_explotion_small", true},
    {&SoundsAndSfxHandler::JabaihitSFXPlay, "jab_ai_hit", true},
    {&SoundsAndSfxHandler::PuckReleaseSFXPlay, "puck_release", true},
    {&SoundsAndSfxHandler::CoinCollectThinSFXPlay, "coin_collect_thin", false},
    {&SoundsAndSfxHandler::CoinCollectNormalSFXPlay, "coin_collect_normal", true},
    {&SoundsAndSfxHandler::LevelBlockCompleteSFXPlay, "level_block_completed", false},
    {&SoundsAndSfxHandler::CoinsBunchCollectSFXPlay, "coinBunchCollect", true},
    {&SoundsAndSfxHandler::ClayBrokenFatSFXPlay, "clayBrokeFat", false},
    {&SoundsAndSfxHandler::ClayBrokenBigSFXPlay, "clayBrokeBig", false},
    {&SoundsAndSfxHandler::ClayBrokenNormalSFXPlay, "ClayBrokeNormal", false},
    {&SoundsAndSfxHandler::GlassBrokenNormalSFXPlay, "GlassBrokeNormal", false},
    {&SoundsAndSfxHandler::GlassBrokenBigSFXPlay, "GlassBrokeBig", false},
    {&SoundsAndSfxHandler::WoodBoxBrokenSFXPlay, "WoodBox", false},
    {&SoundsAndSfxHandler::WoodBarrelSFXPlay, "WoodBarrel", false},
    {&SoundsAndSfxHandler::FunnySlipSFXPlay, "funnySlip", true},
};

TEST_F(SoundCatalogueTest, EachOperationPlaysItsClipOnceAtTheRightVolume) {
  const std::filesystem::path sounds = testing_support::AssetsDir() / "sounds";
  for (const Entry& e : kCatalogue) {
    // Requests pile up in the backend, so they are cleared for each entry; otherwise the count of
    // one would fail from the second entry on.
    backend_->ClearRequests();
    e.play();
    ASSERT_EQ(backend_->Requests().size(), 1u) << e.clip;
    const SoundRequest& request = backend_->Requests().front();
    EXPECT_EQ(request.clip, e.clip);
    EXPECT_FALSE(request.loop) << e.clip;
    // One clip is played at a volume of 0.3, the others at full volume.
    EXPECT_FLOAT_EQ(request.volume, std::string(e.clip) == "coin_collect_normal" ? 0.3f : 1.0f)
        << e.clip;
    EXPECT_FLOAT_EQ(request.pitch, 1.0f) << e.clip;
    if (e.playedByTheGame) {
      EXPECT_TRUE(std::filesystem::exists(sounds / (std::string(e.clip) + ".wav"))) << e.clip;
    }
  }
}

// Muting takes effect below the request level: the backend gets one request per table entry but
// starts none of them.
TEST_F(SoundCatalogueTest, SoundOffStillSendsEveryRequestAndPlaysNothing) {
  SoundsAndSfxHandler::ApplySoundSetting(0);
  EXPECT_TRUE(SoundManager::Current().IsMuted());
  EXPECT_EQ(SoundManager::Current().ListenerVolume(), 0.0f);
  for (const Entry& e : kCatalogue) e.play();
  EXPECT_EQ(backend_->Requests().size(), std::size(kCatalogue));
  EXPECT_EQ(backend_->StartedCount(), 0);
}

TEST_F(SoundCatalogueTest, MuteIsOnlyToggledTowardsTheWantedState) {
  SoundsAndSfxHandler::ApplySoundSetting(1);  // already unmuted: only the volume rises
  EXPECT_FALSE(SoundManager::Current().IsMuted());
  EXPECT_EQ(SoundManager::Current().ListenerVolume(), 1.0f);
  SoundsAndSfxHandler::ApplySoundSetting(0);
  // The repeated call is the point here: a plain toggle would switch the sound back on.
  SoundsAndSfxHandler::ApplySoundSetting(0);
  EXPECT_TRUE(SoundManager::Current().IsMuted());
  SoundsAndSfxHandler::ApplySoundSetting(1);
  EXPECT_FALSE(SoundManager::Current().IsMuted());
}

TEST_F(SoundCatalogueTest, RandomHitPlaysBothClipsAboutHalfTheTime) {
  int jabs = 0;
  for (int i = 0; i < 400; ++i) SoundsAndSfxHandler::RandomHitSFXPlay();
  for (const SoundRequest& r : backend_->Requests()) jabs += r.clip == "jab_ai_hit";
  // With even odds, 400 draws give 200 jabs on average with a standard deviation of 10, so the
  // limits lie five deviations away on either side.
  EXPECT_GT(jabs, 150);
  EXPECT_LT(jabs, 250);
}

}  // namespace
