// The screens between the levels, headless: what opening the skin screen costs (its pages
// built and laid out) and what opening the chest screen costs (the visit's draw and the
// layout of its nine chests). Each iteration is the whole opening as the game does it, frames
// included; BM_IdleMainScreenFrame is one frame with nothing opening, for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_game.h"
#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "ui/box_ui.h"
#include "ui/chest_draw.h"
#include "ui/skin_ui.h"
#include "ui/ui_manager.h"

namespace {

// The game with a player who owns every skin, so that every cell shows its picture.
struct OwnerOfAll : RunningGame {
  OwnerOfAll() {
    Player& p = GameData::Instance().jsonData.PlayerData;
    p.skins.clear();
    for (const Skin& s : GameData::Instance().skins.array) p.skins.push_back(s.Id);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Frame(Game::kHeadlessStep);
  }
};

void BM_IdleMainScreenFrame(benchmark::State& state) {
  OwnerOfAll g;
  for (auto _ : state) g.Frames(1);
}
BENCHMARK(BM_IdleMainScreenFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The skin screen's grid built afresh, as a tab change does: the old pages go, and the frame
// after the build's short wait makes and lays out the new ones.
void BM_SkinScreenPageBuild(benchmark::State& state) {
  OwnerOfAll g;
  if (GameControl* gc = GameControl::Instance()) gc->ShowSkinCamera(true);
  g.Switch(Constant::SkinUI);
  auto* ui = dynamic_cast<SkinUI*>(UIManager::Instance()->Find("SkinUI"));
  if (!ui || !ui->content) {
    state.SkipWithError("no skin screen");
    return;
  }
  for (auto _ : state) {
    ui->LoadContent(false);
    g.Frames(2);
    if (ui->content->childCount() == 0) state.SkipWithError("no pages built");
  }
}
BENCHMARK(BM_SkinScreenPageBuild)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The chest screen shown afresh, as each visit does: the keys, the draw of nine prizes, the
// best prize, the chests reset, then the frame that lays them out.
void BM_ChestScreenDrawAndLayout(benchmark::State& state) {
  OwnerOfAll g;
  GameData::Instance().jsonData.PlayerData.key = 3;
  g.Switch(Constant::BoxUI);
  auto* ui = dynamic_cast<BoxUI*>(UIManager::Instance()->Find("BoxUI"));
  if (!ui) {
    state.SkipWithError("no chest screen");
    return;
  }
  for (auto _ : state) {
    ui->gameObject()->SetActive(false);
    ui->gameObject()->SetActive(true);
    g.Frames(1);
  }
  state.counters["prizes"] = static_cast<double>(ui->allChests.size());
}
BENCHMARK(BM_ChestScreenDrawAndLayout)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The draw alone, on the shipped chest table.
void BM_ChestDraw(benchmark::State& state) {
  OwnerOfAll g;
  const auto& table = GameData::Instance().chests.array;
  std::mt19937 rng(5);
  const ChestDraw draw(
      table, [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); });
  const std::vector<int> owned = {0, 1, 2};
  for (auto _ : state) benchmark::DoNotOptimize(draw.Draw(owned));
}
BENCHMARK(BM_ChestDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
