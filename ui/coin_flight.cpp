/*
 * Works out where reward coins should land and hands the flight to CoinFly3D. The counter object
 * held by GameControl comes first and the CoinUI instance is the fallback; the counter's icon,
 * when it has one, gives the exact landing point.
 */
#include "ui/coin_flight.h"

#include "core/constant.h"
#include "core/game_control.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_ui.h"

namespace {

plat::Transform* CounterOnScreen() {
  GameControl* gc = GameControl::Instance();
  if (plat::GameObject* counter = gc ? gc->coinUI.Get() : nullptr) return counter->transform();
  CoinUI* ui = CoinUI::Instance();
  return ui ? ui->transform() : nullptr;
}

plat::Vec3 Landing(plat::Transform* counter) {
  // With no counter the coins aim at the origin, and FlyUI receives a null counter.
  if (!counter) return plat::Vec3(0.0f);
  // The coins land on the counter's icon when it has one.
  if (auto* ui = counter->gameObject()->GetComponent<CoinUI>()) {
    if (plat::Image* icon = ui->coinImg.Get()) return icon->transform()->position();
  }
  return counter->position();
}

}  // namespace

void FlyCoinsToCounter(const BoomData& data, int count, const plat::Vec3& born, int amount) {
  CoinFly3D* fly = CoinFly3D::Instance();
  if (!fly) return;
  plat::Transform* counter = CounterOnScreen();
  fly->FlyUI(data, Constant::Prefab_Coin, count, born, Landing(counter), counter, amount);
}
