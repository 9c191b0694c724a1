#include "data/game_data.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "data/config/config_loader.h"
#include "data/save/save_codec.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/templates.h"

namespace {
constexpr int kChestLevel = 5;  // the level at which the chest guide hands out three keys
constexpr int kMaxKeys = 3;

// The time is in UTC, so stamps don't depend on the device's time zone.
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}
}  // namespace

GameData& GameData::Instance() { return plat::Engine::Current().Service<GameData>(); }

plat::PrefsStore& GameData::store() { return plat::Engine::Current().Service<plat::PrefsStore>(); }

void GameData::Init() {
  LoadCofig();
  ReadJson();
}

void GameData::LoadCofig() {
  // A table that fails its checks leaves the ones in use untouched.
  ConfigTables t;
  LoadConfigTables(plat::Engine::Current().resources().assetsDir() / "configs", t);
  // The cast picks the base class, so only the tables are replaced and jsonData stays. Pointers
  // from CurrentLevel and CurrentDay don't survive this.
  static_cast<ConfigTables&>(*this) = std::move(t);
}

bool GameData::KeepCopy(const std::string& text, const char* why) {
  // One copy per distinct text: a save that is read the same way on every start is kept once.
  const std::string prefix = std::string(kSaveKey) + ".";
  if (auto existing = store().FindKeyWithValue(prefix, text)) {
    lastBackupKey_ = *existing;
    return true;
  }
  std::string key = prefix + why + "." + TimeStamp();
  // Two copies in one second must not overwrite each other.
  for (int n = 2; store().HasKey(key); ++n) {
    key = prefix + why + "." + TimeStamp() + "-" + std::to_string(n);
  }
  if (!store().SetString(key, text)) return false;
  lastBackupKey_ = key;
  return true;
}

void GameData::ReadJson() {
  const std::optional<std::string> text = store().GetString(kSaveKey);
  if (!text || text->empty()) {
    InitData();
    return;
  }
  SaveCodec::ReadResult r = SaveCodec::Read(*text);
  if (!r.parsed) {
    if (!KeepCopy(*text, "unreadable")) {
      // Without a copy the stored text is the only one: it is not overwritten in this run.
      plat::Log::Error("the save could not be read (" + r.error + ") nor copied (" +
                       store().lastError() + "); it is left as it is and this run is not saved");
      saveHeld_ = true;
      jsonData = ::JsonData{};
      InitData();
      return;
    }
    plat::Log::Warning("the save could not be read (" + r.error + "); it was kept as \"" +
                       lastBackupKey_ + "\" and a new save was started");
    jsonData = ::JsonData{};
    InitData();
    return;
  }
  jsonData = std::move(r.data);
  const bool repaired = FitToTables(r.notes) || r.repaired;
  for (const auto& note : r.notes) plat::Log::Info("save: " + note);
  if (repaired) {
    // The text as it was is kept before anything is written over it.
    if (!KeepCopy(*text, "damaged")) {
      plat::Log::Error("some save fields could not be used and the old text could not be copied (" +
                       store().lastError() + "); it is left as it is and this run is not saved");
      saveHeld_ = true;
      return;
    }
    plat::Log::Warning(
        "some save fields could not be used and were set to defaults or into "
        "range; the old text was kept as \"" +
        lastBackupKey_ + "\"");
  }
  const bool upgraded = UpdateData();
  // The repaired save is stored at once, so the next start reads it as it stands.
  if (repaired && !upgraded) SaveJson();
}

bool GameData::FitToTables(std::vector<std::string>& notes) {
  Player& p = jsonData.PlayerData;
  bool changed = false;
  auto note = [&](const std::string& text) {
    notes.push_back(text);
    changed = true;
  };
  const int levelCount = static_cast<int>(levels.array.size());
  const int dayCount = static_cast<int>(days.array.size());
  if (levelCount > 0 && p.level > levelCount) {
    note("PlayerData.level " + std::to_string(p.level) + " is beyond the level table; the game " +
         "goes on at level 1 of day 1");
    p.level = 1;
    p.day = 1;
  }
  if (dayCount > 0 && p.day > dayCount) {
    // The day that lists the current level, else the first.
    int day = 1;
    for (int d = 0; d < dayCount; ++d) {
      const auto& list = days.array[static_cast<size_t>(d)].Level;
      if (std::find(list.begin(), list.end(), p.level) != list.end()) {
        day = d + 1;
        break;
      }
    }
    note("PlayerData.day " + std::to_string(p.day) + " is beyond the day table; it is now " +
         std::to_string(day));
    p.day = day;
  }
  int* lines[] = {&p.desk, &p.furniture, &p.decor};
  const char* lineNames[] = {"desk", "furniture", "decor"};
  for (size_t i = 0; i < 3 && i < shops.array.size(); ++i) {
    // One past the last price is a fully upgraded line.
    const int top = static_cast<int>(shops.array[i].Cost.size()) + 1;
    if (*lines[i] > top) {
      note(std::string("PlayerData.") + lineNames[i] + " " + std::to_string(*lines[i]) +
           " is beyond its upgrade line; it is now " + std::to_string(top));
      *lines[i] = top;
    }
  }
  const int skinCount = static_cast<int>(skins.array.size());
  if (skinCount > 0) {
    auto& owned = p.skins;
    const size_t before = owned.size();
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](int id) { return id >= skinCount; }),
                owned.end());
    if (owned.size() != before) {
      note("PlayerData.skins named " + std::to_string(before - owned.size()) +
           " skins the skin table does not have; they were left out");
    }
    // A worn skin must be an owned one of its own tool; the starting skins are added below.
    const bool startingSkinsAdded = owned.size() < 3;
    auto wearable = [&](int id, int tool) {
      if (id < 0 || id >= skinCount) return false;
      if (skins.array[static_cast<size_t>(id)].Type != tool) return false;
      const bool starting = id <= 2;
      return std::find(owned.begin(), owned.end(), id) != owned.end() ||
             (starting && startingSkinsAdded);
    };
    struct Worn {
      int* id;
      int tool;  // the skin table's Type: 0 plate, 1 hammer, 2 rod
      int fallback;
      const char* name;
    };
    const Worn worn[] = {{&p.skinPlate, 0, 0, "skinPlate"},
                         {&p.skinHammer, 1, 1, "skinHammer"},
                         {&p.skinGrind, 2, 2, "skinGrind"}};
    for (const Worn& w : worn) {
      if (wearable(*w.id, w.tool)) continue;
      note(std::string("PlayerData.") + w.name + " " + std::to_string(*w.id) +
           " is not an owned skin of its tool; it is now " + std::to_string(w.fallback));
      *w.id = w.fallback;
    }
  }
  return changed;
}

