/*
 * Runs the store screen, where one tap leads through a camera flight to a purchase. Enabling fills
 * in levels and labels, starts the opening flight and attaches the button handlers only once it
 * ends. ClickItem flies to the part, AfterCamera pays with coins or a video, and ItemCallback
 * raises the level, saves and redraws. The label RefreshLabel leaves visible decides how
 * AfterCamera charges, so labels must be refreshed after a level changes. Delayed steps are held
 * as tasks, which leaving the screen cancels.
 */
#include "ui/shop_ui.h"

#include <string>

#include "core/constant.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/task.h"
#include "frame/utils.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"
#include "services/ad_video_play.h"
#include "services/game_analytics.h"
#include "services/game_system.h"
#include "tools/camera_control.h"
#include "ui/ui_manager.h"
#include "ui/ui_text.h"

namespace {

CameraControl* MainRig() {
  plat::Camera* cam = plat::Camera::main();
  return cam ? cam->gameObject()->GetComponent<CameraControl>() : nullptr;
}

// Moves the main camera to a store pose; the seconds the flight takes.
float FlyTo(int pose) {
  float delay = 0.0f;
  // Without a camera rig the delay stays 0, so the steps that wait for the flight are scheduled
  // with no wait.
  if (CameraControl* rig = MainRig()) rig->MoveToShop(pose, delay);
  return delay;
}

// Returns a pointer into the player's data so that ItemCallback can raise the level in place; an
// id outside 0 to 2 gives null.
int* PartLevel(Player& p, int id) {
  switch (id) {
    case 0:
      return &p.desk;
    case 1:
      return &p.furniture;
    case 2:
      return &p.decor;
    default:
      return nullptr;
  }
}

bool Shown(const plat::Ref<plat::GameObject>& o) { return o && o->activeSelf(); }

}  // namespace

void ShopUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  fields.GetRef("closeBtn", closeBtn);
  const nlohmann::json* list = fields.Raw("shopItems");
  if (!list) return;
  if (!list->is_array()) fields.Fail("field \"shopItems\": expected a list");
  // Sized first: the paths resolve into these items once the whole tree exists.
  shopItems.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    plat::FieldReader r((*list)[i], fields.context(),
                        "ShopUI shopItems[" + std::to_string(i) + "]");
    ShopItem& item = shopItems[i];
    r.Require("id", item.id);
    r.GetRef("lvText", item.lvText);
    r.GetRef("itemBtn", item.itemBtn);
    r.GetRef("costText", item.costText);
    const nlohmann::json* labels = r.Raw("labels");
    if (!labels || !labels->is_array() || labels->size() != item.labels.size()) {
      r.Fail("field \"labels\": three paths, price, video and max");
    }
    plat::TemplateContext* ctx = &r.context();
    for (size_t k = 0; k < item.labels.size(); ++k) {
      const std::string path = (*labels)[k].get<std::string>();
      plat::Ref<plat::GameObject>* slot = &item.labels[k];
      // Runs later and writes through the slot's address, so shopItems must not be resized in
      // between. The path is copied because the loop's string is gone by then.
      ctx->Defer([ctx, path, slot] {
        plat::GameObject* target = ctx->ResolvePath(path);
        if (!target) throw plat::AssetError("ShopUI: no label at \"" + path + "\"");
        *slot = target;
      });
    }
    r.Finish();
  }
}

