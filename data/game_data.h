#pragma once

#include <string>
#include <vector>

#include "data/config/config_tables.h"
#include "data/save/json_data.h"

namespace plat {
class PrefsStore;
}

// The game's data root: the player's save and the read-only tables (days, translation,
// levels, peoples, perfumes, rawMaterials, shops, skins, chests, fragrances, bodys, caps).
class GameData : public ConfigTables {
 public:
  // The run's instance, made on first use.
  static GameData& Instance();

  JsonData jsonData;

  // Loads the tables, then reads the save.
  void Init();
  // Loads the twelve tables from the assets folder; throws ConfigError naming file, row and field.
  void LoadCofig();
  // Reads the stored save. A text that cannot be used as it stands (not JSON, a value of the
  // wrong kind or out of range, a level, day or skin the tables do not have) is first kept
  // under "Data.<why>.<UTC time>", once per distinct text, and the repaired save is stored.
  void ReadJson();
  void InitData();
  // Adds the starting skins to an older save; true when it did (and saved).
  bool UpdateData();
  // Stores the save under "Data"; false (and logged) when the store refused it.
  bool SaveJson();
  int AddData(DataType type, int num);

  // The end of a finished level: records the stars, moves to the next level and, when the day
  // has no more levels, to the next day; after the last level of the table, back to level 1 of
  // day 1. Saves. Returns true when the day was completed.
  bool AdvanceLevel(int stars);
  // A customer sent away: the next level without stars or reward. A day whose last level is
  // skipped is over (its finished levels' stars are dropped, as no day panel shows them), and
  // the table wraps as after a played level. Saves. Returns true when the day was completed.
  bool SkipLevel();
  // Keys when the end screen opens: a key won in the level counts while fewer than three are
  // held; the chest guide level then tops the keys up to three. Returns true if a key counted.
  bool CountLevelKey(int tempKey);

  // The rows of the player's current level and day, or null outside the tables.
  const Level* CurrentLevel() const;
  const Day* CurrentDay() const;

  // Where the save text lives.
  static constexpr const char* kSaveKey = "Data";
  plat::PrefsStore& store();
  const std::string& lastBackupKey() const { return lastBackupKey_; }

 private:
  // Stores text under a copy key unless a copy of it exists; false when the store refused.
  bool KeepCopy(const std::string& text, const char* why);
  // Brings level, day, upgrade lines and skins into the tables; true (with notes) if it had to.
  bool FitToTables(std::vector<std::string>& notes);
  // One level on, the day on when it has no more levels, the wrap after the table; saves.
  bool NextLevel();
  std::string lastBackupKey_;
  // The stored text could not be copied: it is never written over in this run.
  bool saveHeld_ = false;
};
