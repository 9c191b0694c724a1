/*
 * Binds each coin component type to the name templates use for it, so changing a string breaks
 * templates that hold it.
 */
#include "tools/coin_components.h"

#include "platform/scene/templates.h"
#include "tools/coin.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_ui.h"

void RegisterCoinComponents(plat::ComponentRegistry& registry) {
  registry.Register<CoinFly3D>("CoinFly3D");
  registry.Register<CoinUI>("CoinUI");
  registry.Register<Coin>("Coin");
}