ShopItem* ShopUI::Item(int id) {
  for (ShopItem& item : shopItems) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

void ShopUI::OnEnable() {
  GameData& data = GameData::Instance();
  player = &data.jsonData.PlayerData;
  day = player->day;
  lv = player->level;
  const auto& levels = data.levels.array;
  // Levels count from 1 and the table from 0: level 3 reads levels[2]. A level outside the table
  // gets a default Level.
  level = lv >= 1 && lv <= static_cast<int>(levels.size()) ? levels[lv - 1] : Level{};
  Refresh();
  const float flight = FlyTo(0);
  finishGuide = false;
  plat::Ref<ShopUI> self(this);
  Frame::Task::Cancel(openTask_);
  // The handlers wait for the flight, so a tap during it does nothing. The task holds a Ref and
  // checks it, since the screen may be gone when the task fires.
  openTask_ = Frame::Task::After(flight, [self] {
    ShopUI* ui = self.Get();
    if (!ui) return;
    ui->AddListeners();
    if (ui->lv == Constant::shopLv && !ui->player->guideShop) {
      ShopItem* furniture = ui->Item(1);
      if (GameControl* gc = GameControl::Instance()) {
        gc->TutorialGuid(true, furniture ? furniture->itemBtn.Get() : nullptr, false);
        ui->guideShown_ = true;
      }
    }
  });
  if (GameControl* gc = GameControl::Instance()) {
    if (plat::GameObject* glass = gc->glass.Get()) glass->SetActive(false);
  }
}

void ShopUI::OnDisable() {
  RemoveListeners();
  CancelTasks();
  // The pointer belongs to this screen; it never stays over the main screen.
  if (guideShown_) {
    guideShown_ = false;
    if (GameControl* gc = GameControl::Instance()) gc->TutorialGuid(false, nullptr, false);
  }
}

void ShopUI::CancelTasks() {
  Frame::Task::Cancel(openTask_);
  Frame::Task::Cancel(moveTask_);
  Frame::Task::Cancel(guideTask_);
}

void ShopUI::AddListeners() {
  if (plat::Button* b = closeBtn.Get()) {
    // Clearing first makes repeated calls harmless; this runs after the opening flight and again
    // after the guide, and a doubled handler would handle one tap twice.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] { ClickClose(); });
  }
  for (ShopItem& item : shopItems) {
    plat::Button* b = item.itemBtn.Get();
    if (!b) continue;
    b->SetInteractable(true);
    b->onClick.RemoveAllListeners();
    const int id = item.id;
    b->onClick.AddListener([this, id] { ClickItem(id); });
  }
}

void ShopUI::RemoveListeners() {
  if (plat::Button* b = closeBtn.Get()) b->onClick.RemoveAllListeners();
  for (ShopItem& item : shopItems) {
    if (plat::Button* b = item.itemBtn.Get()) b->onClick.RemoveAllListeners();
  }
}

void ShopUI::Refresh() {
  if (!player) return;
  for (ShopItem& item : shopItems) {
    const int* partLevel = PartLevel(*player, item.id);
    const int value = partLevel ? *partLevel : 1;
    if (plat::Text* t = item.lvText.Get()) {
      t->SetText(Frame::TranslateText("LV.") + std::to_string(value));
    }
    RefreshLabel(item, value);
  }
}

// Picks the one label to show from the price of the next level. With three costs, level 3 reads
// cost[2], while level 4 finds no entry and shows the max label. A price of 0 selects the video
// label. An id without a table row has no costs and also counts as fully upgraded.
void ShopUI::RefreshLabel(ShopItem& item, int playerLv) {
  const auto& lines = GameData::Instance().shops.array;
  const std::vector<int> none;
  const std::vector<int>& cost =
      item.id >= 0 && item.id < static_cast<int>(lines.size()) ? lines[item.id].Cost : none;
  size_t shown = 2;
  if (static_cast<int>(cost.size()) < playerLv) {
    if (plat::Button* b = item.itemBtn.Get()) b->SetInteractable(false);
  } else {
    const int price = cost[playerLv - 1];
    if (price != 0) {
      if (plat::Text* t = item.costText.Get()) t->SetText(std::to_string(price));
      shown = 0;
    } else {
      Services::GameSystem::DesignEvent(1, static_cast<float>(kVideoPlacement), 0.0f);
      shown = 1;
    }
  }
  for (size_t k = 0; k < item.labels.size(); ++k) {
    if (plat::GameObject* o = item.labels[k].Get()) o->SetActive(k == shown);
  }
}

void ShopUI::SwitchGoods(bool open) {
  for (ShopItem& item : shopItems) {
    if (plat::Button* b = item.itemBtn.Get()) b->SetInteractable(open);
  }
}

void ShopUI::ClickItem(int id) {
  // The camera was last sent to this part, so the purchase goes ahead without a flight.
  if (id == lastId) {
    AfterCamera(id);
  } else {
    // Pose 0 is the opening view, so part 1 uses pose 2. The items stay locked until the camera
    // arrives, which keeps a second tap from replacing the pending purchase.
    const float flight = FlyTo(id + 1);
    SwitchGoods(false);
    plat::Ref<ShopUI> self(this);
    Frame::Task::Cancel(moveTask_);
    moveTask_ = Frame::Task::After(flight, [self, id] {
      ShopUI* ui = self.Get();
      if (!ui) return;
      ui->AfterCamera(id);
      ui->SwitchGoods(true);
    });
  }
  lastId = id;
  // The first tap on a part ends the guide and is saved at once, so the guide does not return on a
  // later visit. Handlers are off for kGuideBackSeconds, then the pointer moves to the close
  // button. The purchase in moveTask_ is not affected by this.
  if (lv == Constant::shopLv && player && !player->guideShop) {
    if (GameControl* gc = GameControl::Instance()) gc->TutorialGuid(false, nullptr, false);
    guideShown_ = false;
    player->guideShop = true;
    GameData::Instance().SaveJson();
    finishGuide = true;
    RemoveListeners();
    plat::Ref<ShopUI> self(this);
    Frame::Task::Cancel(guideTask_);
    guideTask_ = Frame::Task::After(kGuideBackSeconds, [self] {
      ShopUI* ui = self.Get();
      if (!ui) return;
      ui->AddListeners();
      if (GameControl* gc = GameControl::Instance()) {
        gc->TutorialGuid(true, ui->closeBtn.Get(), false);
        ui->guideShown_ = true;
      }
    });
  }
  PlayClick();
}

void ShopUI::AfterCamera(int id) {
  ShopItem* item = Item(id);
  if (!item || !player) return;
  // With the max label showing, neither branch applies and nothing is bought.
  if (Shown(item->labels[0])) {
    plat::Text* cost = item->costText.Get();
    // The charge is read back from the label, so the player pays the number on the screen.
    const int price = cost ? std::atoi(cost->text().c_str()) : 0;
    if (player->gold < price) {
      Frame::GameSystem::ShowPromptDialogBox(Frame::TranslateText(kNotEnoughGold));
      return;
    }
    GameData::Instance().AddData(DataType::Gold, -price);
    GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", static_cast<float>(price),
                                    "Store_upgrade", id >= 0 && id < 3 ? kItemIds[id] : "");
    ItemCallback(id);
  } else if (Shown(item->labels[1])) {
    AdVideoPlay* ads = AdVideoPlay::Instance();
    if (!ads) return;
    ads->Eventid = kVideoPlacement;
    plat::Ref<ShopUI> self(this);
    // The level rises only from the reward callback. CancelTasks does not reach it, so a reward
    // that arrives after the screen is disabled still counts while the object exists.
    ads->PlayAdVideo(
        [self, id] {
          if (ShopUI* ui = self.Get()) ui->ItemCallback(id);
        },
        nullptr);
  }
}

void ShopUI::ItemCallback(int id) {
  int* partLevel = player ? PartLevel(*player, id) : nullptr;
  // This check also guards the kDesignEvents lookup below, which has entries for ids 0 to 2 only.
  if (!partLevel) {
    plat::Log::Error("未识别");
    return;
  }
  *partLevel += 1;
  Services::GameSystem::DesignEvent(kDesignEvents[id], static_cast<float>(*partLevel), 1.0f);
  GameData::Instance().SaveJson();
  Refresh();
  if (GameControl* gc = GameControl::Instance()) gc->UpgradeRoom(id);
}

plat::Button* ShopUI::BackButton() const { return closeBtn.Get(); }

void ShopUI::ClickClose() {
  // A purchase still waiting for its camera flight is called off with the visit.
  Frame::Task::Cancel(moveTask_);
  Frame::Task::Cancel(guideTask_);
  // The main screen is opened from the closing callback, which captures nothing and so does not
  // depend on this screen still existing.
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
  PlayClick();
  if (finishGuide || guideShown_) {
    guideShown_ = false;
    if (GameControl* gc = GameControl::Instance()) gc->TutorialGuid(false, nullptr, false);
  }
}
