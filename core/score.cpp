/*
 * Keeps the marks for one level in a State held by the current engine and turns them into stars
 * and stage ratings. InitScore must come first: it creates an entry for each scored step of the
 * level, and SetScore then changes existing entries but adds none. The functions ending in Value
 * are pure calculations that store nothing; CalScore and QTEMiss write their result through
 * SetScore. ScoreToStar reads whatever is stored at that moment, so it belongs after the last
 * change.
 */
#include "core/score.h"

#include <algorithm>
#include <set>
#include <string>

#include "data/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

bool Contains(const std::vector<GameState>& steps, GameState s) {
  return std::find(steps.begin(), steps.end(), s) != steps.end();
}

// Ratings of a stage value: 70 or more is 3, below 60 is 1, in between 2.
int Rate(int value) {
  if (value >= 70) return 3;
  if (value < 60) return 1;
  return 2;
}

}  // namespace

Score::State& Score::Get() { return plat::Engine::Current().Service<State>(); }

int& Score::allScore() { return Get().allScore; }
int& Score::starNum() { return Get().starNum; }
std::map<ScoreType, int>& Score::scores() { return Get().scores; }
int& Score::levelNum() { return Get().levelNum; }
Level& Score::level() { return Get().level; }
std::vector<GameState>& Score::levelSteps() { return Get().levelSteps; }

void Score::InitScore() {
  GameData& data = GameData::Instance();
  const Level* row = data.CurrentLevel();
  const int num = data.jsonData.PlayerData.level;
  // Without a row the old categories are cleared, so later SetScore calls are logged instead of
  // altering the previous level's marks.
  if (!row) {
    plat::Log::Error("Score: no level row for level " + std::to_string(num));
    State& s = Get();
    s.scores.clear();
    s.levelNum = num;
    s.level = Level{};
    s.levelSteps.clear();
    return;
  }
  InitScore(num, *row);
}

void Score::InitScore(int num, const Level& row) {
  State& s = Get();
  s.scores.clear();
  s.levelNum = num;
  s.level = row;
  s.levelSteps = row.stepStates;
  // Each step the level lists brings its category, in this order.
  struct Entry {
    GameState step;
    ScoreType type;
    int start;
  };
  // The start value matters for a stage that never reports: 100 leaves it at full marks, 0 drags
  // the total down. Steps Choose and QTE give Material 0 and QTE 100.
  static constexpr Entry kEntries[] = {
      {GameState::Choose, ScoreType::Material, 0},  {GameState::Broken, ScoreType::Broken, 100},
      {GameState::Grind, ScoreType::Grind, 100},    {GameState::Liquid, ScoreType::Liquid, 0},
      {GameState::Bottle1, ScoreType::Bottle, 100}, {GameState::Palette, ScoreType::Palette, 100},
      {GameState::QTE, ScoreType::QTE, 100},
  };
  for (const Entry& e : kEntries) {
    if (Contains(s.levelSteps, e.step)) s.scores[e.type] = e.start;
  }
}

void Score::SetScore(ScoreType type, int value) {
  auto& scores = Get().scores;
  // A lookup with [] would add the category, and ScoreToStar would then count one more in its
  // limits.
  auto it = scores.find(type);
  if (it == scores.end()) {
    plat::Log::Error(std::string("添加分数失败！不存在分数类型：") + ToString(type));
    return;
  }
  it->second = value;
}

bool Score::HasScore(ScoreType type) { return Get().scores.count(type) != 0; }

int Score::GetScore(ScoreType type, int fallback) {
  const auto& scores = Get().scores;
  auto it = scores.find(type);
  return it == scores.end() ? fallback : it->second;
}

void Score::ScoreToStar() {
  State& s = Get();
  int total = 0;
  for (const auto& [type, value] : s.scores) total += value;
  s.allScore = total;
  // Four categories make the limits about 120 and 240, so a total of 200 earns 2 stars and 260
  // earns 3.
  const int n = static_cast<int>(s.scores.size());
  // Single-precision products: for some n they land just above the whole-number threshold.
  const float full = static_cast<float>(100 * n);
  const float oneStarBelow = 0.3f * full;
  const float twoStarsBelow = 0.6f * full;
  const float all = static_cast<float>(s.allScore);
  if (oneStarBelow > all) {
    s.starNum = 1;
  } else if (twoStarsBelow > all) {
    s.starNum = 2;
  } else {
    s.starNum = 3;
  }
}

std::array<int, 3> Score::GetStagesRate() {
  // A stage the level lacks keeps the 1, which Rate also maps to 1.
  std::array<int, 3> rate{1, 1, 1};
  const auto& scores = Get().scores;
  if (auto it = scores.find(ScoreType::Palette); it != scores.end()) rate[0] = it->second;
  if (auto it = scores.find(ScoreType::Bottle); it != scores.end()) rate[1] = it->second;
  if (auto it = scores.find(ScoreType::QTE); it != scores.end()) rate[2] = it->second;
  for (int& r : rate) r = Rate(r);
  return rate;
}

int Score::MaterialValue(const std::vector<int>& pickedIds, const std::vector<int>& materials) {
  // The set drops repeats, and wrong ids cost nothing: picks {2, 2, 5} against {2, 3} count once
  // and give 60.
  std::set<int> needed;
  for (int id : pickedIds) {
    if (std::find(materials.begin(), materials.end(), id) != materials.end()) needed.insert(id);
  }
  const int count = static_cast<int>(needed.size());
  if (count == static_cast<int>(materials.size())) return 100;
  if (count >= 1) return 60;
  return 40;
}

void Score::CalScore(const std::vector<int>& pickedIds, const std::vector<int>& materials) {
  const int value = MaterialValue(pickedIds, materials);
  plat::Log::Info("材料加分：" + std::to_string(value));
  SetScore(ScoreType::Material, value);
}

int Score::LiquidValue(float v, const std::vector<float>& best, const std::vector<float>& over) {
  // With best {0.6, 0.8} and an over[1] of 0.95, a fill of 0.7 earns 60 and exactly 0.8 earns 100;
  // over[0] is not used.
  const float best0 = best.size() > 0 ? best[0] : 0.0f;
  const float best1 = best.size() > 1 ? best[1] : best0;
  const float over1 = over.size() > 1 ? over[1] : 1.0f;
  int value;
  if (v < best0) {
    value = 40;
  } else if (v < best1) {
    value = 60;
  } else if (v < over1) {
    value = 100;
  } else {
    value = 40;  // over-filled, whatever came before
  }
  return value;
}

int Score::PaletteValue(int n, int m) {
  // Guards the division below, which is in whole numbers: n = 3 and m = 1 give 100 - 33 = 67, and
  // three wrong marks leave 1.
  if (n == 0) return 100;
  return 100 - (100 / n) * m;
}

int Score::BottleValue(int pickedPerfume, int chosenPerfume) {
  return pickedPerfume == chosenPerfume ? 100 : 60;
}

void Score::QTEMiss() {
  // Checked first so that a miss on a level without this stage is not logged as an error.
  if (!HasScore(ScoreType::QTE)) return;
  SetScore(ScoreType::QTE, GetScore(ScoreType::QTE) - kQTEMissCost);
}
