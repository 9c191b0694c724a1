/*
 * Checks how a level's result is written as one line of JSON. The played level is compared as
 * exact text, which also fixes the order of the keys, while the sent-away level is parsed and
 * checked by key.
 */
#include "core/autoplay/level_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(LevelReportTest, APlayedLevelIsOneLineOfItsResultInAFixedOrder) {
  LevelReport r;
  r.level = 3;
  r.day = 1;
  r.stars = 2;
  r.total = 410;
  r.scores = {{"Material", 100}, {"Palette", 67}, {"QTE", 50}};
  r.coins = 1650;
  r.earned = 1560;
  r.spent = 80;
  r.keys = 1;
  // Seconds are rounded to two decimals, so 71.256 is written as 71.26.
  r.gameSeconds = 71.256;
  const std::string line = r.ToJsonLine();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line,
            "{\"level\":3,\"day\":1,\"stars\":2,\"total\":410,\"scores\":{\"Material\":100,"
            "\"Palette\":67,\"QTE\":50},\"coins\":1650,\"earned\":1560,\"spent\":80,\"keys\":1,"
            "\"gameSeconds\":71.26}");
}

TEST(LevelReportTest, ACustomerSentAwayHasNoResult) {
  LevelReport r;
  r.level = 4;
  r.day = 2;
  // This flag drops stars and scores from the line but keeps the coins.
  r.sentAway = true;
  r.coins = 90;
  const auto j = nlohmann::json::parse(r.ToJsonLine());
  EXPECT_TRUE(j["sentAway"].get<bool>());
  EXPECT_FALSE(j.contains("stars"));
  EXPECT_FALSE(j.contains("scores"));
  EXPECT_EQ(j["coins"], 90);
  EXPECT_EQ(j["level"], 4);
}

}  // namespace
