#pragma once

#include <functional>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>

#include "core/ui_type.h"
#include "frame/singleton.h"
#include "platform/scene/ref.h"
#include "ui/ui_base.h"

// Opens and closes the screens by descriptor: creates each from its template once, keeps a
// stack of the open ones, pauses the one underneath and resumes it when the one above closes.
class UIManager : public Frame::Singleton<UIManager> {
 public:
  // Every screen made so far, by descriptor name.
  std::unordered_map<std::string, plat::Ref<UIBase>> panels;
  // The open screens; the top is the current one.
  std::stack<UIType> panelStack;

  // Shows the screen and makes it current; none when it already is current or cannot be made.
  UIBase* OpenUI(const UIType& type);
  // Starts the current screen's exit and returns it; none when nothing is open.
  UIBase* CloseUI();
  // Closes the current screen and runs then once its exit has finished; false (and nothing
  // runs) when there was nothing to close.
  bool CloseUIThen(std::function<void()> then);
  // Pauses the current screen and pushes ui.
  void PushUI(const UIType& ui);
  // Pops the current descriptor and resumes the screen below it.
  std::optional<UIType> PopPanel();
  std::optional<UIType> CurrentUI() const;
  // The back key: acts as the current screen's back or close button when a tap could reach
  // that button now (shown, interactable, nothing over it); true when it did.
  bool Back();
  // Forgets every screen and empties the stack.
  void Clear();

  // The live screen made for a descriptor name, or none.
  UIBase* Find(const std::string& name) const;

 private:
  friend class Frame::Singleton<UIManager>;
  UIManager() = default;
};
