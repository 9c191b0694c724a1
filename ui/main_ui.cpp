/*
 * Runs the menu between levels: it shows the day, its row of customers and the current order, and
 * leads on to the level, shop, skin and settings screens. Enabling wires the buttons and calls
 * Refresh, which copies day and level from the save and redraws the screen, and disabling undoes
 * the wiring. Guide and the click handlers rely on those copies, so Refresh has to run before
 * them. Leaving goes through UIManager, with the next screen opened from the closing callback,
 * while a level can start only from the Enter state that Refresh sets.
 */
#include "ui/main_ui.h"

#include <algorithm>

#include "core/constant.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "frame/task.h"
#include "platform/core/log.h"
#include "platform/scene/content_check.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ad_video_play.h"
#include "services/consent.h"
#include "services/game_analytics.h"
#include "ui/consent_ui.h"
#include "ui/ui_manager.h"
#include "ui/ui_text.h"

namespace {

// The day's label; its translation puts the number where "{0}" stands.
const std::string kDayFormat = "Day {0}";

// Level numbers start at 1 but client ids at 0: level 3 reads levels entry 2, and a ClientId of 5
// there reads peoples entry 5. Either one out of range gives null.
const People* PeopleOfLevel(int levelNumber) {
  GameData& data = GameData::Instance();
  if (levelNumber < 1 || levelNumber > static_cast<int>(data.levels.array.size())) return nullptr;
  const int id = data.levels.array[levelNumber - 1].ClientId;
  if (id < 0 || id >= static_cast<int>(data.peoples.array.size())) return nullptr;
  return &data.peoples.array[id];
}

void SetActive(plat::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

void MainUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  fields.GetRef("setBtn", setBtn);
  fields.GetRef("startBtn", startBtn);
  fields.GetRef("shopBtn", shopBtn);
  fields.GetRef("perfumeBtn", perfumeBtn);
  fields.Get("served", served);
  fields.Get("serving", serving);
  fields.Get("waiting", waiting);
  fields.Get("sentAway", sentAway);
  fields.GetRef("dayText", dayText);
  ReadRefList(fields, "clients", clients);
  fields.GetRef("talk", talk);
  fields.GetRef("talkImg", talkImg);
  fields.GetRef("talkText", talkText);
  fields.GetRef("specialPanel", specialPanel);
  fields.GetRef("videoBtn", videoBtn);
  fields.GetRef("noThanksBtn", noThanksBtn);
  fields.GetRef("vipPanel", vipPanel);
}

// With day 7 the untranslated format gives "Day 7". A translation that lacks the placeholder still
// shows the number, added at the end.
std::string MainUI::DayLabel(int day) {
  std::string label = Frame::TranslateText(kDayFormat);
  const size_t at = label.find("{0}");
  if (at == std::string::npos) return label + " " + std::to_string(day);
  return label.replace(at, 3, std::to_string(day));
}

void MainUI::Awake() {
  UIBase::Awake();
  if (Frame::MessageCenter* bus = Frame::MessageCenter::Instance()) {
    bus->add_handle(this);
    // Remembered so that OnDestroy removes the handler only if it was really added.
    registered_ = true;
  }
}

void MainUI::OnDestroy() {
  if (registered_) {
    if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
  }
  UIBase::OnDestroy();
}

void MainUI::message(const Frame::s_message& msg) {
  if (msg.m_type != Constant::Message_Language) return;
  if (plat::Text* t = dayText.Get()) t->SetText(DayLabel(day));
}

void MainUI::OnEnable() {
  AddListeners();
  Refresh();
  if (GameControl* gc = GameControl::Instance()) {
    SetActive(gc->coinUI.Get(), true);
    SetActive(gc->glass.Get(), true);
  }
  // ClickNoThanks switches this button off, so each new showing of the screen has to switch it on
  // again.
  if (plat::Button* b = noThanksBtn.Get()) b->SetInteractable(true);
  // Guide compares lv, which Refresh has just read, so it must stay after that call.
  Guide();
  ShowConsent();
}

// The card is created the first time consent is missing and kept for later showings. Once an
// answer exists, a card already made is only hidden, and none is created.
void MainUI::ShowConsent() {
  const bool ask = !Consent::Current().has_value();
  plat::GameObject* card = consentCard_.Get();
  if (!card && ask) {
    card = engine().resources().Instantiate(ConsentUI::kPath, transform());
    consentCard_ = card;
  }
  if (card) card->SetActive(ask);
}

void MainUI::OnDisable() {
  RemoveListeners();
  // Once EnterHander has run it clears this flag itself, so the handler is removed here only while
  // it is still waiting.
  if (guideAdded_) {
    enterHander.Remove(this, &MainUI::EnterHander);
    guideAdded_ = false;
  }
  // The store pointer belongs to this screen: it must not stay over the level or the skins.
  if (guideShown_) {
    guideShown_ = false;
    if (GameControl* gc = GameControl::Instance()) gc->TutorialGuid(false, nullptr, false);
  }
}

// Runs on every enable and depends on RemoveListeners at disable. Otherwise each return to the
// menu would add another listener and one tap would act several times.
void MainUI::AddListeners() {
  if (plat::Button* b = setBtn.Get()) b->onClick.AddListener([this] { ClickSet(); });
  if (plat::Button* b = startBtn.Get()) b->onClick.AddListener([this] { ClickStart(); });
  if (plat::Button* b = shopBtn.Get()) b->onClick.AddListener([this] { ClickShop(); });
  if (plat::Button* b = perfumeBtn.Get()) b->onClick.AddListener([this] { ClickSkin(); });
  if (plat::Button* b = videoBtn.Get()) b->onClick.AddListener([this] { ClickVideo(); });
  if (plat::Button* b = noThanksBtn.Get()) b->onClick.AddListener([this] { ClickNoThanks(); });
}

void MainUI::RemoveListeners() {
  for (plat::Button* b : {setBtn.Get(), startBtn.Get(), shopBtn.Get(), perfumeBtn.Get(),
                          videoBtn.Get(), noThanksBtn.Get()}) {
    if (b) b->onClick.RemoveAllListeners();
  }
}

void MainUI::Refresh() {
  GameData& data = GameData::Instance();
  const Player& p = data.jsonData.PlayerData;
  day = p.day;
  lv = p.level;
  // Level 1 is table entry 0. A number outside the table leaves level null, and the order's words
  // and picture then keep their last content.
  level = lv >= 1 && lv <= static_cast<int>(data.levels.array.size()) ? &data.levels.array[lv - 1]
                                                                      : nullptr;
  if (plat::Text* t = dayText.Get()) t->SetText(DayLabel(day));
  const People* who = PeopleOfLevel(lv);
  // A customer of type 1 gets the special panel with its video and no-thanks choices in place of
  // the start button.
  const bool vip = who && who->Type == 1;
  SetActive(vipPanel.Get(), vip);
  if (plat::Button* b = startBtn.Get()) b->gameObject()->SetActive(!vip);
  if (GameControl* gc = GameControl::Instance()) {
    gc->Init();
    // ClickStart moves on to Talk only from Enter, so this makes the menu ready for the next
    // start.
    gc->SetState(GameState::Enter);
  }
  CalClient();
  if (level) {
    if (plat::Text* t = talkText.Get()) t->SetText(Frame::TranslateText(level->ClientWords));
    if (plat::Image* img = talkImg.Get())
      img->SetSprite(Constant::path.Path_Perfume + level->ShowImg);
  }
  SetActive(specialPanel.Get(), level && level->Type == 2);
}

// Draws the day's customers from its list of levels. Markers are all hidden first, so a shorter
// day leaves none over from a longer one.
void MainUI::CalClient() {
  GameData& data = GameData::Instance();
  std::vector<int> list;
  if (day >= 1 && day <= static_cast<int>(data.days.array.size())) {
    list = data.days.array[day - 1].Level;
  }
  for (auto& marker : clients) {
    if (plat::Image* img = marker.Get()) img->gameObject()->SetActive(false);
  }
  // For levels 4, 5 and 6 with lv 5, i is 1: the first marker is served or sent away, the second
  // serving, the third waiting. If lv is not in the list, i equals its size and all count as past.
  const size_t i = static_cast<size_t>(std::find(list.begin(), list.end(), lv) - list.begin());
  // The day's stars so far, one entry per customer in order; 0 is one who was sent away.
  const std::vector<int>& stars = data.jsonData.PlayerData.dayProcess;
  for (size_t j = 0; j < list.size() && j < clients.size(); ++j) {
    plat::Image* img = clients[j].Get();
    if (!img) continue;
    // A past customer without an entry in the stars counts as served, not as sent away.
    const bool left = j < i && j < stars.size() && stars[j] == 0;
    img->SetSprite(left ? sentAway : j < i ? served : j == i ? serving : waiting);
    img->gameObject()->SetActive(true);
    const People* who = PeopleOfLevel(list[j]);
    plat::Transform* t = img->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(who && who->Type == 1);
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(who && who->Type == 2);
  }
}

void MainUI::Guide() {
  const Player& p = GameData::Instance().jsonData.PlayerData;
  // guideAdded_ keeps a second call from adding the same handler twice.
  if (lv == Constant::shopLv && !p.guideShop && !guideAdded_) {
    enterHander.Add(this, &MainUI::EnterHander);
    guideAdded_ = true;
  }
}

void MainUI::EnterHander() {
  guideAdded_ = false;
  // Tells OnDisable that the pointer is up and has to be taken down when the screen goes.
  guideShown_ = true;
  if (GameControl* gc = GameControl::Instance()) gc->TutorialGuid(true, shopBtn.Get(), false);
}

// Also called by ClickVideo once the ad has been watched, so both ways into a level share this
// path.
void MainUI::ClickStart() {
  // Nothing is played on content that has not passed its check.
  engine().Service<plat::ContentCheck>().Finish();
  if (GameControl* gc = GameControl::Instance()) gc->StartTiming = true;
  UIManager::Instance()->CloseUIThen([] {
    if (GameControl* gc = GameControl::Instance()) {
      // From any other state the level's start is only logged and not made, but the level screen
      // opens all the same.
      if (gc->State() == GameState::Enter) {
        const int level = GameData::Instance().jsonData.PlayerData.level;
        GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, std::to_string(level), "1",
                                           static_cast<int32_t>(gc->GameTime));
        gc->SetState(GameState::Talk);
        // A client still on the way in is not switched to the talking animation here.
        if (!gc->clientWalking()) gc->FirstPlayAnim(RoleAnim::Talk);
      } else {
        plat::Log::Info(std::string("当前状态机不是Enter:") + ToString(gc->State()));
      }
    }
    UIManager::Instance()->OpenUI(Constant::GameUI);
  });
  PlayClick();
}

