#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Button;
class Image;
}  // namespace plat

// The chest screen's panel for a skin prize: the skin's picture and a button that closes the
// panel and tells the chest screen ("CloseUnlock") that the chests take taps again.
// Template fields: "itemImg", "getBtn" (paths).
class UnlockPanel : public plat::Component {
 public:
  OLF_COMPONENT(UnlockPanel)

  // The last panel created, or null.
  static UnlockPanel* Instance();

  plat::Ref<plat::Image> itemImg;
  plat::Ref<plat::Button> getBtn;

  void OpenPanel(const std::string& sprite);
  void ClickGet();

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
};
