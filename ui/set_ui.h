#pragma once

#include "platform/scene/ref.h"
#include "ui/ui_base.h"

namespace plat {
class Button;
}

// The settings screen over the main screen: the sound and vibration switches and the language,
// saved at once, and the player's privacy answer: analytics recorded on this device, ads picked
// for them. Each switch shows its "on" picture as child 0 and its "off" picture as child 1; the
// language button shows "English" as child 0 and "中文" as child 1.
// Template fields: those of UIBase, and "closeBtn", "sound", "shake", "language", "analytics",
// "ads" (paths).
class SetUI : public UIBase {
 public:
  OLF_COMPONENT(SetUI)

  plat::Ref<plat::Button> closeBtn;
  plat::Ref<plat::Button> sound;
  plat::Ref<plat::Button> shake;
  plat::Ref<plat::Button> analytics;
  plat::Ref<plat::Button> ads;
  plat::Ref<plat::Button> language;

  void RegisterButtons();
  void RefreshInfo();
  void ClickSound();
  void ClickShake();
  // A flipped privacy switch is the player's answer, as on the first start's card.
  void ClickConsent(bool analyticsSwitch);
  // Switches between Chinese and English; the choice is saved and every shown text follows.
  void ClickLanguage();
  void ClickClose();
  plat::Button* BackButton() const override;

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;
  void Start() override;

 private:
  // Flips the switch's two pictures; true when it now shows "on".
  static bool Flip(plat::Button* button);
  static void Show(plat::Button* button, bool on);
};
