#pragma once

namespace plat {
class ComponentRegistry;
}

// Makes "CoinFly3D", "CoinUI" and "Coin" known to templates.
void RegisterCoinComponents(plat::ComponentRegistry& registry);
