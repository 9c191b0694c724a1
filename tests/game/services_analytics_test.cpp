/*
 * Checks what the game writes to its analytics file, reading it back as one JSON object per line.
 * The fixture fixes the game's clock before opening the log, which makes times and dates exact.
 * The event tests compare lines with the calls that caused them, and the day count tests move the
 * clock by hand and watch which day values are logged and stored in the player data.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "frame/game_system.h"
#include "platform/core/prefs_store.h"
#include "services/analytics_log.h"
#include "services/game_analytics.h"
#include "services/game_system.h"
#include "tests/support/test_support.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds a time point from local calendar values. The tm fields count years from 1900 and months
// from 0, so March 2024 is stored as 124 and 2.
Frame::GameSystem::Clock::time_point LocalTime(int y, int mo, int d, int h, int mi) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  // A negative value lets mktime find out whether summer time applies. A fixed 0 could move the
  // result by an hour on some dates.
  t.tm_isdst = -1;
  return Frame::GameSystem::Clock::from_time_t(std::mktime(&t));
}

std::vector<Json> ReadLines(const std::filesystem::path& file) {
  std::vector<Json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions turned off, a malformed line becomes a discarded value. It is reported and
    // still added, so the positions in the result keep matching the lines of the file.
    Json j = Json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    out.push_back(j);
  }
  return out;
}

// The event without the sequence number and time, for comparing with what was reported.
Json Body(Json j) {
  j.erase("seq");
  j.erase("time");
  return j;
}

class AnalyticsTest : public testsupport::EngineTest {
 protected:
  AnalyticsTest() {
    Frame::GameSystem::SetNowOverride(LocalTime(2024, 3, 5, 10, 0));
    AnalyticsLog::Current().Open(file());
  }
  std::filesystem::path file() const { return dir.path() / AnalyticsLog::kFileName; }
  std::vector<Json> Bodies() {
    std::vector<Json> out;
    for (auto& j : ReadLines(file())) out.push_back(Body(j));
    return out;
  }
  testsupport::TempDir dir;
};

TEST_F(AnalyticsTest, EachCallIsOneJsonLineWithTheReportedNamesInOrder) {
  // The second argument goes into the event name where the event has a place for it: 6 is written
  // without decimals, 2.5 keeps its fraction. The third is the value, and this event is logged
  // without one.
  Services::GameSystem::DesignEvent(4, 6, 1);
  Services::GameSystem::DesignEvent(12, 3, 250);
  Services::GameSystem::DesignEvent(16, 1, 1);
  Services::GameSystem::DesignEvent(0, 1, 1);  // unknown ids send nothing
  Services::GameSystem::DesignEvent(22, 1, 1);
  Services::GameSystem::DesignEvent(8, 1, 0);  // the interstitial events send arg as the value
  Services::GameSystem::DesignEvent(19, 2.5f, 1);
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "3", "Palette", 0);
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", 300, "Store_upgrade",
                                  "Furniture");
  GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "house", "6",
                            GAAdError::NoFill);
  // The type of the last argument decides the field: a GAAdError is logged as noAdReason, an
  // int64_t as duration.
  GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::Interstitial, "house", "12",
                            int64_t{1500});
  GameAnalytics::SetCustomDimension01("day0");

  const std::vector<Json> expected = {
      Json::parse(R"({"type":"design","eventId":"AdEvents:rewarded_video:reward_received:6"})"),
      Json::parse(R"({"type":"design","eventId":"ProgressEvent:complete:3","value":250})"),
      Json::parse(R"({"type":"design","eventId":"DevEvent:ChestSystem:chests_show","value":1})"),
      Json::parse(
          R"({"type":"design","eventId":"AdEvents:interstitial:trigger:end_of_game","value":1})"),
      Json::parse(R"({"type":"design","eventId":"DevEvent:SkinSystem:hammer:2.5","value":1})"),
      Json::parse(R"({"type":"progression","status":"Start","progression01":"3",
                      "progression02":"Palette","score":0})"),
      Json::parse(R"({"type":"resource","flow":"Sink","currency":"coins","amount":300,
                      "itemType":"Store_upgrade","itemId":"Furniture"})"),
      Json::parse(R"({"type":"ad","action":"FailedShow","adType":"RewardedVideo",
                      "adSdkName":"house","adPlacement":"6","noAdReason":"NoFill"})"),
      Json::parse(R"({"type":"ad","action":"RewardReceived","adType":"Interstitial",
                      "adSdkName":"house","adPlacement":"12","duration":1500})"),
      Json::parse(R"({"type":"dimension01","value":"day0"})"),
  };
  const std::vector<Json> lines = ReadLines(file());
  // Twelve calls leave ten lines, since ids 0 and 22 write nothing. They use up no sequence number
  // either, or the check for i + 1 below would fail.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // The ordered JSON type keeps keys as they stand in the file and compares them in that order,
    // so swapped fields fail here too.
    EXPECT_EQ(Body(lines[i]), expected[i]) << "line " << i + 1;
    EXPECT_EQ(lines[i]["seq"], static_cast<int64_t>(i + 1));
    EXPECT_EQ(lines[i]["time"], Frame::GameSystem::MsTime());
    EXPECT_EQ(lines[i].begin().key(), "seq") << "the sequence number leads each line";
  }
}

TEST_F(AnalyticsTest, AWriteFailureIsLoggedOnceAndNothingBreaks) {
  // On Linux this device can be opened, but writing to it fails as if the disk were full, so the
  // error comes from the write and not from Open.
  AnalyticsLog::Current().Open("/dev/full");
  for (int i = 0; i < 3; ++i) GameAnalytics::NewDesignEvent("DevEvent:ChestSystem:Keys_show", 1);
  int reports = 0;
  for (const auto& line : log.lines())
    reports += line.find("analytics: writing") != std::string::npos;
  EXPECT_EQ(reports, 1);
  // Events keep their numbers even when they cannot be written: three calls, last number 3.
  EXPECT_EQ(AnalyticsLog::Current().lastSeq(), 3);
}

class DayCountTest : public AnalyticsTest {
 protected:
  // The preferences stay in memory, so each test begins as a first start and saves nothing to
  // disk.
  DayCountTest() { engine().Service<plat::PrefsStore>().OpenInMemory(); }
  Player& player() { return GameData::Instance().jsonData.PlayerData; }
  std::vector<std::string> Dimensions() {
    std::vector<std::string> out;
    for (auto& j : Bodies()) {
      if (j["type"] == "dimension01") out.push_back(j["value"]);
    }
    return out;
  }
};

TEST_F(DayCountTest, FirstStartIsDayZeroAndTheCountMovesOncePerCalendarDay) {
  Services::GameSystem::GameDayCount();
  EXPECT_EQ(Dimensions(), (std::vector<std::string>{"day0"}));
  EXPECT_EQ(player().dayBeginNums, "2024-03-05 10:00:00");
  // On the first start both fields hold the same date and time. Once the day changes, dayTotalNums
  // holds a date alone, as checked further down.
  EXPECT_EQ(player().dayTotalNums, player().dayBeginNums);
  const auto stored = engine().Service<plat::PrefsStore>().GetString(GameData::kSaveKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("2024-03-05 10:00:00"), std::string::npos) << "the first start is saved";

  // A later start on the same day changes nothing.
  Frame::GameSystem::SetNowOverride(LocalTime(2024, 3, 5, 23, 0));
  Services::GameSystem::GameDayCount();
  EXPECT_EQ(Dimensions().size(), 1u);

  Frame::GameSystem::SetNowOverride(LocalTime(2024, 3, 6, 16, 0));  // 30 hours on
  Services::GameSystem::GameDayCount();
  EXPECT_EQ(Dimensions(), (std::vector<std::string>{"day0", "day1"}));
  EXPECT_EQ(player().dayTotalNums, "2024-03-06");

  Frame::GameSystem::SetNowOverride(LocalTime(2024, 3, 6, 22, 0));  // same calendar day
  Services::GameSystem::GameDayCount();
  EXPECT_EQ(Dimensions().size(), 2u);

  // The next change counts from the start of the last changed day, not from the hour played.
  Frame::GameSystem::SetNowOverride(LocalTime(2024, 3, 7, 1, 0));
  // From midnight on March 6 to 01:00 on March 7 is 25 hours, one full day, hence a second "day1".
  // Counted from the start at 16:00 it would be 9 hours and no full day.
  Services::GameSystem::GameDayCount();
  EXPECT_EQ(Dimensions(), (std::vector<std::string>{"day0", "day1", "day1"}));
  EXPECT_EQ(player().dayTotalNums, "2024-03-07");
}

}  // namespace
