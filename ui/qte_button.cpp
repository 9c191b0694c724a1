/*
 * Runs one timed button from the pool. OnEnable starts its clock and countdown, and Init gives it
 * a number and a place. A tap, the end of the countdown and the time check in Update compete to
 * finish it; whichever comes first clears alive, which turns the others away. The outcome goes out
 * through the message center with the button's number.
 */
#include "ui/qte_button.h"

#include <memory>
#include <random>

#include "core/constant.h"
#include "core/game_control.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "frame/ugui_sprite_animation.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_ui.h"

void QTEButton::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("button", button);
  fields.GetRef("rt", rt);
  fields.GetRef("fx", fx);
  fields.Get("existTime", existTime);
  fields.Get("width", width);
  fields.Get("height", height);
}

void QTEButton::Awake() {
  if (!button) button = gameObject()->GetComponent<plat::Button>();
  // The cast gives null when the object's transform is not a RectTransform; Init then leaves the
  // button where it is.
  if (!rt) rt = dynamic_cast<plat::RectTransform*>(transform());
  countdown_ = gameObject()->GetComponentInChildren<Frame::UGUISpriteAnimation>(true);
}

float QTEButton::Now() const { return static_cast<float>(engine().time().unscaledTime); }

void QTEButton::OnEnable() {
  alive = true;
  lifeTime = Now();
  if (plat::Button* b = button.Get()) {
    b->SetInteractable(true);
    b->onClick.AddListener([this] { ClickButton(); });
  }
  if (Frame::UGUISpriteAnimation* anim = countdown_.Get()) {
    // The old listener is dropped before a new one is added, so a reused button has one countdown
    // listener at a time.
    anim->OnCompleteHandle.RemoveListener(missedListener_);
    missedListener_ = anim->OnCompleteHandle.AddListener([this] { Missed(); });
    anim->Rewind(false);
  }
}

void QTEButton::OnDisable() {
  if (Frame::UGUISpriteAnimation* anim = countdown_.Get()) {
    anim->OnCompleteHandle.RemoveListener(missedListener_);
  }
  missedListener_ = 0;
  if (plat::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

void QTEButton::Init(int number) {
  count = number;
  std::mt19937& rng = GameUIRandom();
  // With the default width of 300, x falls between -300 and 300, so the area is twice width across
  // and twice height high.
  qtePos.x = std::uniform_real_distribution<float>(-width, width)(rng);
  qtePos.y = std::uniform_real_distribution<float>(-height, height)(rng);
  if (plat::RectTransform* r = rt.Get()) r->SetAnchoredPosition(plat::Vec2(qtePos.x, qtePos.y));
  if (plat::Button* b = button.Get()) b->gameObject()->SetActive(true);
  // A reused button may still show the effect from its last tap.
  if (plat::GameObject* effect = fx.Get()) effect->SetActive(false);
}

void QTEButton::Update() {
  // A button shown at 10.0 s with existTime 4 is missed on the first update after 14.0 s.
  if (!alive || Now() - lifeTime <= existTime) return;
  // Past its time on the real clock it counts as missed, so a slowed or stopped game clock,
  // which holds its countdown back, cannot leave the sequence waiting for it.
  Missed();
}

void QTEButton::ClickButton() {
  if (!alive) return;
  if (Frame::UGUISpriteAnimation* anim = countdown_.Get()) {
    anim->OnCompleteHandle.RemoveListener(missedListener_);
  }
  missedListener_ = 0;
  if (plat::Button* b = button.Get()) b->SetInteractable(false);
  alive = false;
  if (plat::GameObject* effect = fx.Get()) effect->SetActive(true);
  Send(Constant::Message_ClickQTE);
  if (GameControl* gc = GameControl::Instance()) gc->PlaySprinkle(count);
  // The delay leaves the effect visible for half a second; alive is already false, so Update
  // cannot report a miss meanwhile.
  Frame::ObjectPool::Instance()->Recycle(gameObject(), kRecycleDelay);
}

void QTEButton::Missed() {
  if (!alive) return;
  // Cleared before anything else, because both the countdown and Update can lead here.
  alive = false;
  Frame::ObjectPool::Instance()->Recycle(gameObject());
  Send(Constant::Message_QTEBadEffect);
}

void QTEButton::Send(const std::string& type) {
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  msg->m_site = count;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::Instance()) bus->add_message(msg);
}
