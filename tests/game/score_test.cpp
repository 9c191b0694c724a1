#include "core/score.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/game_data.h"
#include "tests/support/test_support.h"

namespace {

class ScoreTest : public testsupport::EngineTest {
 protected:
  // Fills in just the steps, which is what decides the categories; the other fields keep their
  // defaults.
  static Level LevelWith(std::vector<GameState> steps) {
    Level row;
    row.stepStates = std::move(steps);
    return row;
  }
  // n categories whose values add up to total.
  static void FillScores(int n, int total) {
    // scores() hands out the live map, so the categories can be written directly without InitScore
    // and a level.
    auto& scores = Score::scores();
    scores.clear();
    for (int i = 0; i < n; ++i) {
      // The remainder goes to the first category so the sum is exact: 89 over 3 gives 31, 29 and
      // 29. With n = 0 the loop is skipped, so nothing is divided by zero.
      scores[static_cast<ScoreType>(i)] = total / n + (i == 0 ? total % n : 0);
    }
  }
};

// Ten steps, but only seven categories: Talk and Canning score nothing, and the two bottle steps
// share one.
const std::vector<GameState> kAllSteps = {
    GameState::Talk,   GameState::Palette, GameState::Choose,  GameState::Broken,  GameState::Grind,
    GameState::Liquid, GameState::Bottle1, GameState::Canning, GameState::Bottle2, GameState::QTE};

TEST_F(ScoreTest, StartsEmptyWithLevelOne) {
  EXPECT_EQ(Score::allScore(), 0);
  EXPECT_EQ(Score::starNum(), 0);
  EXPECT_EQ(Score::levelNum(), 1);
  EXPECT_TRUE(Score::scores().empty());
}

TEST_F(ScoreTest, InitScoreAddsTheCategoriesOfTheListedStepsWithTheirStartingValues) {
  Score::InitScore(4, LevelWith(kAllSteps));
  // Material and Liquid start at 0 and have to be earned, while the others start at 100.
  const std::map<ScoreType, int> expected = {{ScoreType::Material, 0}, {ScoreType::Broken, 100},
                                             {ScoreType::Grind, 100},  {ScoreType::Liquid, 0},
                                             {ScoreType::Bottle, 100}, {ScoreType::Palette, 100},
                                             {ScoreType::QTE, 100}};
  EXPECT_EQ(Score::scores(), expected);
  EXPECT_EQ(Score::levelNum(), 4);
  EXPECT_EQ(Score::levelSteps(), kAllSteps);

  // A second call replaces the earlier categories instead of merging with them.
  Score::InitScore(5, LevelWith({GameState::Talk, GameState::Grind, GameState::Canning}));
  EXPECT_EQ(Score::scores(), (std::map<ScoreType, int>{{ScoreType::Grind, 100}}));
}

TEST_F(ScoreTest, InitScoreReadsThePlayersLevelRow) {
  GameData& data = GameData::Instance();
  data.levels.array = {LevelWith({GameState::Choose}), LevelWith({GameState::QTE})};
  // Levels count from 1, so level 2 selects the second row, the one with QTE.
  data.jsonData.PlayerData.level = 2;
  Score::InitScore();
  EXPECT_EQ(Score::levelNum(), 2);
  EXPECT_EQ(Score::scores(), (std::map<ScoreType, int>{{ScoreType::QTE, 100}}));
}

TEST_F(ScoreTest, SetScoreReplacesAPresentCategoryAndLogsAnAbsentOne) {
  Score::InitScore(1, LevelWith({GameState::Choose, GameState::Broken}));
  Score::SetScore(ScoreType::Material, 60);
  EXPECT_EQ(Score::GetScore(ScoreType::Material), 60);
  // The level has no Liquid step, so the value is dropped and logged, and the map keeps its two
  // entries.
  Score::SetScore(ScoreType::Liquid, 100);
  EXPECT_FALSE(Score::HasScore(ScoreType::Liquid));
  EXPECT_EQ(Score::scores().size(), 2u);
  EXPECT_TRUE(log.Contains("添加分数失败！不存在分数类型：Liquid"));
}

// A number of categories, their total, and the stars expected for it.
struct StarCase {
  int categories;
  int total;
  int stars;
};

class StarThresholdTest : public ScoreTest, public ::testing::WithParamInterface<StarCase> {};

// The thresholds are single-precision products: n = 1, 2, 4 and 7 land just above the whole
// number, so a total equal to it falls below.
TEST_P(StarThresholdTest, TotalGivesStars) {
  const StarCase c = GetParam();
  FillScores(c.categories, c.total);
  // The total is worked out here from the map, so it has to follow FillScores.
  Score::ScoreToStar();
  EXPECT_EQ(Score::allScore(), c.total);
  EXPECT_EQ(Score::starNum(), c.stars) << c.categories << " categories, total " << c.total;
}

// Each category adds about 30 to the limit for two stars and 60 to that for three. Three
// categories reach them at exactly 90 and 180, while four need 121 and 241 because of the
// rounding. With no categories both limits are 0, so a total of 0 earns three stars.
INSTANTIATE_TEST_SUITE_P(
    EveryThreshold, StarThresholdTest,
    ::testing::Values(
        StarCase{0, 0, 3}, StarCase{1, 29, 1}, StarCase{1, 30, 1}, StarCase{1, 31, 2},
        StarCase{1, 60, 2}, StarCase{1, 61, 3}, StarCase{2, 60, 1}, StarCase{2, 61, 2},
        StarCase{2, 120, 2}, StarCase{2, 121, 3}, StarCase{3, 89, 1}, StarCase{3, 90, 2},
        StarCase{3, 179, 2}, StarCase{3, 180, 3}, StarCase{3, 240, 3}, StarCase{4, 120, 1},
        StarCase{4, 121, 2}, StarCase{4, 240, 2}, StarCase{4, 241, 3}, StarCase{5, 149, 1},
        StarCase{5, 150, 2}, StarCase{5, 299, 2}, StarCase{5, 300, 3}, StarCase{6, 179, 1},
        StarCase{6, 180, 2}, StarCase{6, 359, 2}, StarCase{6, 360, 3}, StarCase{7, 210, 1},
        StarCase{7, 211, 2}, StarCase{7, 420, 2}, StarCase{7, 421, 3}, StarCase{7, 700, 3}));

TEST_F(ScoreTest, ChooseBrokenGrindLevelWithMaterialFortyGetsThreeStars) {
  Score::InitScore(
      1, LevelWith({GameState::Talk, GameState::Choose, GameState::Broken, GameState::Grind}));
  // Broken and Grind keep their 100 each, so the total is 240 over three categories, above the 180
  // needed.
  Score::SetScore(ScoreType::Material, 40);
  Score::ScoreToStar();
  EXPECT_EQ(Score::allScore(), 240);
  EXPECT_EQ(Score::starNum(), 3);
}

TEST_F(ScoreTest, StageRatingsMapPaletteBottleAndQuickTime) {
  Score::InitScore(1, LevelWith({GameState::Palette, GameState::Bottle1}));
  Score::SetScore(ScoreType::Palette, 65);
  Score::SetScore(ScoreType::Bottle, 60);
  // The order is palette, bottle, quick-time. 65 and 60 both rate 2, and the missing QTE category
  // rates 1.
  EXPECT_EQ(Score::GetStagesRate(), (std::array<int, 3>{2, 2, 1}));

  Score::InitScore(1, LevelWith({GameState::Palette, GameState::Bottle1, GameState::QTE}));
  Score::SetScore(ScoreType::Palette, 70);
  Score::SetScore(ScoreType::Bottle, 59);
  Score::SetScore(ScoreType::QTE, 100);
  // 70 is enough for a 3 in the palette, and 59 in the bottle drops to 1, so 60 is the lowest
  // value there that rates 2.
  EXPECT_EQ(Score::GetStagesRate(), (std::array<int, 3>{3, 1, 3}));
}

TEST_F(ScoreTest, TwoQuickTimeMissesLeaveZeroAndRateOne) {
  Score::InitScore(1, LevelWith({GameState::QTE}));
  Score::QTEMiss();
  EXPECT_EQ(Score::GetScore(ScoreType::QTE), 50);
  Score::QTEMiss();
  EXPECT_EQ(Score::GetScore(ScoreType::QTE), 0);
  EXPECT_EQ(Score::GetStagesRate()[2], 1);

  Score::InitScore(1, LevelWith({GameState::Choose}));
  Score::QTEMiss();  // a level without quick-time taps has nothing to lower
  EXPECT_FALSE(Score::HasScore(ScoreType::QTE));
  // Unlike SetScore, a miss without the category passes silently.
  EXPECT_FALSE(log.Contains("添加分数失败"));
}

TEST_F(ScoreTest, MaterialCheckCountsDistinctNeededPicks) {
  const std::vector<int> needs = {3, 5, 8};
  EXPECT_EQ(Score::MaterialValue({3, 5, 8}, needs), 100);
  EXPECT_EQ(Score::MaterialValue({8, 1, 5, 2, 3, 9}, needs), 100);  // extras cost nothing
  EXPECT_EQ(Score::MaterialValue({3, 3, 3}, needs), 60);            // one distinct id
  EXPECT_EQ(Score::MaterialValue({1, 2}, needs), 40);
  EXPECT_EQ(Score::MaterialValue({}, needs), 40);

  Score::InitScore(1, LevelWith({GameState::Choose}));
  Score::CalScore({5, 3}, needs);
  EXPECT_EQ(Score::GetScore(ScoreType::Material), 60);
}

TEST_F(ScoreTest, WriterValuesFollowTheirRules) {
  // Lower bounds are inclusive: 40 below best[0], 60 from 0.4, 100 from 0.5, and 40 again from
  // over[1] at 0.8.
  const std::vector<float> best = {0.4f, 0.5f};
  const std::vector<float> over = {0.5f, 0.8f, 1.0f};
  EXPECT_EQ(Score::LiquidValue(0.39f, best, over), 40);
  EXPECT_EQ(Score::LiquidValue(0.4f, best, over), 60);
  EXPECT_EQ(Score::LiquidValue(0.5f, best, over), 100);
  EXPECT_EQ(Score::LiquidValue(0.79f, best, over), 100);
  EXPECT_EQ(Score::LiquidValue(0.8f, best, over), 40);

  // The first argument divides 100, so zero needs its own answer, a full score.
  EXPECT_EQ(Score::PaletteValue(0, 0), 100);
  EXPECT_EQ(Score::PaletteValue(3, 1), 67);  // whole-number division: 100 - 33
  // Each miss costs 100 / 3 = 33, so three misses leave 1 and not 0; with two, 100 / 2 divides
  // evenly and nothing is left.
  EXPECT_EQ(Score::PaletteValue(3, 3), 1);
  EXPECT_EQ(Score::PaletteValue(2, 2), 0);

  EXPECT_EQ(Score::BottleValue(4, 4), 100);
  EXPECT_EQ(Score::BottleValue(4, 2), 60);
}

TEST_F(ScoreTest, ScoresBelongToTheirEngine) {
  Score::InitScore(1, LevelWith({GameState::QTE}));
  {
    // The new engine becomes the current one for this block; when it is destroyed, the fixture's
    // engine is current again with its scores intact.
    plat::Engine other;  // a fresh run starts from nothing
    EXPECT_TRUE(Score::scores().empty());
  }
  EXPECT_EQ(Score::scores().size(), 1u);
}

}  // namespace
