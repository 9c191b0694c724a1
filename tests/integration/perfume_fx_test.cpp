// Every perfume of the table shows its own effect on the customer who wears it.
#include <gtest/gtest.h>

#include <string>

#include "core/game_control.h"
#include "data/game_data.h"
#include "platform/anim/particle_system.h"
#include "platform/scene/game_object.h"
#include "tests/support/running_game.h"

namespace {

// Wears each perfume of the loaded table in turn within one booted game, and checks that only its
// effect is active, that particles are flying and that it is gone after about six seconds. The
// passes share the game, so each one runs until its effect has ended before the next starts.
class PerfumeFxTest : public testsupport::RunningGameTest {
 protected:
  PerfumeFxTest() : RunningGameTest("Stage/PerfumeFx/") {}
  int Particles(plat::GameObject* fx) {
    int n = 0;
    for (auto* ps : fx->GetComponentsInChildren<plat::ParticleSystem>()) n += ps->particleCount();
    return n;
  }
};

TEST_F(PerfumeFxTest, WearingEachPerfumeShowsItsOwnEffectForSixSeconds) {
  BootWith(GameOptions{});
  Seconds(0.5f);
  GameControl* gc = GameControl::Instance();
  for (const Perfume& perfume : GameData::Instance().perfumes.array) {
    gc->choosePerfume = perfume;
    // Emptied for each perfume, so a message logged for an earlier one cannot fail this one.
    log.Clear();
    gc->PlayButterfly();
    EXPECT_FALSE(log.Contains("未匹配特效")) << perfume.Effect;
    plat::GameObject* fx = Find(perfume.Effect);
    ASSERT_NE(fx, nullptr) << perfume.Effect;
    Seconds(1.0f);
    EXPECT_TRUE(fx->activeSelf()) << perfume.Effect;
    EXPECT_GT(Particles(fx), 10) << perfume.Effect << " shows something";
    for (plat::GameObject* other : Find("")->children()) {
      if (other == fx) continue;
      EXPECT_FALSE(other->activeSelf()) << other->name() << " with " << perfume.Effect;
    }
    // With the second already waited this makes 6.2, just past the six.
    Seconds(5.2f);
    EXPECT_FALSE(fx->activeSelf()) << perfume.Effect << " goes after six seconds";
  }
}

}  // namespace