void GameData::InitData() {
  auto& skinsOwned = jsonData.PlayerData.skins;
  // Skins 0, 1 and 2 are the ones a new Player has selected as plate, hammer and grind.
  skinsOwned.push_back(0);
  skinsOwned.push_back(1);
  skinsOwned.push_back(2);
  jsonData.PlayerData.language = static_cast<Language>(Frame::GameSystem::AdaptLanguage());
  SaveJson();
}

bool GameData::UpdateData() {
  auto& skinsOwned = jsonData.PlayerData.skins;
  if (skinsOwned.size() >= 3) return false;
  skinsOwned.push_back(0);
  skinsOwned.push_back(1);
  skinsOwned.push_back(2);
  SaveJson();
  return true;
}

bool GameData::SaveJson() {
  if (saveHeld_) return false;
  plat::PrefsStore& s = store();
  if (!s.IsOpen()) {
    plat::Log::Error("the save could not be written: the preference store is not open");
    return false;
  }
  if (!s.SetString(kSaveKey, SaveCodec::Write(jsonData))) {
    plat::Log::Error("the save could not be written: " + s.lastError());
    return false;
  }
  return true;
}

int GameData::AddData(DataType type, int num) {
  Player& p = jsonData.PlayerData;
  switch (type) {
    case DataType::Gold: {
      // Coins stop at the limits of their type instead of wrapping round.
      p.gold = plat::SaturatingAdd(p.gold, num);
      auto msg = std::make_shared<Frame::s_message>();
      msg->m_type = "RefreshCoin";
      if (auto* bus = Frame::MessageCenter::Instance()) bus->add_message(msg);
      return p.gold;
    }
    case DataType::Level:
      return p.level = plat::SaturatingAdd(p.level, num);
    case DataType::Day:
      return p.day = plat::SaturatingAdd(p.day, num);
    case DataType::Gem:
      return p.gem = plat::SaturatingAdd(p.gem, num);
  }
  plat::Log::Error(std::string("未识别奖励类型：") + std::to_string(static_cast<int>(type)));
  return -1;
}

const Level* GameData::CurrentLevel() const {
  // Levels count from 1 and rows from 0, so level 1 is row 0.
  const int i = jsonData.PlayerData.level - 1;
  return i >= 0 && i < static_cast<int>(levels.array.size()) ? &levels.array[i] : nullptr;
}

const Day* GameData::CurrentDay() const {
  const int i = jsonData.PlayerData.day - 1;
  return i >= 0 && i < static_cast<int>(days.array.size()) ? &days.array[i] : nullptr;
}

bool GameData::AdvanceLevel(int stars) {
  // The stars go in first because NextLevel saves.
  jsonData.PlayerData.dayProcess.push_back(stars);
  return NextLevel();
}

bool GameData::SkipLevel() {
  // A customer sent away earns no stars; the entry keeps the day's list one per customer.
  jsonData.PlayerData.dayProcess.push_back(0);
  const bool dayComplete = NextLevel();
  if (dayComplete) {
    jsonData.PlayerData.dayProcess.clear();
    SaveJson();
  }
  return dayComplete;
}

bool GameData::NextLevel() {
  Player& p = jsonData.PlayerData;
  const int next = AddData(DataType::Level, 1);
  // The day is over unless its row lists the new level. For a day with levels {1, 2, 3}, going
  // from 2 to 3 stays in the day, while going from 3 to 4 ends it. A day without a row also counts
  // as over.
  bool dayComplete = true;
  if (const Day* day = CurrentDay()) {
    for (int l : day->Level) {
      if (l == next) dayComplete = false;
    }
  }
  if (dayComplete) AddData(DataType::Day, 1);
  // After the last level of the table the game starts over at the first day.
  if (p.level > static_cast<int>(levels.array.size())) {
    p.level = 1;
    p.day = 1;
  }
  SaveJson();
  return dayComplete;
}

bool GameData::CountLevelKey(int tempKey) {
  Player& p = jsonData.PlayerData;
  bool counted = false;
  // However large tempKey is, a level adds one key at most.
  if (tempKey > 0 && p.key < kMaxKeys) {
    p.key += 1;
    counted = true;
  }
  // The keys are set, not added, and the returned value doesn't reflect this top-up.
  if (!p.guideChest && p.level == kChestLevel) p.key = kMaxKeys;
  return counted;
}
