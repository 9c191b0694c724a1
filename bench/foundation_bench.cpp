// Start-up pieces and the idle frame: table loading, one save with its commit, one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/game.h"
#include "data/config/config_loader.h"
#include "data/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"

namespace fs = std::filesystem;

namespace {

// Measures loading the config tables, saving the player data and running a headless game frame.
// The last two write to disk, so each takes a new temporary folder, with a random number in its
// name to keep runs apart, and removes it at the end. Their engine or game lives in an inner
// block, so that it is destroyed before its folder is deleted.
fs::path ScratchDir(const char* name) {
  std::random_device rd;
  fs::path p = fs::temp_directory_path() / (std::string("olfactra-bench-") + name + "-" +
                                            std::to_string(rd()));
  fs::create_directories(p);
  return p;
}

void BM_LoadTwelveTables(benchmark::State& state) {
  plat::Log::SetOutputEnabled(false);
  const fs::path dir = fs::path(OLFACTRA_ASSETS_DIR) / "configs";
  for (auto _ : state) {
    // Declared inside the loop so that each load starts from empty tables; destroying them is
    // timed too.
    ConfigTables t;
    LoadConfigTables(dir, t);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_LoadTwelveTables)->Unit(benchmark::kMicrosecond);

void BM_SaveJsonWithCommit(benchmark::State& state) {
  plat::Log::SetOutputEnabled(false);
  const fs::path dir = ScratchDir("save");
  {
    plat::Engine engine;
    engine.Service<plat::PrefsStore>().Open(dir / "olfactra.db");
    GameData& data = GameData::Instance();
    data.Init();
    int gold = 0;
    for (auto _ : state) {
      data.jsonData.PlayerData.gold = ++gold;  // a real change each time
      if (!data.SaveJson()) state.SkipWithError("save failed");
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveJsonWithCommit)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  const fs::path dir = ScratchDir("frame");
  {
    GameOptions o;
    o.headless = true;
    o.dataDir = dir;
    Game game(o);
    game.Boot();
    // Ten untimed frames keep the work of the first frames after boot out of the measurement.
    for (int i = 0; i < 10; ++i) game.Frame(Game::kHeadlessStep);
    for (auto _ : state) game.Frame(Game::kHeadlessStep);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
