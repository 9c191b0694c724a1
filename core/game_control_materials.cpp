// Picking raw materials from the drawer and measuring how far they are broken.
#include "core/game_control.h"
#include "tools/mark_material.h"

void GameControl::Choose() {}
void GameControl::SendChoose() {}
void GameControl::CalBrokenTimes() {}
void GameControl::OpenRb() {}
void GameControl::OneBroken() {}
int GameControl::BrokenProcess(int) const { return 0; }
int GameControl::GetArg(const std::string&, int) const { return 0; }
int GameControl::GetIdByName(const std::string&) const { return 0; }
