#include "ui/main_ui.h"

#include <algorithm>

#include "core/constant.h"
#include "data/game_data.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ref_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_text.h"

namespace {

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
  fields.GetRef("dayText", dayText);
  ReadRefList(fields, "clients", clients);
  fields.GetRef("talk", talk);
  fields.GetRef("talkImg", talkImg);
  fields.GetRef("talkText", talkText);
  fields.GetRef("specialPanel", specialPanel);
}

void MainUI::OnEnable() {
  AddListeners();
  Refresh();
}

void MainUI::OnDisable() { RemoveListeners(); }

void MainUI::AddListeners() {
  if (plat::Button* b = setBtn.Get()) b->onClick.AddListener([this] { ClickSet(); });
  if (plat::Button* b = startBtn.Get()) b->onClick.AddListener([this] { ClickStart(); });
  if (plat::Button* b = shopBtn.Get()) b->onClick.AddListener([this] { ClickShop(); });
  if (plat::Button* b = perfumeBtn.Get()) b->onClick.AddListener([this] { ClickSkin(); });
}

void MainUI::RemoveListeners() {
  for (plat::Button* b : {setBtn.Get(), startBtn.Get(), shopBtn.Get(), perfumeBtn.Get()}) {
    if (b) b->onClick.RemoveAllListeners();
  }
}

void MainUI::Refresh() {
  GameData& data = GameData::Instance();
  const Player& p = data.jsonData.PlayerData;
  day = p.day;
  lv = p.level;
  level = lv >= 1 && lv <= static_cast<int>(data.levels.array.size()) ? &data.levels.array[lv - 1]
                                                                      : nullptr;
  if (plat::Text* t = dayText.Get()) t->SetText("Day " + std::to_string(day));
  // LEVEL FLOW: the level controller resets the scene for this level and enters `Enter` here.
  CalClient();
  if (level) {
    if (plat::Text* t = talkText.Get()) t->SetText(Frame::TranslateText(level->ClientWords));
    if (plat::Image* img = talkImg.Get())
      img->SetSprite(Constant::path.Path_Perfume + level->ShowImg);
  }
  SetActive(specialPanel.Get(), level && level->Type == 2);
}

void MainUI::CalClient() {
  GameData& data = GameData::Instance();
  std::vector<int> list;
  if (day >= 1 && day <= static_cast<int>(data.days.array.size())) {
    list = data.days.array[day - 1].Level;
  }
  for (auto& marker : clients) {
    if (plat::Image* img = marker.Get()) img->gameObject()->SetActive(false);
  }
  const size_t i = static_cast<size_t>(std::find(list.begin(), list.end(), lv) - list.begin());
  for (size_t j = 0; j < list.size() && j < clients.size(); ++j) {
    plat::Image* img = clients[j].Get();
    if (!img) continue;
    img->SetSprite(j < i ? served : j == i ? serving : waiting);
    img->gameObject()->SetActive(true);
    const People* who = PeopleOfLevel(list[j]);
    plat::Transform* t = img->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(who && who->Type == 1);
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(who && who->Type == 2);
  }
}

void MainUI::ClickStart() {
  // LEVEL FLOW: the level controller starts its clock, the Start progression event goes out
  // and the customer talks once the main screen has left.
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::GameUI); });
  PlayClick();
}

void MainUI::ClickShop() {
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::ShopUI); });
  PlayClick();
}

void MainUI::ClickSkin() {
  // LEVEL FLOW: the skin camera is switched on before the skin screen opens.
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::SkinUI); });
  PlayClick();
}

void MainUI::ClickSet() {
  UIManager::Instance()->OpenUI(Constant::SetUI);
  PlayClick();
}
