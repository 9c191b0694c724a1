#pragma once

#include "core/callbacks.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "ui/i_ui_base.h"

namespace plat {
class Animator;
class Button;
class CanvasGroup;
}  // namespace plat

// Told once that a screen's entry or exit animation has finished.
using EnterCompleteHander = Multicast<>;
using ExitCompleteHander = Multicast<>;

// The base of every screen: plays "OnEnter" and "OnExit" on the screen's animator, watches
// them from the frame hub and runs the one-shot handlers when they end.
// Template fields: "animator" and "canvasGroup" (paths; default the root's own components).
class UIBase : public plat::Component, public IUIBase {
 public:
  OLF_COMPONENT(UIBase)

  plat::Ref<plat::Animator> animator;
  plat::Ref<plat::CanvasGroup> canvasGroup;
  EnterCompleteHander enterHander;
  ExitCompleteHander exitHander;

  void OnEnter() override;
  void OnExit() override;
  void OnPause() final;
  void OnResume() final;
  virtual void CheckEnterComplete();
  virtual void CheckExitComplete();

  // True from the start of the exit until the screen is shown again.
  bool exiting() const { return exiting_; }
  // The button that leaves or closes this screen, which the back key stands for; none on a
  // screen that cannot be left that way.
  virtual plat::Button* BackButton() const { return nullptr; }

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  virtual void AddListeners() {}
  virtual void RemoveListeners() {}
  // Plays a click on the sound manager, if the scene has one.
  static void PlayClick();

 private:
  void StopWatching();
  bool exiting_ = false;
  bool exitPending_ = false;  // the exit check is on the frame hub
};