void MainUI::ClickShop() {
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::ShopUI); });
  if (lv == Constant::shopLv) {
    if (GameControl* gc = GameControl::Instance()) gc->TutorialGuid(false, nullptr, false);
  }
  PlayClick();
}

void MainUI::ClickSkin() {
  UIManager::Instance()->CloseUIThen([] {
    if (GameControl* gc = GameControl::Instance()) gc->ShowSkinCamera(true);
    UIManager::Instance()->OpenUI(Constant::SkinUI);
  });
  PlayClick();
}

// Settings open on top: unlike the other buttons, this one does not close the menu first.
void MainUI::ClickSet() {
  UIManager::Instance()->OpenUI(Constant::SetUI);
  PlayClick();
}

void MainUI::ClickVideo() {
  if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
    ads->Eventid = 5;
    // The ad can end after the menu has been destroyed, so the callback asks the reference again
    // instead of using this.
    plat::Ref<MainUI> self(this);
    ads->PlayAdVideo(
        [self] {
          if (MainUI* ui = self.Get()) ui->ClickStart();
        },
        nullptr);
  }
  PlayClick();
}

void MainUI::ClickNoThanks() {
  // A second tap would skip another level.
  if (plat::Button* b = noThanksBtn.Get()) b->SetInteractable(false);
  // The customer is sent away: the level is skipped without reward, but the day still ends
  // and the table still wraps as after a played level, so the save never points past them.
  GameData::Instance().SkipLevel();
  if (GameControl* gc = GameControl::Instance()) gc->DeQueue(true);
  PlayClick();
  plat::Ref<MainUI> self(this);
  // The save has already moved on, but the menu is redrawn a second later, after the queue has
  // begun to change. The clients are refreshed even if the menu is gone by then.
  Frame::Task::After(1.0f, [self] {
    if (GameControl* gc = GameControl::Instance()) gc->RefreshClients();
    if (MainUI* ui = self.Get()) ui->Refresh();
  });
}
