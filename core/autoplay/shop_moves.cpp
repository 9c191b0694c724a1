// The built-in player between customers: the chest screen after the end screen, the store and
// the skins from the main screen, each played through the finger on what the screen shows.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/autoplay/auto_player.h"
#include "core/autoplay/autoplay_support.h"
#include "core/game_control.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tools/coin_ui.h"
#include "ui/box_ui.h"
#include "ui/main_ui.h"
#include "ui/shop_ui.h"
#include "ui/skin_ui.h"
#include "ui/unlock_panel.h"

using autoplay::Now;
using autoplay::ObjectOf;

namespace {

// How long a purchase may take: the camera flies to the part, then the part changes.
constexpr double kPurchaseSeconds = 5.0;
// How long a chest may take to open and show its prize.
constexpr double kChestSeconds = 4.0;
// A button seen for less than this, then gone, was not really on offer.
constexpr double kGlance = 1.0;
// How long the skin screen may take to lay out a kind's grid.
constexpr double kGridSeconds = 2.0;

int Number(const plat::Text* text) { return text ? std::atoi(text->text().c_str()) : 0; }

bool Shown(const plat::Ref<plat::GameObject>& o) { return ScreenView::Shown(o.Get()); }

}  // namespace

int AutoPlayer::CoinsShown() const {
  GameControl* gc = GameControl::instance();
  plat::GameObject* counter = gc ? gc->coinUI.Get() : nullptr;
  const auto* coins = counter ? counter->GetComponentInChildren<CoinUI>(true) : nullptr;
  return coins ? Number(coins->coinNum.Get()) : 0;
}

// --- The chest screen --------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayChestScreen() {
  auto* chest = dynamic_cast<BoxUI*>(Screen("BoxUI"));
  // Keys are the held pictures among the key slots.
  auto keysShown = [chest] {
    int keys = 0;
    plat::Transform* slots = chest ? chest->keyTrans.Get() : nullptr;
    for (int i = 0; slots && i < slots->childCount(); ++i) {
      const auto* img = slots->GetChild(i)->gameObject()->GetComponent<plat::Image>();
      if (img && ScreenView::Shown(img->gameObject()) && img->sprite() == chest->keySprites[0]) {
        ++keys;
      }
    }
    return keys;
  };
  while (chest && TopScreen() == "BoxUI") {
    if (AdOnScreen()) {
      co_await WatchAd();
      continue;
    }
    // A skin won shows in its panel: noted, to be worn later, and taken.
    UnlockPanel* panel = UnlockPanel::Instance();
    if (panel && view_.UiTapPoint(panel->getBtn.Get())) {
      const std::string picture = panel->itemImg ? panel->itemImg->sprite() : std::string();
      bool taken = false;
      co_await TapUi(ObjectOf(panel->getBtn.Get()), &taken, kGlance);
      if (taken && !picture.empty()) wonSkins_.push_back(picture);
      continue;
    }
    if (Shown(chest->watchPanel)) {
      // Out of keys: a video gives more to a player who takes videos, else the way out.
      const bool video = habits_.perfect() && view_.UiTapPoint(chest->videoBtn.Get());
      plat::Button* pick = video ? chest->videoBtn.Get() : chest->noThanksBtn.Get();
      bool tapped = false;
      co_await TapUi(ObjectOf(pick), &tapped);
      if (tapped && video) {
        const double asked = Now(engine_);
        while (!AdOnScreen() && Now(engine_) - asked < 3.0) co_await plat::NextFrame{};
        // No video to be had: leave instead.
        if (!AdOnScreen()) co_await TapUi(ObjectOf(chest->noThanksBtn.Get()));
      }
      continue;
    }
    plat::Button* closed = nullptr;
    for (const auto& b : chest->boxBtns) {
      if (b && view_.UiTapPoint(b.Get())) {
        closed = b.Get();
        break;
      }
    }
    if (keysShown() == 0 || !closed) {
      co_await plat::NextFrame{};
      continue;
    }
    const int before = keysShown();
    bool tapped = false;
    co_await TapUi(ObjectOf(closed), &tapped);
    // The chest opens and its prize comes before the next one is tapped.
    const double at = Now(engine_);
    while (tapped && keysShown() == before && Now(engine_) - at < kChestSeconds) {
      co_await plat::NextFrame{};
    }
    co_await plat::WaitSeconds{static_cast<float>(BoxUI::kRevealAfter)};
  }
  while (!ScreenOnTop("MainUI")) co_await plat::NextFrame{};
}

// --- The store ---------------------------------------------------------------------------------

