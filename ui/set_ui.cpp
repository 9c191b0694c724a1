/*
 * Runs the settings screen: RefreshInfo paints the switches from the saved player data and the
 * consent answer each time the screen is enabled, and the click handlers change one setting and
 * store it. The pictures double as state, because Flip reads the shown picture to find the new
 * value, so they must match the stored data before a tap arrives.
 */
#include "ui/set_ui.h"

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "frame/sound_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "services/consent.h"
#include "ui/ui_manager.h"

void SetUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  fields.GetRef("closeBtn", closeBtn);
  fields.GetRef("sound", sound);
  fields.GetRef("shake", shake);
  fields.GetRef("analytics", analytics);
  fields.GetRef("ads", ads);
  fields.GetRef("language", language);
}

// RegisterButtons only adds handlers and clears none, so it belongs here rather than in OnEnable:
// registered twice, one tap would flip a switch and flip it straight back.
void SetUI::Start() { RegisterButtons(); }

void SetUI::OnEnable() { RefreshInfo(); }

void SetUI::RegisterButtons() {
  if (plat::Button* b = closeBtn.Get()) b->onClick.AddListener([this] { ClickClose(); });
  if (plat::Button* b = shake.Get()) b->onClick.AddListener([this] { ClickShake(); });
  if (plat::Button* b = sound.Get()) b->onClick.AddListener([this] { ClickSound(); });
  if (plat::Button* b = analytics.Get()) b->onClick.AddListener([this] { ClickConsent(true); });
  if (plat::Button* b = ads.Get()) b->onClick.AddListener([this] { ClickConsent(false); });
  if (plat::Button* b = language.Get()) b->onClick.AddListener([this] { ClickLanguage(); });
}

void SetUI::Show(plat::Button* button, bool on) {
  if (!button) return;
  plat::Transform* t = button->transform();
  if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(on);
  if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(!on);
}

// Takes the current state from child 0, so a switch showing "on" comes back false with child 1
// visible. A missing button or one without children reads as off.
bool SetUI::Flip(plat::Button* button) {
  if (!button || button->transform()->childCount() == 0) return false;
  plat::Transform* t = button->transform();
  const bool on = !t->GetChild(0)->gameObject()->activeSelf();
  Show(button, on);
  return on;
}

void SetUI::RefreshInfo() {
  const Player& p = GameData::Instance().jsonData.PlayerData;
  Show(sound.Get(), p.sound);
  Show(shake.Get(), p.shake);
  Show(language.Get(), p.language == Language::En);
  // Not answered yet counts as no.
  const ConsentChoice consent = Consent::Current().value_or(ConsentChoice{});
  Show(analytics.Get(), consent.analytics);
  Show(ads.Get(), consent.personalisedAds);
}

void SetUI::ClickConsent(bool analyticsSwitch) {
  // Starting from the stored answer keeps the switch that was not tapped as it was. With no answer
  // yet, a tap on analytics records a choice for both, ads staying at the default.
  ConsentChoice consent = Consent::Current().value_or(ConsentChoice{});
  if (analyticsSwitch) {
    consent.analytics = Flip(analytics.Get());
  } else {
    consent.personalisedAds = Flip(ads.Get());
  }
  Consent::Answer(consent);
  PlayClick();
}

void SetUI::ClickSound() {
  Player& p = GameData::Instance().jsonData.PlayerData;
  p.sound = Flip(sound.Get());
  // Without a sound manager the choice is still saved; only the music is left alone.
  if (Frame::SoundManager* manager = Frame::SoundManager::instance()) {
    if (p.sound) {
      manager->PlayOnce(Constant::sound.Main01Music, 1.0f, false);
    } else {
      manager->StopSound(Constant::sound.Main01Music, false);
    }
  }
  GameData::Instance().SaveJson();
}

void SetUI::ClickShake() {
  Player& p = GameData::Instance().jsonData.PlayerData;
  p.shake = Flip(shake.Get());
  // At once: the game's pulses stop with the switch, not only after a restart.
  Frame::Haptics::SetEnabled(p.shake);
  GameData::Instance().SaveJson();
}

void SetUI::ClickLanguage() {
  Player& p = GameData::Instance().jsonData.PlayerData;
  // Works from the saved value, not the picture, so a language other than En turns to En.
  p.language = p.language == Language::En ? Language::Ch : Language::En;
  Show(language.Get(), p.language == Language::En);
  GameData::Instance().SaveJson();
  // Sent last, so a listener that rewrites its text already finds the new language stored.
  Frame::GameSystem::SendMessage(Constant::Message_Language);
}

void SetUI::ClickClose() {
  UIManager::Instance()->CloseUI();
  PlayClick();
}

plat::Button* SetUI::BackButton() const { return closeBtn.Get(); }
