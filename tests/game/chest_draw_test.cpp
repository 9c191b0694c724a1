// The chest draw: which prizes a visit puts behind the nine chests.
#include "ui/chest_draw.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace {

Chest Coin(int id, int count, int weight, int weight2, int rarity = 1) {
  return Chest{id, -1, count, weight, weight2, rarity};
}
Chest SkinPrize(int id, int skin, int weight, int weight2, int rarity = 4) {
  return Chest{id, skin, 0, weight, weight2, rarity};
}

// A roll that hands out the given values in turn and records the ranges it was asked for.
struct Rolls {
  explicit Rolls(std::vector<int> v = {}) : values(std::move(v)) {}
  std::vector<int> values;
  std::vector<std::pair<int, int>> asked;
  size_t next = 0;
  ChestDraw::Roll roll() {
    return [this](int lo, int hi) {
      asked.emplace_back(lo, hi);
      return values.empty() ? lo : values[next++ % values.size()];
    };
  }
};

class ChestDrawTest : public testsupport::EngineTest {};

TEST_F(ChestDrawTest, TheFeaturedPrizeWalksTheWeightsOfTheCandidatesBelowTheirSum) {
  // Owned skin 5 and the entry without a featured weight are left out: candidates 10 + 15.
  const std::vector<Chest> table = {Coin(0, 20, 30, 10), SkinPrize(1, 5, 10, 40),
                                    SkinPrize(2, 6, 10, 0), SkinPrize(3, 7, 50, 15)};
  struct Case {
    int r;
    int id;
  };
  for (const Case& c : {Case{1, 0}, Case{10, 0}, Case{11, 3}, Case{24, 3}}) {
    Rolls rolls({c.r});
    EXPECT_EQ(ChestDraw(table, rolls.roll()).RandomBest({0, 1, 2, 5}).Id, c.id) << "r " << c.r;
    ASSERT_EQ(rolls.asked.size(), 1u);
    EXPECT_EQ(rolls.asked[0], std::make_pair(1, 24)) << "1 <= r < 25";
  }
  Rolls one;
  ChestDraw(std::vector<Chest>{Coin(0, 20, 100, 1)}, one.roll()).RandomBest({});
  EXPECT_EQ(one.asked[0], std::make_pair(1, 1)) << "a sum of 1 draws 1";
}

TEST_F(ChestDrawTest, FeaturedWeightsThatAddUpToNothingGiveACoinPrize) {
  const std::vector<Chest> table = {SkinPrize(0, 5, 50, 10), Coin(1, 50, 50, 0)};
  Rolls rolls;
  const Chest prize = ChestDraw(table, rolls.roll()).RandomBest({5});  // skin 5 is owned
  EXPECT_EQ(prize.Id, 1);
  EXPECT_EQ(prize.Type, -1);
  EXPECT_TRUE(rolls.asked.empty()) << "nothing to draw from";
}

TEST_F(ChestDrawTest, AnOrdinaryDrawSkipsSkinsAlreadyDrawnAndNeverLoopsForEver) {
  const std::vector<Chest> table = {Coin(0, 20, 40, 10), SkinPrize(1, 5, 60, 10)};
  const std::vector<Chest> drawnSkin = {table[1]};
  // 50 is the skin (already drawn), 10 the coins: the second roll decides.
  Rolls twice({50, 10});
  EXPECT_EQ(ChestDraw(table, twice.roll()).RandomChest(drawnSkin).Id, 0);
  EXPECT_EQ(twice.asked.size(), 2u);
  EXPECT_EQ(twice.asked[0], std::make_pair(1, 100));

  // Nothing but the drawn skin comes up: bounded redraws, then a coin prize.
  Rolls always({99});
  const Chest prize = ChestDraw(table, always.roll()).RandomChest(drawnSkin);
  EXPECT_EQ(prize.Type, -1);
  EXPECT_EQ(always.asked.size(), static_cast<size_t>(ChestDraw::kRedraws + 1));

  // A coin prize is never redrawn, drawn or not.
  Rolls coin({5});
  EXPECT_EQ(ChestDraw(table, coin.roll()).RandomChest({table[0]}).Id, 0);
  EXPECT_EQ(coin.asked.size(), 1u);
}

TEST_F(ChestDrawTest, WeightsShortOfTheRollLogAndGiveTheFirstEntry) {
  const std::vector<Chest> table = {SkinPrize(0, 5, 30, 10), Coin(1, 20, 30, 10)};
  Rolls rolls({80});
  log.Clear();
  EXPECT_EQ(ChestDraw(table, rolls.roll()).RandomChest({}).Id, 0);
  EXPECT_TRUE(log.Contains("随机有误！随机值：80 总权重值：60"));
}

TEST_F(ChestDrawTest, AVisitHoldsNinePrizesWithEachSkinAtMostOnce) {
  const std::vector<Chest> table = {Coin(0, 20, 40, 10), SkinPrize(1, 5, 30, 10),
                                    SkinPrize(2, 6, 30, 10)};
  std::mt19937 rng(3);
  auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int visit = 0; visit < 50; ++visit) {
    const std::vector<Chest> prizes = ChestDraw(table, roll).Draw({});
    ASSERT_EQ(prizes.size(), 9u);
    int five = 0, six = 0;
    for (const Chest& c : prizes) {
      five += c.Type == 5;
      six += c.Type == 6;
    }
    EXPECT_LE(five, 1);
    EXPECT_LE(six, 1);
  }
}

TEST_F(ChestDrawTest, TheBestPrizeIsTheFirstOfTheHighestRarity) {
  const std::vector<Chest> prizes = {Coin(0, 20, 1, 1, 2), SkinPrize(1, 5, 1, 1, 5),
                                     Coin(2, 20, 1, 1, 3), SkinPrize(3, 6, 1, 1, 5)};
  EXPECT_EQ(ChestDraw::CalBest(prizes), 1u);
  EXPECT_EQ(ChestDraw::CalBest({Coin(0, 20, 1, 1, 2)}), 0u);
}

}  // namespace
