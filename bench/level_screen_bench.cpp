// Headless frames of the real game: the level screen open with the day's customers waiting at
// the counter, and the end screen while its level reward flies to the coin counter. Each runs a
// fixed 3000 frames (50 s of game time) so every run sees the same stretch of play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_game.h"
#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_ui.h"
#include "ui/end_ui.h"
#include "ui/ui_manager.h"

namespace {

void BM_LevelScreenFrame(benchmark::State& state) {
  RunningGame g;
  GameControl::Instance()->SetState(GameState::Talk);
  g.Switch(Constant::GameUI);
  if (UIManager::Instance()->CurrentUI()->Name != "GameUI") state.SkipWithError("no level screen");
  for (auto _ : state) g.game->Frame(Game::kHeadlessStep);
}
BENCHMARK(BM_LevelScreenFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_EndScreenCoinBurstFrame(benchmark::State& state) {
  RunningGame g;
  g.Switch(Constant::EndUI);
  auto* end = dynamic_cast<EndUI*>(UIManager::Instance()->Find("EndUI"));
  CoinUI* counter = CoinUI::Instance();
  if (!end || !counter || !end->levelGetBtn) {
    state.SkipWithError("no end screen");
    return;
  }
  const plat::Vec3 from = end->levelGetBtn->transform()->position();
  const plat::Vec3 to = counter->transform()->position();
  // A new burst of the plain level reward once the last one has landed and been counted.
  constexpr int kFramesPerBurst = 150;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerBurst == 0) {
      CoinFly3D::Instance()->FlyUI(end->data, Constant::Prefab_Coin, 10, from, to,
                                   counter->transform(), 1);
    }
    g.game->Frame(Game::kHeadlessStep);
  }
}
BENCHMARK(BM_EndScreenCoinBurstFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
