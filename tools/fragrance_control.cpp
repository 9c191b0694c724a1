/*
 * Carries a held fragrance bottle to its pouring pose, shows its stream and reports pouring on the
 * message bus. Update does this each frame while isFollow and CanClick are both set; Back ends the
 * hold and chains rotation, move and Arrived, which makes the bottle clickable again. Messagetype
 * is 1 once a pour has been scheduled and 0 after its pause was sent, so neither message repeats
 * every frame.
 */
#include "tools/fragrance_control.h"

#include <cstdlib>
#include <utility>

#include "core/constant.h"
#include "frame/message_center.h"
#include "frame/task.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/view/camera.h"
#include "tools/level_link.h"
#include "tools/tool_support.h"

namespace {

constexpr float kFollowTime = 0.2f;
constexpr float kBackRotateTime = 0.1f;
constexpr float kBackMoveTime = 0.2f;
constexpr float kPourDelay = 0.5f;
// Where the stream leaves the neck of a left or a right bottle.
const plat::Vec3 kLeftStream(0.0029f, 0.052f, 0.0f);
const plat::Vec3 kRightStream(-0.005f, 0.05f, 0.0f);

// A bottle message; an empty name sends none.
void Send(const std::string& type, const std::string& bottle) {
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  if (!bottle.empty()) msg->m_string.push_back(bottle);
  Frame::MessageCenter::Instance()->add_message(std::move(msg));
}

// Any other slot name, and a bottle without a parent, counts as right.
bool IsLeftSlot(const plat::Transform* slot) {
  return slot && (slot->gameObject()->name() == "Pos_0" || slot->gameObject()->name() == "Pos_1");
}

}  // namespace

const plat::Vec3 FragranceControl::kLeftOffset(0.079f, 0.02f, 0.0f);
const plat::Vec3 FragranceControl::kRightOffset(-0.061f, 0.011f, 0.0f);

// The angle is cut to a whole number, then accepted from 89 to 99 or from 261 to 271: 99.9 becomes
// 99 and passes, 88.9 becomes 88 and fails. The second range serves left bottles, whose -94
// degrees equals 266.
bool FragranceControl::IsTilted(float localZDegrees) {
  const int z = static_cast<int>(localZDegrees);
  return std::abs(z - 94) <= 5 || std::abs(z - 266) <= 5;
}

void FragranceControl::Deserialize(plat::FieldReader& f) { f.GetRef("Liquid", Liquid); }

void FragranceControl::Awake() {
  if (!Liquid) Liquid = transform()->Find("Liquid");
  InitSlot();
}

// Localpos is the pouring point in the slot's own space, because Update moves the bottle by local
// position; it is wrong for any other parent. Without a slot or a point, Localpos and PosZ keep
// their earlier values.
void FragranceControl::InitSlot() {
  CanClick = true;
  plat::Transform* slot = transform()->parent();
  Left = IsLeftSlot(slot);
  if (plat::Transform* stream = Liquid.Get()) {
    stream->SetLocalPosition(Left ? kLeftStream : kRightStream);
  }
  LevelLink* level = tools::Level();
  plat::Transform* point = level ? level->PourPoint(Left) : nullptr;
  if (!slot || !point) return;
  Localpos = slot->InverseTransformPoint(point->position());
  if (const plat::Camera* camera = plat::Camera::main()) {
    PosZ = camera->WorldToScreenPoint(point->position()).z;
  }
}

void FragranceControl::ShowStream(bool show) {
  if (plat::Transform* stream = Liquid.Get()) stream->gameObject()->SetActive(show);
}

void FragranceControl::Update() {
  if (!isFollow || !CanClick) return;
  plat::Transform* t = transform();
  const std::string& bottle = gameObject()->name();
  if (Stop || !IsTilted(t->localEulerAngles().z)) {
    if (Messagetype == 1) {
      Messagetype = 0;
      Send(Constant::Message_LiquidFragrancePause, bottle);
    }
    ShowStream(false);
  } else {
    ShowStream(true);
    if (Messagetype == 0) {
      // Set before the delay runs out, so one task is started per pour. The stream shows at once,
      // the message follows after kPourDelay.
      Messagetype = 1;
      plat::Ref<FragranceControl> self = this;
      task = Frame::Task::After(kPourDelay, [self] {
        if (FragranceControl* fc = self.Get()) {
          Send(Constant::Message_LiquidFragrance, fc->gameObject()->name());
        }
      });
    }
  }
  // A fresh short move each frame eases the bottle into the pose wherever it was.
  plat::Tweens::Kill(gameObject());
  plat::Tweens::LocalMove(t, Localpos + (Left ? kLeftOffset : kRightOffset), kFollowTime)
      .SetEase(plat::Ease::Linear);
  // A bottle that has run dry rights itself in the hand, so the player sees why it stopped.
  const float tilt = Stop ? 0.0f : (Left ? -kTiltDegrees : kTiltDegrees);
  plat::Tweens::LocalRotate(t, plat::Vec3(0.0f, 0.0f, tilt), kFollowTime)
      .SetEase(plat::Ease::Linear);
}

// The pending pour task is cancelled first, so no start message can follow the pause sent here.
// Clearing isFollow stops Update from killing the homeward tweens, and CanClick stays false until
// Arrived. Clearing Stop lets the next hold pour again.
void FragranceControl::Back() {
  Frame::Task::Cancel(task);
  const std::string bottle = gameObject()->name();
  Send(Constant::Message_LiquidFragrancePause, bottle);
  Stop = false;
  ShowStream(false);
  isFollow = false;
  CanClick = false;
  plat::Transform* t = transform();
  plat::Tweens::Kill(gameObject());
  plat::Ref<FragranceControl> self = this;
  // Local zero is the slot's origin. The Ref is checked at each stage, as the bottle may go while
  // a tween runs.
  auto moveHome = [self] {
    FragranceControl* fc = self.Get();
    if (!fc) return;
    plat::Tweens::LocalMove(fc->transform(), plat::Vec3(0.0f), kBackMoveTime)
        .SetEase(plat::Ease::Linear)
        .OnComplete([self] {
          if (FragranceControl* c = self.Get()) c->Arrived();
        });
  };
  // Rights the bottle before moving it. A tilt under one degree, say 0.6, is cut to 0 and goes
  // straight to the move.
  if (static_cast<int>(t->localEulerAngles().z) != 0) {
    plat::Tweens::LocalRotate(t, plat::Vec3(0.0f), kBackRotateTime)
        .SetEase(plat::Ease::Linear)
        .OnComplete(moveHome);
  } else {
    moveHome();
  }
  // This pause carries no bottle name, so a handler must check m_string before reading it.
  Send(Constant::Message_LiquidFragrancePause, "");
}

void FragranceControl::Arrived() {
  CanClick = true;
  Send(Constant::Message_LiquidFragranceRecover, gameObject()->name());
}

// Reports the bottle empty only on the first call during a hold; once Stop is set, further calls
// send nothing.
void FragranceControl::HideLiquid() {
  if (!Stop && isFollow) Send(Constant::Message_FragranceEmpty, gameObject()->name());
  Stop = true;
  ShowStream(false);
}

void FragranceControl::OnDestroy() { Frame::Task::Cancel(task); }
