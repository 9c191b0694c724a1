#pragma once

#include <string>
#include <vector>

#include "frame/i_message.h"
#include "platform/scene/ref.h"
#include "ui/ui_base.h"

struct Level;
namespace plat {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace plat

// The screen between levels: the day, the coins, a marker for each customer of the day, the
// current customer's wish, and the ways to the level, the store, the skins and the settings.
// Template fields: those of UIBase; "setBtn", "startBtn", "shopBtn", "perfumeBtn", "dayText",
// "talk", "talkImg", "talkText", "specialPanel" (paths); "served", "serving",
// "waiting", "sentAway" (sprite paths); "clients" (a list of paths of marker images); "videoBtn",
// "noThanksBtn", "vipPanel" (paths).
class MainUI : public UIBase, public Frame::IMessage {
 public:
  OLF_COMPONENT(MainUI)

  // "Day 3" in the player's language.
  static std::string DayLabel(int day);

  plat::Ref<plat::Button> setBtn;
  plat::Ref<plat::Button> startBtn;
  plat::Ref<plat::Button> shopBtn;
  plat::Ref<plat::Button> perfumeBtn;
  std::string served;
  std::string serving;
  std::string waiting;
  // A customer of the day who was sent away (a VIP without the video).
  std::string sentAway = "Sprites/UI/ClientLeft";
  plat::Ref<plat::Text> dayText;
  std::vector<plat::Ref<plat::Image>> clients;
  plat::Ref<plat::GameObject> talk;
  plat::Ref<plat::Image> talkImg;
  plat::Ref<plat::Text> talkText;
  plat::Ref<plat::GameObject> specialPanel;
  plat::Ref<plat::Button> videoBtn;
  plat::Ref<plat::Button> noThanksBtn;
  plat::Ref<plat::GameObject> vipPanel;
  int day = 1;
  int lv = 1;
  const Level* level = nullptr;

  void Refresh();
  void CalClient();
  void ClickStart();
  void ClickShop();
  void ClickSkin();
  void ClickSet();
  void ClickVideo();
  void ClickNoThanks();
  // At the store level, before the store guide is done, points at the store button once the
  // entry animation has finished.
  void Guide();
  // The privacy card over this screen while the player has not answered it.
  void ShowConsent();
  void EnterHander();
  // A language switch writes the day again in the new language.
  void message(const Frame::s_message& msg) override;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  bool registered_ = false;
  bool guideAdded_ = false;
  bool guideShown_ = false;
  plat::Ref<plat::GameObject> consentCard_;
};
