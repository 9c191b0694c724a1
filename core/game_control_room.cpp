// The room's upgradable parts: which level of each store line shows, and the sparkle of a
// part just bought.
#include <string>
#include <vector>

#include "core/game_control.h"
#include "data/config/config_error.h"
#include "data/config/config_limits.h"
#include "data/game_data.h"
#include "frame/task.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

void Show(plat::GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}

}  // namespace

// Indexes 0 and 1 have their own lists and any other value falls to decors. RoomLevel must map the
// same way, or a line would show by another line's level.
std::vector<plat::Ref<plat::GameObject>>& GameControl::RoomPart(int index) {
  return index == 0 ? desks : (index == 1 ? fornitures : decors);
}

int GameControl::RoomLevel(int index) {
  const Player& player = GameData::Instance().jsonData.PlayerData;
  return index == 0 ? player.desk : (index == 1 ? player.furniture : player.decor);
}

void GameControl::CheckRoom() {
  static const char* kFields[] = {"desks", "fornitures", "decors"};
  const auto& lines = GameData::Instance().shops.array;
  // i indexes the shop rows, kFields and RoomPart alike, so the rows must keep the order desk,
  // furniture, decoration, and kShopLines must not exceed the three names.
  for (int i = 0; i < ConfigLimits::kShopLines && i < static_cast<int>(lines.size()); ++i) {
    // A line reaches one level more than it has prices: the first comes free.
    const size_t levels = lines[i].Cost.size() + 1;
    const std::vector<plat::Ref<plat::GameObject>>& parts = RoomPart(i);
    // Empty references do not count: three prices mean four levels, so four entries with one of
    // them empty give present 3 and the start is stopped.
    size_t present = 0;
    for (const auto& part : parts) present += part ? 1 : 0;
    if (present < levels || parts.size() < levels) {
      throw ConfigError("Shop.json", i, "Cost",
                        std::to_string(levels) + " levels need " + std::to_string(levels) +
                            " room objects, but the scene's GameControl \"" + kFields[i] +
                            "\" holds " + std::to_string(present));
    }
  }
}

void GameControl::RefreshRoom() {
  for (int index = 0; index < ConfigLimits::kShopLines; ++index) {
    std::vector<plat::Ref<plat::GameObject>>& parts = RoomPart(index);
    const int level = RoomLevel(index);
    for (size_t i = 0; i < parts.size(); ++i) {
      // Levels count from 1: level 2 shows parts[1] and hides the rest, while level 0 or one
      // beyond the list hides them all.
      Show(parts[i].Get(), static_cast<int>(i) + 1 == level);
    }
  }
}

// The level is read from the player's data, so the purchase must be stored there before this call;
// otherwise the old part would sparkle.
void GameControl::UpgradeRoom(int index) {
  RefreshRoom();
  if (index != 0 && index != 1) index = 2;  // any other value is the decoration
  std::vector<plat::Ref<plat::GameObject>>& parts = RoomPart(index);
  const int level = RoomLevel(index);
  if (level < 1 || level > static_cast<int>(parts.size())) return;
  plat::GameObject* part = parts[level - 1].Get();
  if (!part) return;
  part->SetActive(true);
  PlayChildrenFx(part->transform(), kUpgradeFxSeconds);
}

void GameControl::PlayChildrenFx(plat::Transform* trans, float time) {
  if (!trans) return;
  if (trans->childCount() == 0) {
    plat::Log::Error("家具：" + trans->gameObject()->name() + "不存在子物体，无法播放特效");
    return;
  }
  std::vector<plat::Ref<plat::GameObject>> effects;
  for (int i = 0; i < trans->childCount(); ++i) {
    plat::Transform* child = trans->GetChild(i);
    if (child->childCount() == 0) continue;
    plat::GameObject* fx = child->GetChild(0)->gameObject();
    // Shown afresh, so a second purchase within the time starts its glitter again.
    fx->SetActive(false);
    fx->SetActive(true);
    effects.emplace_back(fx);
  }
  // The task holds its own copy of the references and does not touch this object; an effect
  // destroyed in the meantime reads as null and is skipped.
  Frame::Task::After(time, [effects] {
    for (const auto& fx : effects) Show(fx.Get(), false);
  });
}
