/*
 * Runs one visit to the chest screen, from the draw of the prizes to the return to the main
 * screen. OnEnable resets the widgets and draws; ClickChest takes a key and schedules
 * PlayOpenEffect and Reveal, and Reveal hands out the prize and saves. Button i of boxBtns always
 * goes with prize i of allChests. The mask goes up at a tap and comes down once coins are
 * revealed, the unlock panel closes or a video pays out. Delayed steps are kept in tasks_ so that
 * OnDisable can cancel them.
 */
#include "ui/box_ui.h"

#include <algorithm>

#include "core/constant.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "frame/message_center.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ad_video_play.h"
#include "services/game_analytics.h"
#include "services/game_system.h"
#include "ui/chest_draw.h"
#include "ui/coin_flight.h"
#include "ui/ui_manager.h"
#include "ui/ui_text.h"
#include "ui/unlock_panel.h"

namespace {

void SetActive(plat::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetActive(plat::Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

// Both ends are included, so a roll of 1 to 100 can give either. The generator lives in
// ChestRandom(), so each new Roll continues the same stream instead of restarting it; lo must not
// exceed hi.
ChestDraw::Roll SeededRoll() {
  return [](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(ChestRandom()); };
}

// The skin's icon, found among the scene's skin pictures.
std::string SkinIcon(int skinId) {
  const auto& skins = GameData::Instance().skins.array;
  GameControl* gc = GameControl::Instance();
  if (!gc || skinId < 0 || skinId >= static_cast<int>(skins.size())) return {};
  return gc->GetSprite(skins[skinId].Sprite, 0);
}

}  // namespace

void BoxUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  ReadRefList(fields, "boxBtns", boxBtns);
  fields.GetRef("bestImg", bestImg);
  fields.GetRef("bestCountText", bestCountText);
  fields.GetRef("keyTrans", keyTrans);
  std::vector<std::string> sprites;
  if (fields.Get("keySprites", sprites)) {
    // The target array has exactly two entries, so the length is checked before the copy. Entry 0
    // is drawn for a key the player holds, entry 1 for an empty slot.
    if (sprites.size() != keySprites.size()) fields.Fail("field \"keySprites\": held, empty");
    std::copy(sprites.begin(), sprites.end(), keySprites.begin());
  }
  fields.Get("coinSprite", coinSprite);
  fields.GetRef("watchPanel", watchPanel);
  fields.GetRef("videoBtn", videoBtn);
  fields.GetRef("noThanksBtn", noThanksBtn);
  fields.GetRef("mask", mask);
  fields.GetRef("guide", guide);
  // The nested object gets a reader of its own; when "data" is left out, the BoomData defaults
  // stay.
  if (const nlohmann::json* raw = fields.Raw("data")) {
    if (!raw->is_object()) fields.Fail("field \"data\": expected an object");
    plat::FieldReader sub(*raw, fields.context(), "BoxUI field \"data\"");
    data.Deserialize(sub);
    sub.Finish();
  }
}

void BoxUI::Start() {
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
}

void BoxUI::OnDestroy() {
  UIBase::OnDestroy();
  // A screen destroyed before its Start never joined the bus, so there is nothing to take off.
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

void BoxUI::message(const Frame::s_message& msg) {
  // After a skin prize the mask stays up behind the unlock panel; this message is what lowers it.
  if (msg.m_type == Constant::Message_CloseUnlock) SetActive(mask.Get(), false);
}

plat::Button* BoxUI::BackButton() const { return noThanksBtn.Get(); }

plat::Transform* BoxUI::Part(plat::Button* chest, int child) {
  if (!chest) return nullptr;
  plat::Transform* t = chest->transform();
  // Gives null for a child the chest lacks, which SetActive accepts. Only the upper bound is
  // checked, so child must not be negative.
  return child < t->childCount() ? t->GetChild(child) : nullptr;
}

void BoxUI::Later(float seconds, std::function<void()> action) {
  // The handle is kept for OnDisable to cancel; finished tasks also stay in the list until then.
  tasks_.push_back(Frame::Task::After(seconds, std::move(action)));
}

void BoxUI::OnEnable() {
  GameData& gameData = GameData::Instance();
  const Player& p = gameData.jsonData.PlayerData;
  day = p.day;
  lv = p.level;
  const auto& levels = gameData.levels.array;
  // Levels count from 1 while the table counts from 0: lv 6 reads levels[5]. A level outside the
  // table gives a default Level.
  level = lv >= 1 && lv <= static_cast<int>(levels.size()) ? levels[lv - 1] : Level{};
  lastBtns.clear();
  AddListeners();
  RefreshKey();
  InitChest();
  for (size_t i = 0; i < boxBtns.size(); ++i) {
    plat::Button* b = boxBtns[i].Get();
    // lastBtns starts with every chest index, even that of a missing button, and ClickChest takes
    // out the opened ones.
    lastBtns.push_back(static_cast<int>(i));
    if (!b) continue;
    b->SetInteractable(true);
    if (plat::Transform* chest = Part(b, 0)) {
      chest->gameObject()->SetActive(true);
      if (auto* anim = chest->gameObject()->GetComponent<plat::Animator>())
        anim->Play("Enter", -1, 0);
    }
    // Prize, effect and count may still be showing from the previous visit.
    for (int child = 1; child <= 3; ++child) SetActive(Part(b, child), false);
  }
  SetActive(watchPanel.Get(), false);
  if (plat::Button* b = videoBtn.Get()) {
    b->SetInteractable(true);
    b->gameObject()->SetActive(true);
  }
  if (plat::Button* b = noThanksBtn.Get()) {
    b->SetInteractable(true);
    if (auto* text = b->gameObject()->GetComponentInChildren<plat::Text>(true)) {
      // VideoCallback may have changed this label to "Exit" last time.
      text->SetText(Frame::TranslateText("No thanks"));
    }
  }
  SetActive(mask.Get(), false);
  videoCount = 0;
  // The coins won here fly to the counter, so it shows.
  if (GameControl* gc = GameControl::Instance()) SetActive(gc->coinUI.Get(), true);
  Services::GameSystem::DesignEvent(16, 0.0f, 1.0f);
  // The guide shows only at its level, and only until a chest has been tapped with it on screen.
  SetActive(guide.Get(), lv == kGuideLevel && !p.guideChest);
}

void BoxUI::OnDisable() {
  RemoveListeners();
  // Without this, a waiting step would still run on a closed screen. An effect whose hiding is
  // cancelled here is hidden by the next OnEnable.
  for (auto& task : tasks_) Frame::Task::Cancel(task);
  tasks_.clear();
}

void BoxUI::AddListeners() {
  // A wrong number is only logged; the loops work with whatever buttons there are.
  if (boxBtns.size() != kChests) plat::Log::Error("宝箱按钮数量错误");
  for (size_t i = 0; i < boxBtns.size(); ++i) {
    if (plat::Button* b = boxBtns[i].Get()) {
      const int index = static_cast<int>(i);
      // The index is captured by value, one for each button. The handlers hold a bare this, so
      // they rely on OnDisable to remove them.
      b->onClick.AddListener([this, index] { ClickChest(index); });
    }
  }
  if (plat::Button* b = videoBtn.Get()) b->onClick.AddListener([this] { ClickVideo(); });
  if (plat::Button* b = noThanksBtn.Get()) b->onClick.AddListener([this] { ClickNoThanks(); });
}

void BoxUI::RemoveListeners() {
  for (auto& ref : boxBtns) {
    // Takes off listeners added elsewhere too, not just those from AddListeners.
    if (plat::Button* b = ref.Get()) b->onClick.RemoveAllListeners();
  }
  if (plat::Button* b = videoBtn.Get()) b->onClick.RemoveAllListeners();
  if (plat::Button* b = noThanksBtn.Get()) b->onClick.RemoveAllListeners();
}

void BoxUI::RefreshKey() {
  const int key = GameData::Instance().jsonData.PlayerData.key;
  if (plat::Transform* slots = keyTrans.Get()) {
    for (int i = 0; i < slots->childCount(); ++i) {
      if (auto* img = slots->GetChild(i)->gameObject()->GetComponent<plat::Image>()) {
        // With 2 keys and three slots, slots 0 and 1 show as held and slot 2 as empty; keys beyond
        // the slots are not drawn.
        img->SetSprite(i < key ? keySprites[0] : keySprites[1]);
      }
    }
  }
  Services::GameSystem::DesignEvent(18, 0.0f, 1.0f);
}

// Draws a single prize and leaves allChests and best as they are.
Chest BoxUI::RandomBest() {
  return ChestDraw(GameData::Instance().chests.array, SeededRoll())
      .RandomBest(GameData::Instance().jsonData.PlayerData.skins);
}

Chest BoxUI::RandomChest() {
  // Passing allChests makes the draw avoid skins already lying in this visit's chests.
  return ChestDraw(GameData::Instance().chests.array, SeededRoll()).RandomChest(allChests);
}

void BoxUI::InitChest() {
  allChests = ChestDraw(GameData::Instance().chests.array, SeededRoll())
                  .Draw(GameData::Instance().jsonData.PlayerData.skins);
  CalBest();
}

void BoxUI::CalBest() {
  if (allChests.empty()) return;
  // Picks by rarity for the display only; the chests keep their prizes. Type -1 means coins and
  // shows an amount, while any other type is a skin id and shows just its icon.
  best = allChests[ChestDraw::CalBest(allChests)];
  plat::Log::Info("最好的宝箱id：" + std::to_string(best.Id));
  plat::Image* img = bestImg.Get();
  plat::Text* count = bestCountText.Get();
  if (best.Type == -1) {
    if (img) img->SetSprite(coinSprite);
    if (count) {
      count->gameObject()->SetActive(true);
      count->SetText("X " + std::to_string(best.Count));
    }
  } else {
    if (img) img->SetSprite(SkinIcon(best.Type));
    if (count) count->gameObject()->SetActive(false);
  }
}

void BoxUI::ClickChest(int index) {
  Player& p = GameData::Instance().jsonData.PlayerData;
  if (p.key <= 0) {
    Frame::GameSystem::ShowPromptDialogBox(Frame::TranslateText("Not enough key"));
    return;
  }
  // The same index looks up both the button and the prize, so it has to fit both lists.
  if (index < 0 || index >= static_cast<int>(boxBtns.size()) ||
      index >= static_cast<int>(allChests.size())) {
    return;
  }
  if (plat::GameObject* g = guide.Get(); g && g->activeSelf()) {
    g->SetActive(false);
    // Saved so that OnEnable does not bring the guide back on a later visit.
    p.guideChest = true;
    GameData::Instance().SaveJson();
  }
  Frame::Haptics::SoftImpact();
  // Stays up until the prize has been dealt with, so no second chest is opened meanwhile.
  SetActive(mask.Get(), true);
  plat::Button* button = boxBtns[index].Get();
  // An opened chest stays disabled for the rest of the visit; OnEnable enables it again.
  if (button) button->SetInteractable(false);
  if (plat::Transform* chest = Part(button, 0)) {
    if (auto* anim = chest->gameObject()->GetComponent<plat::Animator>()) anim->Play("Open", -1, 0);
  }
  // Counted from the tap, the effect starts at 0.8 s, the prize is revealed at 2.0 s and the
  // effect is hidden at 3.8 s. The Ref covers a screen destroyed in between.
  plat::Ref<BoxUI> self(this);
  Later(kEffectAfter, [self, index] {
    if (BoxUI* ui = self.Get()) ui->PlayOpenEffect(index);
  });
  // The key goes at the tap, not at the reveal, and before RefreshKey below, which draws the new
  // count.
  p.key -= 1;
  lastBtns.erase(std::remove(lastBtns.begin(), lastBtns.end(), index), lastBtns.end());
  // Copied, so the delayed reveal does not depend on allChests staying unchanged.
  const Chest prize = allChests[index];
  Later(kRevealAfter, [self, index, prize] {
    if (BoxUI* ui = self.Get()) ui->Reveal(index, prize);
  });
  RefreshKey();
}

void BoxUI::PlayOpenEffect(int index) {
  if (index < 0 || index >= static_cast<int>(boxBtns.size())) return;
  plat::Transform* fx = Part(boxBtns[index].Get(), 2);
  if (!fx) return;
  SetActive(fx, true);
  plat::Ref<plat::GameObject> shown(fx->gameObject());
  // Captures the effect object rather than the screen; SetActive ignores it if it is gone by then.
  Later(kEffectSeconds, [shown] { SetActive(shown.Get(), false); });
}

void BoxUI::Reveal(int index, const Chest& prize) {
  // The index is not checked again here: ClickChest has already done so.
  plat::Button* button = boxBtns[index].Get();
  SetActive(Part(button, 0), false);
  plat::Transform* prizeT = Part(button, 1);
  auto* prizeImg = prizeT ? prizeT->gameObject()->GetComponent<plat::Image>() : nullptr;
  Player& p = GameData::Instance().jsonData.PlayerData;
  if (prize.Type == -1) {
    plat::Log::Info("获得金币：" + std::to_string(prize.Count));
    GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins",
                                    static_cast<float>(prize.Count), "normal_reward", "box_obtain");
    // Coins open no panel, so no closing message will follow and the mask is lowered here.
    SetActive(mask.Get(), false);
    if (prizeImg) prizeImg->SetSprite(coinSprite);
    if (plat::Transform* count = Part(button, 3)) {
      if (auto* text = count->gameObject()->GetComponent<plat::Text>()) {
        text->SetText("X " + std::to_string(prize.Count));
      }
      count->gameObject()->SetActive(true);
    }
    const plat::Vec3 born = button ? button->transform()->position() : transform()->position();
    // The number of coins flown stays at 10 whatever the prize. The amount won travels as its own
    // argument, and this method does not add it to the player itself.
    FlyCoinsToCounter(data, kCoinsFlown, born, prize.Count);
  } else {
    // A skin the player already has stays once in the list; the panel shows it all the same.
    if (std::find(p.skins.begin(), p.skins.end(), prize.Type) == p.skins.end()) {
      p.skins.push_back(prize.Type);
    }
    const std::string icon = SkinIcon(prize.Type);
    if (prizeImg) prizeImg->SetSprite(icon);
    if (UnlockPanel* panel = UnlockPanel::Instance()) {
      panel->OpenPanel(icon);
    } else {
      SetActive(mask.Get(), false);  // no panel to close: the chests take taps again
    }
    const auto& skins = GameData::Instance().skins.array;
    // An id beyond the table counts as type 0. Type 2 then reports event 21, type 1 event 19 and
    // everything else event 20.
    const int type = prize.Type < static_cast<int>(skins.size()) ? skins[prize.Type].Type : 0;
    const int event = type == 2 ? 21 : type == 1 ? 19 : 20;
    Services::GameSystem::DesignEvent(event, static_cast<float>(prize.Type), 1.0f);
    plat::Log::Info("解锁皮肤id：" + std::to_string(prize.Type));
  }
  // Comes after the skin is added, so one save writes both the skin and the key count lowered at
  // the tap.
  GameData::Instance().SaveJson();
  // The video offer waits for the last key's prize to be revealed instead of covering the opening.
  if (p.key <= 0) SetActive(watchPanel.Get(), true);
  SetActive(prizeT, true);
}

void BoxUI::ClickVideo() {
  AdVideoPlay* ads = AdVideoPlay::Instance();
  if (!ads) return;
  ads->Eventid = kVideoPlacement;
  // The video can outlast the screen, so the reward callback checks that it still exists.
  plat::Ref<BoxUI> self(this);
  ads->PlayAdVideo(
      [self] {
        if (BoxUI* ui = self.Get()) ui->VideoCallback();
      },
      nullptr);
}

void BoxUI::VideoCallback() {
  SetActive(watchPanel.Get(), false);
  if (plat::Button* b = videoBtn.Get()) b->SetInteractable(true);
  if (plat::Button* b = noThanksBtn.Get()) b->SetInteractable(true);
  Player& p = GameData::Instance().jsonData.PlayerData;
  // Added before RefreshKey and SaveJson, which both read the count. From 0 keys, one video leads
  // to 2.
  p.key += kVideoKeys;
  Services::GameSystem::DesignEvent(17, 0.0f, 1.0f);
  RefreshKey();
  SetActive(mask.Get(), false);
  GameData::Instance().SaveJson();
  videoCount += 1;
  // The third video hides the video button, which limits the visit to 3 x 2 = 6 extra keys, and
  // leaving becomes the remaining choice.
  if (videoCount >= kMaxVideos) {
    if (plat::Button* b = videoBtn.Get()) b->gameObject()->SetActive(false);
    if (plat::Button* b = noThanksBtn.Get()) {
      if (auto* text = b->gameObject()->GetComponentInChildren<plat::Text>(true)) {
        text->SetText(Frame::TranslateText("Exit"));
      }
    }
  }
}

void BoxUI::ClickNoThanks() {
  // Both buttons are disabled so that a second tap while the screen fades cannot close it twice;
  // OnEnable turns them on again.
  if (plat::Button* b = videoBtn.Get()) b->SetInteractable(false);
  if (plat::Button* b = noThanksBtn.Get()) b->SetInteractable(false);
  CloseUI();
}

void BoxUI::CloseUI() {
  UIManager::Instance()->CloseUI();
  plat::Log::Info("UI Name:" + Constant::BoxUI.Name);
  // Captures nothing from this screen, since it may run after the screen has closed. Clients are
  // refreshed before the main screen opens, and only while the day is not complete.
  auto toMain = [] {
    GameControl* gc = GameControl::Instance();
    if (gc && !gc->dayComplete) gc->RefreshClients();
    UIManager::Instance()->OpenUI(Constant::MainUI);
  };
  GameControl* gc = GameControl::Instance();
  if (gc && gc->fade) {
    gc->PlayFade(kFadeProcess, toMain);
  } else {
    toMain();  // no fade in the scene: straight on rather than stuck on the chests
  }
}
