#pragma once

#include <array>
#include <memory>
#include <vector>

#include "data/config/config_records.h"
#include "platform/scene/ref.h"
#include "ui/ui_base.h"

struct Player;
namespace Frame {
class Task;
}
namespace plat {
class Button;
class GameObject;
class Text;
}  // namespace plat

// One upgradable part of the shop on the store screen.
struct ShopItem {
  int id = 0;  // 0 reception desk, 1 furniture, 2 decoration; the shop table's row
  plat::Ref<plat::Text> lvText;
  plat::Ref<plat::Button> itemBtn;
  plat::Ref<plat::Text> costText;
  // 0 the price label, 1 the video label, 2 the fully-upgraded label; exactly one shows.
  std::array<plat::Ref<plat::GameObject>, 3> labels;
};

// The store: the camera flies over the shop, and a tap on one of its three parts flies to it
// and buys its next level for coins or, where the price is 0, for a rewarded video.
// Template fields: those of UIBase; "closeBtn" (path); "shopItems" (a list of
// {"id", "lvText", "itemBtn", "costText", "labels": [price, video, max]}, paths).
class ShopUI : public UIBase {
 public:
  OLF_COMPONENT(ShopUI)

  plat::Ref<plat::Button> closeBtn;
  std::vector<ShopItem> shopItems;
  Player* player = nullptr;
  int lv = 0;
  int day = 0;
  Level level;
  bool finishGuide = false;
  int lastId = -1;

  void Refresh();
  void RefreshLabel(ShopItem& item, int playerLv);
  void ClickItem(int id);
  void AfterCamera(int id);
  void ItemCallback(int id);
  void SwitchGoods(bool open);
  void ClickClose();

  // Design events on a purchase, by part (0 desk, 1 furniture, 2 decoration).
  static constexpr int kDesignEvents[3] = {15, 13, 14};
  static constexpr const char* kItemIds[3] = {"Reception", "Furniture", "Decoration"};
  static constexpr int kVideoPlacement = 7;
  static constexpr const char* kNotEnoughGold = "Not enough dollar!";
  static constexpr float kGuideBackSeconds = 2.0f;

  plat::Button* BackButton() const override;

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  ShopItem* Item(int id);
  void CancelTasks();
  std::shared_ptr<Frame::Task> openTask_;   // listeners after the opening flight
  std::shared_ptr<Frame::Task> moveTask_;   // the purchase when the camera arrives
  std::shared_ptr<Frame::Task> guideTask_;  // listeners back after the guide
  bool guideShown_ = false;
};
