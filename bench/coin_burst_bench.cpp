// One headless frame while a burst of 20 coins flies to the coin counter: the tweens of the
// coins, the bus messages of their landing, the counter's pulse and count, and the UI pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/constant.h"
#include "core/game.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "tools/coin_components.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_ui.h"

namespace {

struct BurstScene {
  BurstScene() {
    plat::Log::SetOutputEnabled(false);
    engine = std::make_unique<plat::Engine>();
    plat::InstallAnimSystems(*engine);
    plat::InstallUi(*engine);
    RegisterGameComponents(engine->components());
    RegisterCoinComponents(engine->components());
    engine->Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();

    plat::GameObject* canvas = Ui("Canvas", nullptr);
    canvas->AddComponent<plat::Canvas>();
    flyParent = Ui("FlyParent", canvas->transform())->transform();
    plat::GameObject* pill = Ui("Coin", canvas->transform());
    CoinUI* counter = pill->AddComponent<CoinUI>();
    counter->coinImg = Ui("Icon", pill->transform())->AddComponent<plat::Image>();
    counter->coinNum = Ui("CoinText", pill->transform())->AddComponent<plat::Text>();
    engine->RunFrame(1.0f / 60.0f);
  }

  plat::GameObject* Ui(const char* name, plat::Transform* parent) {
    plat::GameObject* o = engine->scene().CreateObject(name, parent);
    o->ReplaceTransform<plat::RectTransform>();
    return o;
  }

  void Launch() {
    CoinFly3D::Instance()->FlyUI(data, Constant::Prefab_Coin, 20, {540, 600, 0}, {900, 1800, 0},
                                 flyParent, 20);
  }

  std::unique_ptr<plat::Engine> engine;
  plat::Transform* flyParent = nullptr;
  BoomData data;
};

void BM_CoinBurstFrame(benchmark::State& state) {
  BurstScene s;
  // A new burst once the last one has landed and been counted (2.5 s), so one is always on.
  constexpr int kFramesPerBurst = 150;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerBurst == 0) s.Launch();
    s.engine->RunFrame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_CoinBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
