// The level screen's side of the quick-time spray buttons: a tap sprays the customer, a miss
// costs quick-time points, and the second button leads to the final spray.
#include "core/constant.h"
#include "core/game_control.h"
#include "core/role_control.h"
#include "core/score.h"
#include "frame/task.h"
#include "platform/core/log.h"
#include "tools/bottle_control.h"
#include "ui/game_ui.h"
#include "ui/game_ui_helpers.h"

using gameui::ChildAt;
using gameui::Show;

namespace {

constexpr float kSprayDelay = 2.0f;

}  // namespace

void GameUI::OnClickQTE(int site) {
  ShowPerfectAnim(true);
  GameControl* gc = GameControl::Instance();
  if (!gc) return;
  BottleControl* bottleControl = BottleControl::Instance();
  // Sites count from 1 and children from 0, so site 1 uses the first point and that point's first
  // child as the bottle's pose.
  plat::Transform* pose = ChildAt(ChildAt(gc->perfumeFxPoint.Get(), site - 1), 0);
  if (bottleControl && pose) {
    bottleControl->SetBottleTrans(pose->position(), pose->eulerAngles());
    Show(bottleControl->body.Get(), true);
  }
  plat::Ref<BottleControl> owner(bottleControl);
  Later(disappearTask, 1.0f, [owner] {
    if (BottleControl* b = owner.Get()) Show(b->body.Get(), false);
  });
  RoleControl* first = gc->First();
  if (site == 2) {
    if (first) first->PlayAnim(secondAnimName);
    Later(sprayTask_, kSprayDelay, [this] { ShowSpray(); });
    // Flies in the fourth step icon, then hides the make panel. The final spray waits on its own
    // timer, not on this animation.
    FlyCheck(3, [this] { Show(make.Get(), false); });
  } else if (site == 1) {
    if (first) first->PlayAnim(firstAnimName);
  } else {
    plat::Log::Error("只有两个qte");
  }
}

// Costs points but doesn't stop the level: missing the second button leads to the same check mark
// and delayed ShowSpray as tapping it. A miss at the first changes only the score and the
// feedback.
void GameUI::OnQTEBadEffect(int site) {
  Score::QTEMiss();
  ShowBadAnim();
  if (site != 2) return;
  FlyCheck(3, [this] { Show(make.Get(), false); });
  Later(sprayTask_, kSprayDelay, [this] { ShowSpray(); });
}
