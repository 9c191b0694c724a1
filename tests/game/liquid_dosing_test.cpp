#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/score.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "tests/support/game_scene.h"
#include "tools/liquid_control.h"
#include "tools/liquid_volume.h"
#include "tools/scale_gauge.h"

namespace {

// The palette stage beside the grinding stage's mortar, whose liquid takes the water drops and
// the poured fragrances.
class LiquidDosingTest : public PaletteTest {
 protected:
  LiquidDosingTest() {
    grind = engine().resources().Instantiate("Prefabs/Tools/GrindStage", nullptr);
    grind->transform()->SetPosition(plat::Vec3(-1.2f, 1.08f, 0.4f));
    control->yanmobo = grind->transform()->Find("Mortar");
    mortar = grind->transform()->Find("Mortar/Liquid")->gameObject()->GetComponent<LiquidControl>();
    Frames(1);
  }
  // A new level: the controller's reset (the mortar's recipe, the scores) and its palette.
  void StartLevel(int level) {
    GameData::Instance().jsonData.PlayerData.level = level;
    control->Init();
    Frames(2);
    control->StartPalatte();
    Frames(1);
  }
  static float LevelOf(const LiquidControl* liquid) { return liquid->liquidRenderer->level; }
  void Post(const std::string& type, const std::string& name = "") {
    auto msg = std::make_shared<Frame::s_message>();
    msg->m_type = type;
    if (!name.empty()) msg->m_string.push_back(name);
    msg->m_object.emplace_back(LiquidType::Yanmobo);
    Frame::MessageCenter::Instance()->add_message(std::move(msg));
  }
  // The bottle of raw material id's fragrance among the palette's bottles.
  FragranceControl* BottleOf(int rawMaterialId) {
    for (int k = 0; k < 4; ++k) {
      FragranceControl* b = BottleIn(k);
      if (b && b->RawMatieralID == rawMaterialId) return b;
    }
    return nullptr;
  }
  // Holds the bottle and lets it pour until the mortar reaches `level`, then puts it back.
  void PourUntil(FragranceControl* bottle, float level) {
    control->fragranceControl = bottle;
    Post(Constant::Message_LiquidFragrance, bottle->name());
    for (int i = 0; i < 60 * 30 && LevelOf(mortar) < level; ++i) Frames(1);
    Post(Constant::Message_LiquidFragrancePause, bottle->name());
    Frames(2);
  }

