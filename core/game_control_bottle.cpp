// Candidate bottles and the bottle the player picks from the tray.
#include "core/game_control.h"

plat::Transform* GameControl::GetBottles(const std::string&, bool) { return nullptr; }
void GameControl::SelectBottle(plat::Transform*, int) {}
