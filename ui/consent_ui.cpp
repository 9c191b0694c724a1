/*
 * Turns a tap on yes or no into one answer handed to Consent, then hides the card; the listeners
 * are added in Start and stay while the card is hidden.
 */
#include "ui/consent_ui.h"

#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "services/consent.h"
#include "ui/ui_base.h"

void ConsentUI::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("yesBtn", yesBtn);
  fields.GetRef("noBtn", noBtn);
}

void ConsentUI::Start() {
  if (plat::Button* b = yesBtn.Get()) b->onClick.AddListener([this] { Answer(true); });
  if (plat::Button* b = noBtn.Get()) b->onClick.AddListener([this] { Answer(false); });
}

void ConsentUI::Answer(bool yes) {
  Consent::Answer(ConsentChoice{yes, yes});
  gameObject()->SetActive(false);
}