  plat::GameObject* grind = nullptr;
  LiquidControl* mortar = nullptr;
};

TEST_F(LiquidDosingTest, WaterDropsScoreTheHeightUpToTheCap) {
  StartLevel(4);  // grinding then dilution; the grind left the mortar at its start level
  const GameConfig& config = manager->config;
  plat::Transform* target = control->yanmobo->Find("WterDropCollider");
  struct After {
    int drops;
    float value;
    int score;
    plat::Vec3 target;
  };
  const float h0 = config.WterDropColliderH[0], h1 = config.WterDropColliderH[1],
              h2 = config.WterDropColliderH[2];
  const After steps[] = {
      {1, 0.1f, 40, {0, h0, 0}},  {4, 0.4f, 60, {0, h0, 0}}, {5, 0.5f, 100, {0, h1, 0}},
      {7, 0.7f, 100, {0, h1, 0}}, {8, 0.8f, 40, {1, h2, 0}}, {10, 1.0f, 40, {1, h2, 0}},
      {12, 1.0f, 40, {1, h2, 0}},  // past the cap: the level stays, the judgement repeats
  };
  int dropped = 0;
  for (const After& s : steps) {
    SCOPED_TRACE(s.drops);
    for (; dropped < s.drops; ++dropped) Post(Constant::Message_DiluentWater);
    Seconds(0.3f);
    EXPECT_NEAR(mortar->value, s.value, 1e-5f);
    EXPECT_NEAR(LevelOf(mortar), s.value, 1e-5f);
    EXPECT_EQ(Score::GetScore(ScoreType::Liquid), s.score);
    EXPECT_NEAR(glm::distance(target->localPosition(), s.target), 0.0f, 1e-6f);
  }
  EXPECT_EQ(bus.Sequence({Constant::Message_DiluentNext, Constant::Message_DiluentPeferct}),
            (std::vector<std::string>{Constant::Message_DiluentNext + ":",
                                      Constant::Message_DiluentPeferct + ":"}));
}

// The recipe of level 6: mint to 0.2, cedar to 0.45, juniper to 0.7; lemon is the odd bottle.
TEST_F(LiquidDosingTest, EachWrongSegmentCostsAThirdOfThePaletteScore) {
  constexpr int kLemon = 1;
  struct Pour {
    int rawMaterial;
    float until;
  };
  struct Case {
    const char* what;
    std::vector<Pour> pours;
    int wrong;
    int score;
  } cases[] = {
      {"all right", {{4, 0.2f}, {5, 0.45f}, {8, 0.7f}}, 0, 100},
      {"last wrong", {{4, 0.2f}, {5, 0.45f}, {kLemon, 0.7f}}, 1, 67},
      // A bottle holds about a segment's worth, so each wrong segment takes another bottle.
      {"two wrong", {{kLemon, 0.2f}, {5, 0.45f}, {4, 0.7f}}, 2, 34},
      {"all wrong", {{kLemon, 0.2f}, {8, 0.45f}, {5, 0.7f}}, 3, 1},
      {"right after wrong in one segment",
       {{kLemon, 0.1f}, {4, 0.2f}, {5, 0.45f}, {8, 0.7f}},
       1,
       67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLevel(6);
    bus.seen.clear();
    for (const Pour& p : c.pours) PourUntil(BottleOf(p.rawMaterial), p.until);
    EXPECT_EQ(Score::GetScore(ScoreType::Palette), c.score);
    EXPECT_EQ(mortar->badNum, c.wrong);
    EXPECT_EQ(bus.Count(Constant::Message_PalettePeferct), 3);
    EXPECT_EQ(bus.Count(Constant::Message_PaletteNext), 1);
    Seconds(1.2f);
    EXPECT_EQ(control->PicMatNums, (std::vector<int>{5, 5, 5})) << "every reached mark blinked";
  }
}

TEST_F(LiquidDosingTest, APouringBottleDrainsUntilDryAndRefillsInItsSlot) {
  StartLevel(6);
  FragranceControl* bottle = BottleIn(0);
  LiquidControl* essence =
      bottle->transform()->Find("jingyouping")->gameObject()->GetComponent<LiquidControl>();
  ASSERT_NEAR(LevelOf(essence), 0.6f, 1e-6f);
  control->fragranceControl = bottle;
  Post(Constant::Message_LiquidFragrance, bottle->name());
  Frames(1);
  std::vector<float> levels;
  for (int s = 0; s < 6; ++s) {
    Seconds(1.0f);
    levels.push_back(LevelOf(essence));
  }
  const std::vector<float> expected{0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.1f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(levels[i], expected[i], 0.01f) << i;
  EXPECT_EQ(bus.Count(Constant::Message_LiquidFragrancePause), 1) << "run dry";
  EXPECT_TRUE(bottle->Stop);
  // Another bottle's return leaves this one as it is; its own return fills it again.
  Post(Constant::Message_LiquidFragranceRecover, BottleIn(1)->name());
  Frames(2);
  EXPECT_NEAR(LevelOf(essence), 0.1f, 0.01f);
  Post(Constant::Message_LiquidFragranceRecover, bottle->name());
  Frames(2);
  EXPECT_FLOAT_EQ(LevelOf(essence), 0.6f);
}

// Held by the finger, a bottle that runs dry says so and rights itself; put back, it is full
// again and pours on the next hold.
TEST_F(LiquidDosingTest, AHeldBottleThatRunsDryRightsItselfAndPoursAgainAfterItsReturn) {
  StartLevel(1);
  control->SetState(GameState::Palette);
  FragranceControl* bottle = BottleIn(0);
  const plat::Vec2 at = ScreenOf(bottle);
  Press(at);
  Seconds(1.0f);
  ASSERT_TRUE(bottle->isFollow);
  EXPECT_NEAR(std::fabs(bottle->transform()->localEulerAngles().z - 180.0f), 86.0f, 1.0f)
      << "tilted over the mortar";
  EXPECT_EQ(bus.Count(Constant::Message_FragranceEmpty), 0);
  Seconds(5.5f);
  EXPECT_TRUE(bottle->Stop);
  EXPECT_EQ(bus.Sequence({Constant::Message_FragranceEmpty}),
            (std::vector<std::string>{Constant::Message_FragranceEmpty + ":" + bottle->name()}));
  Seconds(1.0f);
  EXPECT_TRUE(bottle->isFollow) << "still in the hand";
  const float z = bottle->transform()->localEulerAngles().z;
  EXPECT_LT(std::min(z, 360.0f - z), 2.0f) << "upright, not pouring";
  const float dry = LevelOf(mortar);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(LevelOf(mortar), dry);

  Release();
  Seconds(1.0f);
  Press(at);
  Seconds(1.5f);
  EXPECT_EQ(bus.Count(Constant::Message_LiquidFragrance), 2);
  EXPECT_GT(LevelOf(mortar), dry);
  Release();
}

// The palette's scale reads the mortar's level where the marks stand: its fill reaches a mark
// as the liquid reaches that mark's fill fraction. It shows only while dosing.
TEST_F(LiquidDosingTest, TheScalesFillReachesEachMarkWithTheLiquid) {
  StartLevel(1);  // marks at 0.3 and 0.6
  control->SetState(GameState::Palette);
  Frames(2);
  auto* gauge = stage->transform()->Find("Scale")->gameObject()->GetComponent<ScaleGauge>();
  ASSERT_NE(gauge, nullptr);
  ASSERT_TRUE(gauge->body->activeSelf());
  const float firstMark = control->RawMaterialPoss->GetChild(0)->localPosition().y;
  EXPECT_FLOAT_EQ(firstMark, control->MarkHeight(0.3f));
  PourUntil(BottleOf(0), 0.3f);
  Frames(2);
  const plat::Transform* fill = gauge->fill.Get();
  const float top = fill->localPosition().y + fill->localScale().y * 0.5f;
  EXPECT_NEAR(top, control->MarkHeight(LevelOf(mortar)), 1e-4f);
  EXPECT_NEAR(top, firstMark, 0.01f) << "the fill stands at the mark the liquid reached";
  control->SetState(GameState::Bottle1);
  Frames(1);
  EXPECT_FALSE(gauge->body->activeSelf());
}

TEST_F(LiquidDosingTest, BottlingEmptiesTheMortarIntoThePerfumeBottle) {
  StartLevel(1);
  plat::GameObject* body = engine().resources().Instantiate("Prefabs/Body/Body_Round", nullptr);
  LiquidControl* perfume = nullptr;
  for (auto* l : body->GetComponentsInChildren<LiquidControl>(true)) {
    if (l->type == LiquidType::Perfume) perfume = l;
  }
  ASSERT_NE(perfume, nullptr);
  Frames(1);
  perfume->liquidRenderer->level = 0.0f;

  auto hight = std::make_shared<Frame::s_message>();
  hight->m_type = Constant::Message_LiquidHight;
  hight->m_float = 0.16f;
  hight->m_object.emplace_back(LiquidType::Yanmobo);
  Frame::MessageCenter::Instance()->add_message(hight);
  Frames(2);
  EXPECT_FLOAT_EQ(LevelOf(mortar), 0.16f);
  EXPECT_FLOAT_EQ(LevelOf(perfume), 0.0f);

  Frame::GameSystem::SendMessage(Constant::Message_BotLiquid);
  Seconds(1.0f);
  EXPECT_GT(LevelOf(perfume), 0.2f);
  EXPECT_LT(LevelOf(perfume), 0.5f);
  Seconds(1.1f);
  EXPECT_NEAR(LevelOf(mortar), 0.13f, 1e-5f);
  EXPECT_NEAR(LevelOf(perfume), 0.7f, 1e-5f);
  EXPECT_EQ(bus.Count(Constant::Message_BoltEnd), 0);
  Seconds(1.0f);  // the bottling end announces itself after the mortar's way back
  EXPECT_EQ(bus.Count(Constant::Message_BoltEnd), 1);
}

}  // namespace
