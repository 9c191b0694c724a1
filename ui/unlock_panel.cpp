/*
 * Shows a sprite in a panel with one button, and hides the panel and sends the close message when
 * that is pressed. Awake records the panel with the engine before Start hides it, so Instance can
 * find it while it is inactive; the panel recorded last is the one returned.
 */
#include "ui/unlock_panel.h"

#include "core/constant.h"
#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {
struct LastPanel {
  plat::Ref<UnlockPanel> panel;
};
}  // namespace

UnlockPanel* UnlockPanel::Instance() {
  return plat::Engine::Current().Service<LastPanel>().panel.Get();
}

void UnlockPanel::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("itemImg", itemImg);
  fields.GetRef("getBtn", getBtn);
}

void UnlockPanel::Awake() { plat::Engine::Current().Service<LastPanel>().panel = this; }

void UnlockPanel::Start() {
  if (plat::Button* b = getBtn.Get()) b->onClick.AddListener([this] { ClickGet(); });
  gameObject()->SetActive(false);
  transform()->SetLocalScale(plat::Vec3(1.0f));
}

void UnlockPanel::OnEnable() {
  // ClickGet disables the button so that a second tap sends no second message, so each new showing
  // has to enable it again.
  if (plat::Button* b = getBtn.Get()) b->SetInteractable(true);
}

void UnlockPanel::OpenPanel(const std::string& sprite) {
  if (plat::Image* img = itemImg.Get()) img->SetSprite(sprite);
  gameObject()->SetActive(true);
}

void UnlockPanel::ClickGet() {
  if (plat::Button* b = getBtn.Get()) b->SetInteractable(false);
  gameObject()->SetActive(false);
  Frame::GameSystem::SendMessage(Constant::Message_CloseUnlock);
}
