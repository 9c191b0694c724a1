#pragma once

#include <array>
#include <map>
#include <vector>

#include "core/score_type.h"
#include "data/config/config_records.h"
#include "data/game_state.h"

// The current level's scores: one value per category the level has, the total and the stars.
// One set per run, kept in the engine; reached through these static names.
class Score {
 public:
  // The values behind the static names.
  struct State {
    int allScore = 0;
    int starNum = 0;
    std::map<ScoreType, int> scores;
    int levelNum = 1;
    Level level;
    std::vector<GameState> levelSteps;
  };

  static int& allScore();
  static int& starNum();
  static std::map<ScoreType, int>& scores();
  static int& levelNum();
  static Level& level();
  static std::vector<GameState>& levelSteps();

  // Fresh scores for the player's current level; called by the level reset.
  static void InitScore();
  // The same for a given level number and its row.
  static void InitScore(int levelNum, const Level& row);

  // Replaces a category's value; a category the level lacks is logged and left out.
  static void SetScore(ScoreType type, int value);
  static bool HasScore(ScoreType type);
  // The category's value, or `fallback` when the level lacks it.
  static int GetScore(ScoreType type, int fallback = 0);

  // Fixes allScore and starNum from the category values.
  static void ScoreToStar();
  // Ratings 1-3 of the palette, bottle and quick-time stages.
  static std::array<int, 3> GetStagesRate();

  // The raw material check: the distinct picked ids that the perfume needs, against the
  // perfume's list. Logs and sets Material.
  static void CalScore(const std::vector<int>& pickedIds, const std::vector<int>& materials);
  static int MaterialValue(const std::vector<int>& pickedIds, const std::vector<int>& materials);

  // The value a fill fraction v earns after a water drop.
  static int LiquidValue(float v, const std::vector<float>& best, const std::vector<float>& over);
  // The palette value for n dosing marks of which m got the wrong fragrance.
  static int PaletteValue(int n, int m);
  // The bottle value for the picked bottle's perfume against the perfume chosen for the order.
  static int BottleValue(int pickedPerfume, int chosenPerfume);
  // A missed quick-time button: 50 off the quick-time value, when the level has it.
  static void QTEMiss();

  static constexpr int kQTEMissCost = 50;

 private:
  static State& Get();
};
