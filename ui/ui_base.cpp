#include "ui/ui_base.h"

#include "core/constant.h"
#include "core/game_manager.h"
#include "frame/sound_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/canvas_group.h"

void UIBase::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("animator", animator);
  fields.GetRef("canvasGroup", canvasGroup);
}

void UIBase::Awake() {
  if (!animator) animator = gameObject()->GetComponent<plat::Animator>();
}

void UIBase::OnDestroy() { StopWatching(); }

void UIBase::StopWatching() {
  if (!plat::Engine::CurrentOrNull()) return;
  GameManager::eventUpdate().Remove(this, &UIBase::CheckEnterComplete);
  GameManager::eventUpdate().Remove(this, &UIBase::CheckExitComplete);
}

void UIBase::OnEnter() {
  // An exit cut short never completes, so its one-shot handlers are dropped with it.
  if (exitPending_) {
    GameManager::eventUpdate().Remove(this, &UIBase::CheckExitComplete);
    exitHander.Clear();
    exitPending_ = false;
  }
  exiting_ = false;
  gameObject()->SetActive(true);
  transform()->SetAsLastSibling();
  if (!canvasGroup) canvasGroup = gameObject()->GetComponent<plat::CanvasGroup>();
  if (plat::CanvasGroup* group = canvasGroup.Get()) {
    group->interactable = true;
    group->blocksRaycasts = true;
  }
  plat::Animator* a = animator.Get();
  if (!a) return;
  a->Play(Constant::animator.Animator_UIEnter, -1, 0.0f);
  GameManager::eventUpdate().Remove(this, &UIBase::CheckEnterComplete);
  GameManager::eventUpdate().Add(this, &UIBase::CheckEnterComplete);
}

void UIBase::OnExit() {
  exiting_ = true;
  // A screen on its way out still covers what lies below but its buttons take no more taps:
  // a second tap on its close button neither closes it again nor reaches the screen under it.
  if (plat::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
  plat::Animator* a = animator.Get();
  if (!a) {
    gameObject()->SetActive(false);
    return;
  }
  a->Play(Constant::animator.Animator_UIExit, -1, 0.0f);
  GameManager::eventUpdate().Remove(this, &UIBase::CheckExitComplete);
  GameManager::eventUpdate().Add(this, &UIBase::CheckExitComplete);
  exitPending_ = true;
}

void UIBase::OnPause() {
  if (plat::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = false;
}

void UIBase::OnResume() {
  if (plat::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = true;
}

void UIBase::CheckEnterComplete() {
  plat::Animator* a = animator.Get();
  if (!a) return;
  const plat::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  if (info.normalizedTime < 1.0f || !info.IsName(Constant::animator.Animator_UIEnter)) return;
  GameManager::eventUpdate().Remove(this, &UIBase::CheckEnterComplete);
  if (!enterHander.empty()) {
    enterHander.Invoke();
    enterHander.Clear();
  }
}

void UIBase::CheckExitComplete() {
  plat::Animator* a = animator.Get();
  if (!a) return;
  const plat::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  if (info.normalizedTime < 1.0f || !info.IsName(Constant::animator.Animator_UIExit)) return;
  GameManager::eventUpdate().Remove(this, &UIBase::CheckExitComplete);
  exitPending_ = false;
  // Hidden before the handlers run, so a handler that opens this very screen again shows it
  // afresh (its enable hooks run and it refreshes).
  gameObject()->SetActive(false);
  transform()->SetAsFirstSibling();
  if (!exitHander.empty()) {
    ExitCompleteHander handlers = exitHander;
    exitHander.Clear();
    handlers.Invoke();
  }
}

void UIBase::PlayClick() {
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->PlayMulty(Constant::sound.Select_Click);
  }
}