plat::Routine AutoPlayer::VisitStore() {
  auto* main = dynamic_cast<MainUI*>(Screen("MainUI"));
  // Only worth the walk when the coins cover the cheapest price seen last time.
  if (!main || CoinsShown() < cheapestUpgrade_ || !view_.UiTapPoint(main->shopBtn.Get())) {
    co_return;
  }
  bool tapped = false;
  co_await TapUi(ObjectOf(main->shopBtn.Get()), &tapped);
  if (!tapped) co_return;
  while (!ScreenOnTop("ShopUI")) co_await plat::NextFrame{};
  auto* store = dynamic_cast<ShopUI*>(Screen("ShopUI"));
  co_await WaitCameraStill();
  int cheapest = INT_MAX;
  for (int bought = 0; store && bought < 12; ++bought) {
    // The parts on offer: a price the coins cover, or a video for a player who takes videos.
    const int coins = CoinsShown();
    const ShopItem* pick = nullptr;
    int pickPrice = INT_MAX;
    cheapest = INT_MAX;
    for (const ShopItem& item : store->shopItems) {
      if (!view_.UiTapPoint(item.itemBtn.Get())) continue;
      if (Shown(item.labels[0])) {
        const int price = Number(item.costText.Get());
        cheapest = std::min(cheapest, price);
        if (price <= coins && price < pickPrice) {
          pick = &item;
          pickPrice = price;
        }
      } else if (Shown(item.labels[1]) && habits_.perfect() && !pick) {
        pick = &item;
        pickPrice = 0;
      }
    }
    if (!pick) break;
    const std::string levelBefore = pick->lvText ? pick->lvText->text() : std::string();
    const plat::Ref<plat::Text> levelText = pick->lvText;
    const bool video = pickPrice == 0;
    tapped = false;
    co_await TapUi(ObjectOf(pick->itemBtn.Get()), &tapped);
    if (!tapped) break;
    const double at = Now(engine_);
    while (levelText && levelText->text() == levelBefore && Now(engine_) - at < kPurchaseSeconds) {
      if (AdOnScreen()) co_await WatchAd();
      co_await plat::NextFrame{};
    }
    // A video that never came leaves the part as it was: no use asking again.
    if (video && levelText && levelText->text() == levelBefore) break;
    co_await WaitCameraStill();
  }
  cheapestUpgrade_ = cheapest;
  if (store) co_await TapUi(ObjectOf(store->closeBtn.Get()));
  while (!ScreenOnTop("MainUI")) co_await plat::NextFrame{};
}

// --- The skins ---------------------------------------------------------------------------------

plat::Routine AutoPlayer::VisitSkins() {
  auto* main = dynamic_cast<MainUI*>(Screen("MainUI"));
  if (!main || wonSkins_.empty() || !habits_.perfect() ||
      !view_.UiTapPoint(main->perfumeBtn.Get())) {
    co_return;
  }
  bool tapped = false;
  co_await TapUi(ObjectOf(main->perfumeBtn.Get()), &tapped);
  if (!tapped) co_return;
  while (!ScreenOnTop("SkinUI")) co_await plat::NextFrame{};
  auto* skins = dynamic_cast<SkinUI*>(Screen("SkinUI"));
  co_await WaitCameraStill();
  // Each kind's tab in turn; a won skin shows its picture in the grid and is worn by a tap.
  const plat::Toggle* tabs[] = {skins ? skins->PlateToggle.Get() : nullptr,
                                skins ? skins->HammerToggle.Get() : nullptr,
                                skins ? skins->RodToggle.Get() : nullptr};
  for (const plat::Toggle* tab : tabs) {
    if (!tab || wonSkins_.empty()) continue;
    if (!tab->isOn()) co_await TapUi(ObjectOf(tab));
    const double since = Now(engine_);
    while (Now(engine_) - since < kGridSeconds) co_await plat::NextFrame{};
    for (SkinItem* cell : engine_.scene().FindObjectsOfType<SkinItem>()) {
      const plat::Image* picture = cell->itemImg.Get();
      if (!picture || !ScreenView::Shown(picture->gameObject())) continue;
      auto won = std::find(wonSkins_.begin(), wonSkins_.end(), picture->sprite());
      if (won == wonSkins_.end()) continue;
      const std::string icon = *won;
      co_await TapUi(ObjectOf(cell->button.Get()));
      std::erase(wonSkins_, icon);
      break;
    }
  }
  // A skin the grid did not show is not looked for again.
  wonSkins_.clear();
  if (skins) co_await TapUi(ObjectOf(skins->backBtn.Get()));
  while (!ScreenOnTop("MainUI")) co_await plat::NextFrame{};
}
