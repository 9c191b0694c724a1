// Tipping the broken pieces into the mortar and starting the dilution.
#include "core/game_control.h"

void GameControl::Pour() {}
void GameControl::DilutionStart() {}
