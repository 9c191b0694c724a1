// The privacy question of the first start, answered on its card and changed in the settings.
#include "services/consent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "platform/core/prefs_store.h"
#include "services/ad_video_call.h"
#include "services/analytics_log.h"
#include "services/house_ad_provider.h"
#include "tests/support/running_game.h"

namespace {

// Plays through the consent question in a running game. All that carries over from one BootWith to
// the next is what lies in the test's directory, so booting again there acts as a restart.
class ConsentTest : public testsupport::RunningGameTest {
 protected:
  void Boot() {
    BootWith(GameOptions{});
    Seconds(1.0f);  // the main screen has entered
  }
  std::filesystem::path LogFile() const { return dir.path() / AnalyticsLog::kFileName; }
  // A log file that does not exist counts as 0 lines, because the stream fails to open and the
  // loop never runs.
  size_t LoggedLines() const {
    std::ifstream in(LogFile());
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // A round of play that reports events: into a level and back to the main screen.
  void PlayABit() {
    Tap("MainUI/Bottom/StartBtn");
    // The waits let each screen finish changing before the next tap, which needs its button to be
    // there.
    Seconds(2.0f);
    Tap("GameUI/Top/CloseBtn");
    Seconds(1.5f);
  }
  bool Personalised() {
    // static_cast checks nothing, so this holds only while the installed provider is a
    // HouseAdProvider.
    return static_cast<HouseAdProvider*>(AdVideoCall::Instance()->provider.get())->personalised();
  }
};

TEST_F(ConsentTest, NothingIsRecordedUntilThePlayerSaysYesAndTheAnswerIsKept) {
  Boot();
  ASSERT_TRUE(Shown("MainUI/ConsentUI")) << "the first start asks";
  PlayABit();
  EXPECT_TRUE(Shown("MainUI")) << "the card left the main screen free to use";
  // Stricter than counting lines: not even an empty log may be created before the answer.
  EXPECT_FALSE(std::filesystem::exists(LogFile())) << "nothing before the answer";
  EXPECT_TRUE(Shown("MainUI/ConsentUI")) << "it asks again until answered";
  EXPECT_FALSE(Personalised());

  AnswerConsent(true);
  EXPECT_FALSE(Shown("MainUI/ConsentUI"));
  EXPECT_TRUE(Personalised());
  PlayABit();
  const size_t recorded = LoggedLines();
  EXPECT_GT(recorded, 0u);

  // A second start reads the answer: no card, and recording goes on.
  BootWith(GameOptions{});
  Seconds(1.0f);
  EXPECT_FALSE(Shown("MainUI/ConsentUI"));
  EXPECT_EQ(Consent::Current(), (ConsentChoice{true, true}));
  PlayABit();
  // The log is continued across starts, so the count must pass the earlier one and not merely be
  // above zero.
  EXPECT_GT(LoggedLines(), recorded);
}

TEST_F(ConsentTest, NoMeansNothingIsRecordedUntilTheSettingsSayOtherwise) {
  Boot();
  AnswerConsent(false);
  EXPECT_FALSE(Shown("MainUI/ConsentUI"));
  PlayABit();
  EXPECT_EQ(LoggedLines(), 0u);
  EXPECT_FALSE(Personalised());

  struct Flip {
    const char* button;
    ConsentChoice after;
    bool records;
  };
  // The rows build on each other and cannot be reordered. From no to both, the first tap gives
  // {true, false}, the second {true, true} and the third {false, true}. Recording follows the
  // analytics answer alone, so the last row stops it although personalised ads stay on.
  const Flip flips[] = {
      {"Panel/AnalyticsRow/Analytics", {true, false}, true},
      {"Panel/AdsRow/Ads", {true, true}, true},
      {"Panel/AnalyticsRow/Analytics", {false, true}, false},
  };
  for (const Flip& f : flips) {
    SCOPED_TRACE(f.button);
    Tap("MainUI/Top/SetBtn");
    Seconds(0.5f);
    ASSERT_EQ(TopScreen(), "SetUI");
    Tap(std::string("SetUI/") + f.button);
    EXPECT_EQ(Consent::Current(), f.after);
    EXPECT_EQ(Personalised(), f.after.personalisedAds);
    Tap("SetUI/Panel/CloseBtn");
    Seconds(0.5f);
    // Counted after the settings have closed, so lines written while switching are not mistaken
    // for play.
    const size_t before = LoggedLines();
    PlayABit();
    EXPECT_EQ(LoggedLines() > before, f.records);
    // The stored answer is what a restart will read.
    plat::PrefsStore store;
    // Opened while the game is still running, so the answer has to be on disk right after the tap
    // and not only at exit.
    ASSERT_TRUE(store.Open(dir.path() / Game::kSaveFileName));
    EXPECT_EQ(Consent::Read(store), f.after);
  }
}

TEST(ConsentReadTest, AnAnswerThatCannotBeReadAsksAgain) {
  plat::PrefsStore store;
  ASSERT_TRUE(store.OpenInMemory());
  EXPECT_EQ(Consent::Read(store), std::nullopt) << "not answered";
  // Both fields must be present and be real booleans: 1 does not pass for true, and half an answer
  // counts as none. Key order and unknown extra keys do not matter.
  const std::pair<const char*, std::optional<ConsentChoice>> cases[] = {
      {R"({"analytics": true, "personalisedAds": false})", ConsentChoice{true, false}},
      {R"({"personalisedAds": true, "analytics": false, "later": 1})", ConsentChoice{false, true}},
      {R"({"analytics": 1, "personalisedAds": false})", std::nullopt},
      {R"({"analytics": true})", std::nullopt},
      {R"([true, true])", std::nullopt},
      {"yes", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    store.SetString(Consent::kKey, text);
    EXPECT_EQ(Consent::Read(store), expected) << text;
  }
  // What Text writes, Read must take back unchanged.
  store.SetString(Consent::kKey, Consent::Text({true, false}));
  EXPECT_EQ(Consent::Read(store), (ConsentChoice{true, false}));
}

}  // namespace
