#include "data/game_data.h"

#include <chrono>
#include <ctime>

#include "data/config/config_loader.h"
#include "data/save/save_codec.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/templates.h"

namespace {
constexpr int kChestLevel = 5;  // the level at which the chest guide hands out three keys
constexpr int kMaxKeys = 3;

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
  static_cast<ConfigTables&>(*this) = std::move(t);
}

void GameData::KeepCopy(const std::string& text, const char* why) {
  std::string key = std::string(kSaveKey) + "." + why + "." + TimeStamp();
  // Two copies in one second must not overwrite each other.
  for (int n = 2; store().HasKey(key); ++n) {
    key = std::string(kSaveKey) + "." + why + "." + TimeStamp() + "-" + std::to_string(n);
  }
  if (store().SetString(key, text)) lastBackupKey_ = key;
}

void GameData::ReadJson() {
  const std::optional<std::string> text = store().GetString(kSaveKey);
  if (!text || text->empty()) {
    InitData();
    return;
  }
  SaveCodec::ReadResult r = SaveCodec::Read(*text);
  if (!r.parsed) {
    KeepCopy(*text, "unreadable");
    plat::Log::Warning("the save could not be read (" + r.error + "); it was kept as \"" +
                       lastBackupKey_ + "\" and a new save was started");
    jsonData = ::JsonData{};
    InitData();
    return;
  }
  jsonData = std::move(r.data);
  bool damaged = false;
  for (const auto& note : r.notes) {
    if (note.find("wrong kind") != std::string::npos) damaged = true;
  }
  if (damaged) {
    KeepCopy(*text, "damaged");
    plat::Log::Warning(
        "some save fields could not be read and took their defaults; the old text "
        "was kept as \"" +
        lastBackupKey_ + "\"");
  }
  for (const auto& note : r.notes) plat::Log::Info("save: " + note);
  UpdateData();
}

void GameData::InitData() {
  auto& skinsOwned = jsonData.PlayerData.skins;
  skinsOwned.push_back(0);
  skinsOwned.push_back(1);
  skinsOwned.push_back(2);
  jsonData.PlayerData.language = static_cast<Language>(Frame::GameSystem::AdaptLanguage());
  SaveJson();
}

void GameData::UpdateData() {
  auto& skinsOwned = jsonData.PlayerData.skins;
  if (skinsOwned.size() >= 3) return;
  skinsOwned.push_back(0);
  skinsOwned.push_back(1);
  skinsOwned.push_back(2);
  SaveJson();
}

bool GameData::SaveJson() {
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
      p.gold += num;
      auto msg = std::make_shared<Frame::s_message>();
      msg->m_type = "RefreshCoin";
      if (auto* bus = Frame::MessageCenter::Instance()) bus->add_message(msg);
      return p.gold;
    }
    case DataType::Level:
      return p.level += num;
    case DataType::Day:
      return p.day += num;
    case DataType::Gem:
      return p.gem += num;
  }
  plat::Log::Error(std::string("未识别奖励类型：") + std::to_string(static_cast<int>(type)));
  return -1;
}

const Level* GameData::CurrentLevel() const {
  const int i = jsonData.PlayerData.level - 1;
  return i >= 0 && i < static_cast<int>(levels.array.size()) ? &levels.array[i] : nullptr;
}

const Day* GameData::CurrentDay() const {
  const int i = jsonData.PlayerData.day - 1;
  return i >= 0 && i < static_cast<int>(days.array.size()) ? &days.array[i] : nullptr;
}

bool GameData::AdvanceLevel(int stars) {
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
  if (tempKey > 0 && p.key < kMaxKeys) {
    p.key += 1;
    counted = true;
  }
  if (!p.guideChest && p.level == kChestLevel) p.key = kMaxKeys;
  return counted;
}
