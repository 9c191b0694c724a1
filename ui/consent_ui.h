#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Button;
}

// The privacy question of the first start: a small card over the main screen, which stays
// free to use, asking whether the game may record analytics (on this device only) and show
// ads picked for the player. It comes back on the main screen until it is answered; the
// settings screen changes the answer later.
// Template fields: "yesBtn" and "noBtn" (paths).
class ConsentUI : public plat::Component {
 public:
  OLF_COMPONENT(ConsentUI)

  static constexpr const char* kPath = "Prefabs/UI/ConsentUI";

  plat::Ref<plat::Button> yesBtn;
  plat::Ref<plat::Button> noBtn;

  // Both allowed, or neither; the card then goes.
  void Answer(bool yes);

  void Deserialize(plat::FieldReader& fields) override;
  void Start() override;
};
