/*
 * Checks the skill names and the seeded judgements that Habits draws for an automatic player. Two
 * Habits with equal skill and seed must give equal sequences, which the Draws helper collects into
 * one list for comparison. The two skills are then told apart by their totals over many draws, not
 * by single outcomes.
 */
#include "core/autoplay/autoplay_skill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AutoplaySkillTest, NamesReadBackAndOthersAreRefused) {
  for (AutoplaySkill s : {AutoplaySkill::Perfect, AutoplaySkill::Sloppy}) {
    EXPECT_EQ(ParseAutoplaySkill(ToString(s)), s);
  }
  // Names are matched exactly: a capital letter or a trailing space is enough to be refused.
  for (const char* bad : {"", "Perfect", "great", "sloppy "}) {
    EXPECT_FALSE(ParseAutoplaySkill(bad).has_value()) << bad;
  }
}

// Every judgement the player makes, drawn in turn.
std::vector<float> Draws(Habits& h, int n) {
  // Yes-or-no answers become 0 or 1, so one vector holds the whole sequence in the order drawn.
  std::vector<float> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(h.Reaction());
    out.push_back(static_cast<float>(h.PicksWrongMaterial()));
    out.push_back(static_cast<float>(h.PicksWrongFragrance()));
    out.push_back(static_cast<float>(h.TapsQteLate()));
    out.push_back(static_cast<float>(h.Between(0, 9)));
  }
  return out;
}

TEST(AutoplaySkillTest, TheSameSeedRepeatsEveryDrawAndAnotherSeedDoesNot) {
  Habits a(AutoplaySkill::Sloppy, 7), b(AutoplaySkill::Sloppy, 7), c(AutoplaySkill::Sloppy, 8);
  const auto first = Draws(a, 50);
  EXPECT_EQ(first, Draws(b, 50));
  EXPECT_NE(first, Draws(c, 50));
}

TEST(AutoplaySkillTest, APerfectPlayerMakesNoMistakesAndASloppyOneSome) {
  Habits perfect(AutoplaySkill::Perfect, 3), sloppy(AutoplaySkill::Sloppy, 3);
  int perfectMistakes = 0, sloppyMistakes = 0;
  for (int i = 0; i < 200; ++i) {
    for (Habits* h : {&perfect, &sloppy}) {
      // Eight judgements over 200 rounds give 1600 chances, and the sloppy count must fall between
      // 100 and 1400.
      const int m = h->PicksWrongPerfume() + h->PicksWrongMaterial() + h->PicksWrongFragrance() +
                    h->PoursPastMark() + h->AddsTooMuchWater() + h->PicksWrongBottle() +
                    h->TapsQteLate() + h->SendsVipAway();
      (h == &perfect ? perfectMistakes : sloppyMistakes) += m;
    }
  }
  EXPECT_EQ(perfectMistakes, 0);
  EXPECT_GT(sloppyMistakes, 100);
  EXPECT_LT(sloppyMistakes, 1400) << "now and then, not always";
  float perfectSum = 0.0f, sloppySum = 0.0f;
  for (int i = 0; i < 100; ++i) {
    const float r = perfect.Reaction();
    EXPECT_GT(r, 0.0f);
    perfectSum += r;
    sloppySum += sloppy.Reaction();
  }
  EXPECT_LT(perfectSum, sloppySum) << "a new player is slower to act";
}

}  // namespace
