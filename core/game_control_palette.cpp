// The palette step: the scale marks, the fragrance bottles and the skin icons.
#include "core/game_control.h"

#include "frame/game_system.h"
#include "tools/fragrance_control.h"

// Until the fragrance bottles stand on the counter, the palette step is passed with Next.
void GameControl::StartPalatte() { Frame::GameSystem::SendMessage("PaletteNext"); }
void GameControl::ChoosePalette() {}
void GameControl::PicDisApear(int) {}
std::string GameControl::GetSprite(const std::string&, int) { return {}; }
