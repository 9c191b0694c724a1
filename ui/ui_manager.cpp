/*
 * Keeps the open screens as a stack of descriptors and the screens made so far in a map, joined by
 * the descriptor's name. OpenUI makes or reuses a screen, starts its entry and pushes it, which
 * pauses the one below; CloseUI pops it, which resumes the one below, and then starts the exit. A
 * closed screen stays in the map, so the next OpenUI shows the same object again.
 */
#include "ui/ui_manager.h"

#include "core/game_manager.h"
#include "frame/object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

UIBase* UIManager::Find(const std::string& name) const {
  auto it = panels.find(name);
  return it == panels.end() ? nullptr : it->second.Get();
}

UIBase* UIManager::OpenUI(const UIType& type) {
  // Only the top is compared: a screen open lower in the stack is not detected.
  if (!panelStack.empty() && panelStack.top().Name == type.Name) {
    plat::Log::Info("UI已经打开:" + type.Name);
    return nullptr;
  }
  // A destroyed screen leaves an empty reference in the map; Find gives null for it too, and it is
  // made anew.
  UIBase* ui = Find(type.Name);
  if (!ui) {
    GameManager* gm = GameManager::Instance();
    plat::GameObject* obj =
        Frame::ObjectPool::Instance()->Create(type.Path, gm ? gm->uiParents.Get() : nullptr);
    if (!obj) return nullptr;  // the pool has logged the missing template
    ui = obj->GetComponent<UIBase>();
    if (!ui) {
      plat::Log::Error("未找到UI:" + type.Name);
      return nullptr;
    }
    panels[type.Name] = ui;
  }
  ui->OnEnter();
  PushUI(type);
  return ui;
}

void UIManager::PushUI(const UIType& ui) {
  // A descriptor without a path stands for none; it is pushed all the same.
  if (ui.Path.empty()) plat::Log::Error("UI为空！");
  if (!panelStack.empty()) {
    if (UIBase* current = Find(panelStack.top().Name)) current->OnPause();
  }
  panelStack.push(ui);
}

std::optional<UIType> UIManager::PopPanel() {
  if (panelStack.empty()) {
    plat::Log::Info("未发现UI");
    return std::nullopt;
  }
  std::optional<UIType> popped(panelStack.top());
  panelStack.pop();
  if (!panelStack.empty()) {
    if (UIBase* below = Find(panelStack.top().Name)) below->OnResume();
  }
  return popped;
}

UIBase* UIManager::CloseUI() {
  // Popped before the exit starts, so CurrentUI already names the screen below while this one is
  // still animating out.
  const std::optional<UIType> closed = PopPanel();
  if (!closed) return nullptr;  // nothing open: a late second tap closes nothing
  UIBase* ui = Find(closed->Name);
  if (!ui) {
    plat::Log::Error("未找到UI:" + closed->Name);
    return nullptr;
  }
  ui->OnExit();
  return ui;
}

bool UIManager::CloseUIThen(std::function<void()> then) {
  UIBase* closing = CloseUI();
  if (!closing) return false;
  // The handler is added after OnExit has begun; with an animator the end is checked from the
  // frame hub, so it is still in time.
  if (then) closing->exitHander.Add(closing, std::move(then));
  return true;
}

namespace {

// Whether a tap on the middle of the button would land on it rather than on what covers it.
bool TapWouldReach(plat::Button& button) {
  auto* rect = dynamic_cast<plat::RectTransform*>(button.transform());
  auto* canvas = button.gameObject()->GetComponentInParent<plat::Canvas>();
  auto* events = plat::Engine::Current().FindSystem<plat::EventSystem>();
  if (!rect || !canvas || !events) return false;
  plat::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so half their sum is the centre: (100, 40) and (300, 100) give
  // (200, 70).
  const plat::Vec2 middle = (plat::Vec2(corners[0]) + plat::Vec2(corners[2])) * 0.5f;
  const std::vector<plat::UiHit> hits = events->RaycastAll(canvas->CanvasToScreen(middle));
  if (hits.empty()) return false;
  return plat::EventSystem::FindHandler<plat::IPointerHandler>(hits.front().gameObject) == &button;
}

}  // namespace

bool UIManager::Back() {
  const std::optional<UIType> top = CurrentUI();
  UIBase* screen = top ? Find(top->Name) : nullptr;
  if (!screen || screen->exiting()) return false;
  plat::Button* button = screen->BackButton();
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable() ||
      !TapWouldReach(*button)) {
    return false;
  }
  button->onClick.Invoke();
  return true;
}

std::optional<UIType> UIManager::CurrentUI() const {
  if (panelStack.empty()) return std::nullopt;
  return panelStack.top();
}

// No screen gets its OnExit here; the next OpenUI of a name makes a new one.
void UIManager::Clear() {
  panels.clear();
  panelStack = {};
}
