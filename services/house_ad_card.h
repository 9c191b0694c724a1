#pragma once

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Button;
class Scene;
class Text;
}  // namespace plat

// The house ad on screen: a dark translucent backdrop over everything, a rounded card with a
// title, a countdown and a close button. The countdown runs on real time, so a paused game
// does not freeze the ad. It ends once: watched to the end, or closed early.
class HouseAdCard : public plat::Component {
 public:
  OLF_COMPONENT(HouseAdCard)

  // Draws above every other canvas.
  static constexpr int kSortOrder = 32000;

  // Builds the card tree at the scene root and starts the countdown.
  static HouseAdCard* Show(plat::Scene& scene, float seconds, bool rewarded);

  // watchedToEnd is false when the player closed it before the countdown ran out.
  std::function<void(bool watchedToEnd)> onEnd;
  std::function<void()> onClicked;

  float remaining() const { return remaining_; }
  bool rewarded() const { return rewarded_; }
  plat::Button* closeButton() const;
  plat::Button* cardButton() const;
  const plat::Text* countdownText() const;

  // What the close button does.
  void Close();

  void Update() override;

 private:
  void Finish(bool watchedToEnd);
  void RefreshCountdown();

  float remaining_ = 0.0f;
  bool rewarded_ = false;
  bool done_ = false;
  int shownSeconds_ = -1;
  plat::Ref<plat::Button> close_;
  plat::Ref<plat::Button> card_;
  plat::Ref<plat::Text> countdown_;
};
