/*
 * Builds a full-screen ad card from UI objects in code and runs it down to a single end report.
 * Show creates the tree, adds the HouseAdCard component to its root and wires the two buttons; the
 * caller then sets onEnd and onClicked on the returned card. Update counts down and Close ends
 * early; both go through Finish, which removes the card and calls onEnd. The done_ flag makes the
 * first of them win.
 */
#include "services/house_ad_card.h"

#include <cmath>
#include <string>

#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Both anchors are the same point, so the size delta is the full size and does not depend on the
// parent's size.
plat::RectTransform* Child(plat::Scene& scene, const char* name, plat::Transform* parent,
                           plat::Vec2 anchor, plat::Vec2 position, plat::Vec2 size) {
  plat::RectTransform* rt = plat::CreateUiObject(scene, name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

plat::Text* Label(plat::Scene& scene, const char* name, plat::Transform* parent, float y,
                  plat::Vec2 size, const std::string& text, float fontSize, plat::Color color) {
  plat::RectTransform* rt = Child(scene, name, parent, {0.5f, 0.5f}, {0.0f, y}, size);
  auto* label = rt->gameObject()->AddComponent<plat::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  // The text must not catch taps, or the card button behind it would miss them.
  label->raycastTarget = false;
  return label;
}

// Read when the card is built, so a later language change does not alter a card on screen.
bool Chinese() { return Frame::GameSystem::GetPlayerLanguage() == 1; }

}  // namespace

// The callbacks are still empty on return. Even a length of zero ends in Update and not here, so
// the caller must set them before the next Update.
HouseAdCard* HouseAdCard::Show(plat::Scene& scene, float seconds, bool rewarded) {
  plat::RectTransform* root = plat::CreateUiObject(scene, "HouseAd", nullptr);
  root->gameObject()->AddComponent<plat::Canvas>()->SetSortOrder(kSortOrder);

  // The backdrop takes every tap that misses the card, so nothing below reacts.
  plat::RectTransform* backdrop = plat::CreateUiObject(scene, "Backdrop", root);
  // Anchors at opposite corners with a zero size delta stretch it over the whole root.
  backdrop->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  backdrop->SetSizeDelta({0.0f, 0.0f});
  backdrop->gameObject()->AddComponent<plat::Image>()->SetColor({0.05f, 0.04f, 0.08f, 0.78f});

  plat::RectTransform* card =
      Child(scene, "Card", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 1040.0f});
  auto* cardImage = card->gameObject()->AddComponent<plat::Image>();
  cardImage->SetSprite("Sprites/UI/PanelWhite");
  cardImage->SetType(plat::ImageType::Sliced);
  auto* cardButton = card->gameObject()->AddComponent<plat::Button>();

  const plat::Color ink{0.24f, 0.17f, 0.29f, 1.0f};
  Label(scene, "Title", card, 330.0f, {760.0f, 140.0f}, "Olfactra", 96.0f, ink);
  const std::string line =
      rewarded ? (Chinese() ? "看完广告即可领取奖励" : "Watch to the end to get your reward")
               : (Chinese() ? "香水小店，等你光临" : "Your perfume shop is waiting");
  Label(scene, "Subtitle", card, 180.0f, {760.0f, 120.0f}, line, 44.0f, ink);

  plat::RectTransform* pill =
      Child(scene, "Countdown", card, {0.5f, 0.5f}, {0.0f, -120.0f}, {260.0f, 260.0f});
  auto* pillImage = pill->gameObject()->AddComponent<plat::Image>();
  pillImage->SetSprite("Sprites/UI/PillDark");
  pillImage->SetType(plat::ImageType::Sliced);
  pillImage->raycastTarget = false;
  plat::Text* count =
      Label(scene, "Seconds", pill, 0.0f, {240.0f, 200.0f}, "", 120.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  count->SetBold(true);

  plat::RectTransform* close =
      Child(scene, "Close", card, {1.0f, 1.0f}, {-70.0f, -70.0f}, {110.0f, 110.0f});
  close->gameObject()->AddComponent<plat::Image>()->SetSprite("Sprites/UI/BtnClose");
  auto* closeButton = close->gameObject()->AddComponent<plat::Button>();

  auto* self = root->gameObject()->AddComponent<HouseAdCard>();
  // A negative length counts as 0. This keeps the shown number apart from -1, the starting mark of
  // shownSeconds_, so the first refresh does write the label.
  self->remaining_ = std::max(0.0f, seconds);
  self->rewarded_ = rewarded;
  self->close_ = closeButton;
  self->card_ = cardButton;
  self->countdown_ = count;
  // Fills the label, created empty, before the first Update.
  self->RefreshCountdown();
  // The listeners hold a Ref and test it on each tap, instead of keeping a raw pointer to the
  // card.
  plat::Ref<HouseAdCard> ref(self);
  closeButton->onClick.AddListener([ref] {
    if (HouseAdCard* c = ref.Get()) c->Close();
  });
  cardButton->onClick.AddListener([ref] {
    if (HouseAdCard* c = ref.Get(); c && c->onClicked) c->onClicked();
  });
  return self;
}

void HouseAdCard::Close() { Finish(false); }

plat::Button* HouseAdCard::closeButton() const { return close_.Get(); }
plat::Button* HouseAdCard::cardButton() const { return card_.Get(); }
const plat::Text* HouseAdCard::countdownText() const { return countdown_.Get(); }

void HouseAdCard::Update() {
  if (done_) return;
  remaining_ -= engine().time().unscaledDeltaTime;
  if (remaining_ <= 0.0f) {
    remaining_ = 0.0f;
    // The label is not refreshed to 0, as Finish removes the card.
    Finish(true);
    return;
  }
  RefreshCountdown();
}

void HouseAdCard::RefreshCountdown() {
  // Rounds up, so 4.2 s left shows 5, and 1 stays up until the time runs out. The text is set only
  // when this number changes, not on each frame.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (plat::Text* t = countdown_.Get()) t->SetText(std::to_string(seconds));
}

void HouseAdCard::Finish(bool watchedToEnd) {
  if (done_) return;
  done_ = true;
  // The handler moves to a local because the card that owns it is destroyed below; after Destroy
  // only locals are used. A moved-from std::function has an unspecified state, hence the explicit
  // reset that follows.
  auto end = std::move(onEnd);
  onEnd = nullptr;
  onClicked = nullptr;
  gameObject()->scene().Destroy(gameObject());
  if (end) end(watchedToEnd);
}
