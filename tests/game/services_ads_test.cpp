/*
 * Drives the ad services through an engine that is stepped frame by frame, from a screen's request
 * to the payout, the prompts and the analytics file. AdsTest works with the house ads, whose card
 * runs on engine time, while MisbehavingAdsTest swaps in a provider that answers only when the
 * test calls it. Requests go through AdVideoPlay, and AdVideoCall holds the provider, its events
 * and the retry count. The services must be installed before a test uses either of them. The last
 * tests load ServiceSettings from a file without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/game_system.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ad_provider.h"
#include "services/ad_video_call.h"
#include "services/ad_video_play.h"
#include "services/analytics_log.h"
#include "services/game_analytics.h"
#include "services/house_ad_card.h"
#include "services/house_ad_provider.h"
#include "services/install_services.h"
#include "services/sdk_start_record.h"
#include "tests/support/test_support.h"

namespace {

using Json = nlohmann::json;

// The keys and unit ids are fillers with the lengths that the shipped settings are checked for
// below: 86, 16, 16 and 22 characters. The times are short, and tests count on them: a load takes
// 0.5 s, a rewarded ad 5 s and an interstitial 3 s.
ServiceSettings TestSettings() {
  ServiceSettings s;
  s.sdkKey = std::string(86, 'k');
  s.interstitialAdUnitId = "0123456789abcdef";
  s.rewardedAdUnitId = "fedcba9876543210";
  s.networkName = "house";
  s.DevKey_Googleplay = std::string(22, 'd');
  s.loadSeconds = 0.5f;
  s.rewardedSeconds = 5.0f;
  s.interstitialSeconds = 3.0f;
  return s;
}

// Collects the outcome of requests in paid, failed and prompts, so a test can tell a payout, a
// failure and a message to the player apart. The analytics file lives in the fixture's own
// temporary folder and starts empty for each test.
class AdsTest : public testsupport::EngineTest {
 protected:
  void Install(AdMode mode, ServiceSettings settings = TestSettings()) {
    engine().AddSystem(std::make_shared<plat::EventSystem>(engine()));
    // Prompts are caught here instead of being looked up on screen. The hook is set before the
    // services are installed, so a prompt from their first frames would be recorded too.
    Frame::GameSystem::SetPromptDialogHook([this](const std::string& t) { prompts.push_back(t); });
    InstallServices(engine(), dir.path(), mode, settings);
    Seconds(1.0f);  // the SDK starts and the first loads finish
  }
  // Time is counted as 60 frames a second and rounded up, so 3.5 s is 210 frames and a fraction
  // never cuts the wait short.
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
  AdVideoPlay* play() { return AdVideoPlay::Instance(); }
  AdVideoCall* call() { return AdVideoCall::Instance(); }
  // The cast is unchecked and holds only while the provider is the house one. Tests on
  // MisbehavingAdsTest replace it and must use ads instead.
  HouseAdProvider* house() { return static_cast<HouseAdProvider*>(call()->provider.get()); }
  // A rewarded request for placement as a screen makes it.
  void Request(int placement) {
    // The placement travels in Eventid, not as an argument, so it has to be set before the call.
    // It becomes the number at the end of the logged events.
    play()->Eventid = placement;
    play()->PlayAdVideo([this] { ++paid; }, [this] { ++failed; });
  }
  void Tap(plat::Button* button) {
    plat::Vec3 corners[4];
    // Corners 0 and 2 lie diagonally opposite each other, so their average is the centre of the
    // button.
    static_cast<plat::RectTransform*>(button->transform())->GetWorldCorners(corners);
    const plat::Vec2 centre{(corners[0].x + corners[2].x) * 0.5f,
                            (corners[0].y + corners[2].y) * 0.5f};
    // For example, a button centred at (540, 960) on the canvas is pressed at pixel (270, 480).
    const plat::Vec2 screen = centre * 0.5f;  // 540x960 pixels over the 1080x1920 canvas
    engine().input().QueuePress(screen);
    engine().input().QueueRelease(screen);
    Frames(2);
  }
  // The analytics lines as "type:name" (design) or "type:action:adType:placement" (ad).
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    std::ifstream in(dir.path() / AnalyticsLog::kFileName);
    std::string line;
    while (std::getline(in, line)) {
      const Json j = Json::parse(line);
      // Lines of other types are left out, so the lists compared in the tests hold design and ad
      // events only.
      if (j["type"] == "design") {
        out.push_back("design:" + j["eventId"].get<std::string>());
      } else if (j["type"] == "ad") {
        out.push_back("ad:" + j["action"].get<std::string>() + ":" +
                      j["adType"].get<std::string>() + ":" + j["adPlacement"].get<std::string>());
      }
    }
    return out;
  }

  testsupport::TempDir dir;
  std::vector<std::string> prompts;
  int paid = 0;
  int failed = 0;
};

TEST_F(AdsTest, ARewardedAdWatchedToTheEndPaysOnceAndReportsEachStep) {
  Install(AdMode::Fill);
  Request(6);
  HouseAdCard* card = house()->showing();
  ASSERT_NE(card, nullptr) << "the house ad is on screen";
  Frames(1);
  EXPECT_EQ(card->countdownText()->text(), "5");
  // About 2.98 s of the 5 s remain after this wait, and the text must still read 3, so the
  // countdown does not drop the fraction.
  Seconds(2.0f);
  EXPECT_EQ(paid, 0) << "no reward before the end";
  EXPECT_EQ(card->countdownText()->text(), "3");
  Seconds(3.5f);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(house()->showing(), nullptr);
  // The extra time would expose a second payout, and it also covers the 0.5 s load of the next ad
  // that is checked below.
  Seconds(2.0f);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(house()->IsRewardedAdReady("")) << "the next ad loads after the close";

  // The whole log is compared, so an extra, repeated or reordered event fails the test as much as
  // an absent one. The click comes first because it belongs to the request, before the ad is
  // shown.
  const std::vector<std::string> expected = {
      "ad:Clicked:RewardedVideo:6",
      "design:AdEvents:rewarded_video:clicked:6",
      "design:AdEvents:rewarded_video:AD_show:6",
      "ad:Show:RewardedVideo:6",
      "design:AdEvents:rewarded_video:AD_showfinish:6",
      "ad:RewardReceived:RewardedVideo:6",
      "design:AdEvents:rewarded_video:reward_received:6",
  };
  EXPECT_EQ(Events(), expected);
}

TEST_F(AdsTest, ClosingEarlyPaysNothingAndALateRewardFindsNoCallback) {
  Install(AdMode::Fill);
  Request(7);
  ASSERT_NE(house()->showing(), nullptr);
  Seconds(2.0f);
  Tap(house()->showing()->closeButton());
  EXPECT_EQ(house()->showing(), nullptr);
  // Only 2 of the 5 s were watched. Waiting 6 s more passes the moment the reward would have come,
  // so a timer that outlived the card would show up as a payout.
  Seconds(6.0f);
  EXPECT_EQ(paid, 0);

  // The network reports the reward after the close: the stale request must not pay.
  call()->OnRewardedAdReceivedRewardEvent("", "reward", 1);
  EXPECT_EQ(paid, 0);

  // The next request still works and pays for itself only.
  Request(5);
  Seconds(5.5f);
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, TappingTheCardReportsAClick) {
  Install(AdMode::Fill);
  Request(1);
  Frames(1);
  Tap(house()->showing()->cardButton());
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "design:AdEvents:rewarded_video:AD_click:1"),
            events.end());
}

TEST_F(AdsTest, NoFillRetriesWithADoublingDelayAndNeverPays) {
  ServiceSettings settings = TestSettings();
  settings.loadSeconds = 0.0f;
  Install(AdMode::NoFill, settings);
  // The waits 2 + 4 + 8 + 16 add up to 30 s, which brings the fifth load. The next wait is 32 s,
  // so 40 s is enough for the four gaps compared below without running longer.
  Seconds(40.0f);
  const std::vector<double>& loads = house()->rewardedLoadTimes();
  ASSERT_GE(loads.size(), 5u);
  // The gaps start at 2, not 1, because the first failure is already counted when its delay is
  // worked out: RetryDelay(1) is 2.
  const double expectedGaps[] = {2.0, 4.0, 8.0, 16.0};
  for (size_t i = 0; i < 4; ++i) {
    // A frame to report the failure and one to start the delay come on top of the wait.
    EXPECT_NEAR(loads[i + 1] - loads[i], expectedGaps[i], 0.1) << "retry " << i + 1;
  }
  // Each load so far has failed, so the failure count must equal the number of loads.
  EXPECT_EQ(call()->retryAttempt2, static_cast<int32_t>(loads.size()));

  // Two requests for one placement: each one fails and prompts the player, yet the log gets a
  // single failed_click.
  Request(6);
  Request(6);
  Seconds(5.0f);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(prompts, (std::vector<std::string>(2, AdVideoPlay::kNotLoadedPrompt)));
  const auto events = Events();
  EXPECT_EQ(
      std::count(events.begin(), events.end(), "design:AdEvents:rewarded_video:failed_click:6"), 1)
      << "the same placement is reported as not ready once";
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad:FailedShow:RewardedVideo:6"), 1)
      << "the load failure after the request is reported once";
}

TEST_F(AdsTest, RetryDelaysDoubleUpToSixtyFourSeconds) {
  // The delay is 2 to the power of the failure count, with the exponent held at 6. Six failures
  // give 64 s, and seven or eight give 64 s as well.
  const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 0; failures < 9; ++failures) {
    EXPECT_EQ(AdVideoCall::RetryDelay(failures), expected[failures]) << failures << " failures";
  }
}

TEST_F(AdsTest, ErrorCodesMapToNoAdReasons) {
  // The 42 has no reason of its own and falls back to Unknown, the result that -1 maps to
  // directly.
  const std::pair<int, GAAdError> cases[] = {
      {-1, GAAdError::Unknown},         {204, GAAdError::NoFill},
      {2501, GAAdError::Offline},       {5001, GAAdError::UnableToPrecache},
      {5201, GAAdError::InternalError}, {5601, GAAdError::InvalidRequest},
      {42, GAAdError::Unknown},
  };
  for (const auto& [code, reason] : cases) EXPECT_EQ(AdVideoCall::GetError(code), reason) << code;
}

TEST_F(AdsTest, OffNeverLoadsAndARequestFailsWithThePrompt) {
  Install(AdMode::Off);
  // The load lists must still be empty after this wait, which is far longer than the half second a
  // load takes, so a delayed first load would be noticed.
  Seconds(10.0f);
  EXPECT_TRUE(house()->rewardedLoadTimes().empty());
  EXPECT_TRUE(house()->interstitialLoadTimes().empty());
  Request(5);
  EXPECT_EQ(house()->showing(), nullptr);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(AdsTest, TheSwitchFileTurnsAdsOffAndRequestsThenPayAtOnce) {
  Install(AdMode::Fill);
  EXPECT_TRUE(play()->adOpen) << "the shipped switch file leaves ads on";
  const auto file = dir.path() / "ad.txt";
  std::ofstream(file) << "ad0";
  // The path is set first because AdOpenControl reads the file it names. The two frames after the
  // call give the new text time to take effect.
  play()->adSwitchFile = file;
  play()->AdOpenControl();
  Frames(2);
  ASSERT_FALSE(play()->adOpen);

  Request(4);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(house()->showing(), nullptr);
  // No ad was asked for, so there is no click or show event, only the reward. The payout has
  // already happened when the request returns, without a frame in between.
  const std::vector<std::string> expected = {"design:AdEvents:rewarded_video:reward_received:4"};
  EXPECT_EQ(Events(), expected);
  play()->PlayInsAdVideo();
  EXPECT_EQ(house()->showing(), nullptr) << "no interstitial either";
}

TEST_F(AdsTest, SwitchTextsThatAreNoDigitLeaveTheSwitchAlone) {
  Install(AdMode::Fill);
  struct Case {
    const char* text;
    bool before;
    bool after;
  };
  // Among these texts, a final 0 turns ads off, while a final 1 or 7 turns them on. A text without
  // a digit is tried from both switch states, since a single starting state could not tell "left
  // alone" from "set to that value".
  const Case cases[] = {{"ad0", true, false}, {"ad1", false, true}, {"ad7", false, true},
                        {"a", true, true},    {"ab", false, false}, {"abc", true, true},
                        {"abc", false, false}};
  for (const Case& c : cases) {
    play()->adOpen = c.before;
    play()->ApplyAdSwitch(c.text);
    EXPECT_EQ(play()->adOpen, c.after) << c.text;
  }
  // The switch starts off here, so falling back to ads on when the file cannot be read would be
  // noticed.
  play()->adOpen = false;
  play()->adSwitchFile = dir.path() / "missing.txt";
  play()->AdOpenControl();
  Frames(2);
  EXPECT_FALSE(play()->adOpen) << "a missing file keeps the switch";
}

TEST_F(AdsTest, AnInterstitialShowsTheCardAndLoadsAgainWhenClosed) {
  Install(AdMode::Fill);
  play()->PlayInsAdVideo();
  ASSERT_NE(house()->showing(), nullptr);
  EXPECT_FALSE(house()->showing()->rewarded());
  // Half a second past the 3 s of an interstitial, so the card has closed by itself. The second
  // that follows covers the next load.
  Seconds(3.5f);
  EXPECT_EQ(house()->showing(), nullptr);
  Seconds(1.0f);
  EXPECT_TRUE(house()->IsInterstitialReady(""));
  // The design events name this placement end_of_game, while the ad events carry the number 12.
  // The finished ad is logged as RewardReceived although PlayInsAdVideo is given no callback to
  // pay.
  const std::vector<std::string> expected = {
      "design:AdEvents:interstitial:AD_show:end_of_game",
      "ad:Show:Interstitial:12",
      "design:AdEvents:interstitial:trigger:end_of_game",
      "design:AdEvents:interstitial:AD_showfinish:end_of_game",
      "ad:RewardReceived:Interstitial:12",
  };
  EXPECT_EQ(Events(), expected);
}

TEST_F(AdsTest, TheSdksStartOnTheFirstFrameAndNoKeyReachesTheLog) {
  ServiceSettings settings = TestSettings();
  Install(AdMode::Fill, settings);
  const SdkStartRecord& record = SdkStartRecord::Current();
  EXPECT_TRUE(record.attributionStarted);
  EXPECT_TRUE(record.attributionKeySet);
  EXPECT_EQ(record.attributionCallbackObject, "AnalyseSDK");
  EXPECT_EQ(record.socialActivations, 1);
  EXPECT_TRUE(GameAnalytics::initialized());
  EXPECT_TRUE(house()->initialized());
  // The fillers are runs of 86 and 22 equal letters, which ordinary log text would not contain, so
  // a match means that the setting itself was written.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find(settings.sdkKey), std::string::npos) << line;
    EXPECT_EQ(line.find(settings.DevKey_Googleplay), std::string::npos) << line;
  }
}

// A network that answers when the test says so: late, twice, out of order or never.
class ScriptedAds : public AdProvider {
 public:
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {
    // The answer comes inside the call itself, so whatever the start sets off happens at once and
    // not on a later frame.
    if (events.OnSdkInitializedEvent) events.OnSdkInitializedEvent();
  }
  void LoadInterstitial(const std::string&) override { ++interstitialLoads; }
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void LoadRewardedAd(const std::string&) override { ++rewardedLoads; }
  bool IsRewardedAdReady(const std::string&) const override { return ready; }
  void ShowRewardedAd(const std::string&) override {
    ++shows;
    // One load is good for one show. A test has to call Loaded again before the next request can
    // be served.
    ready = false;
  }

  void Loaded() {
    // Readiness is set before the event goes out, so a handler that asks for it already gets true.
    ready = true;
    // Unlike the start event, these calls do not check for a handler, so the SDK must have started
    // before a test sends any answer.
    events.OnRewardedAdLoadedEvent("r");
  }
  void Displayed() { events.OnRewardedAdDisplayedEvent("r"); }
  void Reward() { events.OnRewardedAdReceivedRewardEvent("r", "reward", 1); }
  void Hidden() { events.OnRewardedAdHiddenEvent("r"); }
  void FailedToDisplay() { events.OnRewardedAdFailedToDisplayEvent("r", 5201); }

  bool ready = false;
  int rewardedLoads = 0, interstitialLoads = 0, shows = 0;
};

class MisbehavingAdsTest : public AdsTest {
 protected:
  // Repeats the steps of Install without its one second of waiting, because the provider has to be
  // replaced before the first frame. Otherwise the house ads would be started and loaded instead
  // of the scripted ones.
  void SetUp() override {
    engine().AddSystem(std::make_shared<plat::EventSystem>(engine()));
    Frame::GameSystem::SetPromptDialogHook([this](const std::string& t) { prompts.push_back(t); });
    InstallServices(engine(), dir.path(), AdMode::Fill, TestSettings());
    call()->provider = ads;
    Frames(1);  // the SDK starts and asks for its first ads
  }
  // A request as a screen makes it, counting what it pays into `into` (a failure into failed).
  void RequestFor(int placement, int& into) {
    // The counter is captured by reference, so it must live for as long as the request may still
    // call back.
    play()->Eventid = placement;
    play()->PlayAdVideo([&into] { ++into; }, [this] { ++failed; });
  }
  std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
};

// Each case plays one order of answers against a request for placement 6, then lets placement 7 go
// through normally. The second request shows that the odd sequence neither blocks later ads nor
// leaves an old callback to be paid.
TEST_F(MisbehavingAdsTest, ARewardPaysTheAdOnScreenOnceAndNothingElse) {
  using Step = std::function<void()>;
  const Step displayed = [this] { ads->Displayed(); };
  const Step reward = [this] { ads->Reward(); };
  const Step hidden = [this] { ads->Hidden(); };
  const Step failedToShow = [this] { ads->FailedToDisplay(); };
  const Step later = [this] { Seconds(AdVideoCall::kShowAnswerSeconds + 1); };
  const Step muchLater = [this] { Seconds(AdVideoCall::kLongestShowSeconds + 1); };
  struct Case {
    const char* what;
    std::vector<Step> answers;  // after the ad was asked to show
    int paid, failed;
  };
  // A reward counts from the request until the close, even ahead of the display event. Silence
  // after the request ends as a failure with a prompt, whereas silence after the display ends
  // without payout or failure. In both, the answers that arrive later change nothing.
  const Case cases[] = {
      {"in order", {displayed, reward, hidden}, 1, 0},
      {"the reward twice", {displayed, reward, reward, hidden, reward}, 1, 0},
      {"the reward before the display", {reward, displayed, hidden}, 1, 0},
      {"the reward after the close", {displayed, hidden, reward}, 0, 0},
      {"a failed display, then a reward", {failedToShow, reward}, 0, 0},
      {"no answer, then all of them late", {later, displayed, reward, hidden}, 0, 1},
      {"displayed, then nothing for ever", {displayed, muchLater, reward, hidden}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    paid = failed = 0;
    prompts.clear();
    ads->Loaded();
    RequestFor(6, paid);
    ASSERT_GT(ads->shows, 0);
    for (const Step& answer : c.answers) {
      answer();
      // One frame runs after each answer here, while the follow-up request below gets its three
      // answers within a single frame. Both timings have to pay correctly.
      Frames(1);
    }
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(prompts.size(), static_cast<size_t>(c.failed));
    // Whatever happened, the next ad pays for its own request only.
    int next = 0;
    ads->Loaded();
    RequestFor(7, next);
    ads->Displayed();
    ads->Reward();
    ads->Hidden();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(paid, c.paid) << "the earlier request is not paid by the next ad";
  }
}

// The second request fails because the show used up the only loaded ad. If its callback stayed
// registered, the late reward of the first ad would be paid into next.
TEST_F(MisbehavingAdsTest, AStaleRewardDoesNotPayTheNextRequestWhileItsAdLoads) {
  ads->Loaded();
  RequestFor(6, paid);
  ads->Displayed();
  ads->Hidden();  // closed early: nothing earned
  int next = 0;
  RequestFor(5, next);  // no ad ready: the request fails at once, with the prompt
  ads->Reward();        // the first ad's reward, late
  Frames(1);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(failed, 1);
}

TEST_F(MisbehavingAdsTest, ALoadThatIsNeverAnsweredIsRetriedNotWaitedFor) {
  const int rewarded = ads->rewardedLoads;
  const int interstitial = ads->interstitialLoads;
  ASSERT_GE(rewarded, 1);
  ASSERT_GE(interstitial, 1);
  // Long enough for the load to be given up, plus the 2 s delay after one failure and a second to
  // spare.
  Seconds(AdVideoCall::kLoadAnswerSeconds + AdVideoCall::RetryDelay(1) + 1);
  EXPECT_GT(ads->rewardedLoads, rewarded);
  EXPECT_GT(ads->interstitialLoads, interstitial);
  EXPECT_EQ(call()->retryAttempt2, 1);
  // An answer at last ends the waiting: no more retries are made.
  ads->Loaded();
  const int settled = ads->rewardedLoads;
  // Three whole answer periods pass, so a timeout left running after the load was answered would
  // start another load and change the count.
  Seconds(AdVideoCall::kLoadAnswerSeconds * 3);
  EXPECT_EQ(ads->rewardedLoads, settled);
  EXPECT_EQ(call()->retryAttempt2, 0);
}

TEST(ServiceSettingsTest, TheShippedFileHoldsKeysOfTheExpectedForm) {
  // The capture must exist before Load runs, because it has to catch what is logged during
  // loading.
  testsupport::LogCapture log;
  const ServiceSettings s = ServiceSettings::Load(ServiceSettings::PathIn(OLFACTRA_ASSETS_DIR));
  EXPECT_EQ(s.sdkKey.size(), 86u);
  EXPECT_EQ(s.interstitialAdUnitId.size(), 16u);
  EXPECT_EQ(s.rewardedAdUnitId.size(), 16u);
  EXPECT_EQ(s.DevKey_Googleplay.size(), 22u);
  EXPECT_FALSE(s.networkName.empty());
  EXPECT_EQ(s.storePage, "https://play.google.com/store/apps/details?id=com.olfactra.perfumeshop");
  EXPECT_FALSE(log.Contains("expected form")) << "every value has its form";
}

TEST(ServiceSettingsTest, AStorePageOfUnexpectedPartsIsLeftEmpty) {
  testsupport::TempDir dir;
  struct Case {
    const char* host;
    const char* package;
  };
  // One part is malformed in each pair, the host or the package id, and that is enough to leave
  // the whole page address empty.
  for (const Case& c : {Case{"evil.example; rm -rf ~", "com.a"}, Case{"play.google.com", "a b"},
                        Case{"play.google.com", "com.a&x=$(id)"}, Case{"", "com.a"}}) {
    const auto file = dir.path() / "services.json";
    std::ofstream(file) << Json{{"storePage", {{"host", c.host}, {"packageId", c.package}}}}.dump();
    // A new capture for each case, so the message from one pair cannot satisfy the check for the
    // next.
    testsupport::LogCapture log;
    EXPECT_EQ(ServiceSettings::Load(file).storePage, "") << c.host << " " << c.package;
    EXPECT_TRUE(log.Contains("storePage does not have the expected form"));
  }
}

}  // namespace
