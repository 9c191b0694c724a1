/*
 * Drives the mortar's liquid from outside: messages go in through the message centre, and results
 * are read from the volume's look, the renderer's material and the messages recorded on the bus.
 * The fixture builds a fresh grinding stage for each test and points the shared control at its
 * mortar. Grinding adds to what is already there, so a test that needs a known start sends the
 * init message first, then fills or empties the fragment list, and only then grinds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_scene.h"
#include "tools/liquid_control.h"
#include "tools/liquid_volume.h"
#include "tools/mark_material.h"

namespace {

class MortarLiquidTest : public ToolTest {
 protected:
  MortarLiquidTest() {
    stage = engine().resources().Instantiate("Prefabs/Tools/GrindStage", nullptr);
    stage->transform()->SetPosition(plat::Vec3(-1.2f, 1.08f, 0.4f));
    control->yanmobo = stage->transform()->Find("Mortar");
    plat::GameObject* l = stage->transform()->Find("Mortar/Liquid")->gameObject();
    liquid = l->GetComponent<LiquidControl>();
    look = l->GetComponent<LiquidVolume>();
    Frames(1);
  }

  // Runs two frames after queueing, so callers can check the effect straight away. Without a kind,
  // m_object stays empty, which is itself a case the grinding test uses.
  void Send(const std::string& type, float value, std::optional<LiquidType> kind = {}) {
    auto msg = std::make_shared<Frame::s_message>();
    msg->m_type = type;
    msg->m_float = value;
    if (kind) msg->m_object.emplace_back(*kind);
    Frame::MessageCenter::Instance()->add_message(msg);
    Frames(2);
  }
  void Grind(float seconds) { Send(Constant::Message_AddLiquid, seconds, LiquidType::Yanmobo); }
  // Something inside the mortar, or nothing.
  void Inside(bool something) {
    // Clearing first keeps calls from piling up. The piece sits at y = -5, far below the stage at
    // 1.08, so it counts as being inside through the list and not through its position.
    manager->Fragments.clear();
    if (something)
      manager->Fragments.emplace_back(Piece("Rose", plat::Vec3(0, -5, 0))->transform());
  }
  // The order of calls is the order in materialInfo, which lets a test pick materials out of
  // colour order on purpose.
  MarkMaterial* Picked(int materialId) {
    auto* m = engine().scene().CreateObject("Picked")->AddComponent<MarkMaterial>();
    m->materialId = materialId;
    control->materialInfo.emplace_back(m);
    return m;
  }

  plat::GameObject* stage = nullptr;
  LiquidControl* liquid = nullptr;
  LiquidVolume* look = nullptr;
};

TEST_F(MortarLiquidTest, GrindingTimeRaisesTheLevelUpToLiquidHAndReportsIt) {
  const float h = manager->config.LiquidH;
  struct Case {
    bool inside;
    float seconds;
    float level;
  };
  // The level is 2 * seconds * LiquidH * 0.08: one second gives 0.16 of LiquidH, three give 0.48,
  // and twenty would give 3.2 times LiquidH, so the limit applies.
  const Case cases[] = {
      {true, 1.0f, 2.0f * 1.0f * h * 0.08f},
      {true, 3.0f, 2.0f * 3.0f * h * 0.08f},
      {true, 20.0f, h},  // clamped
      {false, 1.0f, h},  // nothing left to grind: done at once
  };
  for (const Case& c : cases) {
    // Without this reset the cases would add up: the second would end at 0.64 of LiquidH instead
    // of 0.48.
    Send(Constant::Message_Init, 0.0f);
    Inside(c.inside);
    bus.seen.clear();
    Grind(c.seconds);
    // Must be an ASSERT, because front() on an empty list in the next check is undefined.
    ASSERT_EQ(bus.Count(Constant::Message_LiquidProcess), 1) << c.seconds;
    EXPECT_NEAR(bus.Values(Constant::Message_LiquidProcess).front(), c.level, 1e-5f) << c.seconds;
    Seconds(0.3f);  // the level follows in a fifth of a second
    EXPECT_NEAR(look->level, c.level, 1e-5f) << c.seconds;
  }
  // Another liquid's grinding is none of the mortar's business.
  Send(Constant::Message_Init, 0.0f);
  bus.seen.clear();
  Send(Constant::Message_AddLiquid, 5.0f, LiquidType::Perfume);
  Send(Constant::Message_AddLiquid, 5.0f);
  EXPECT_EQ(bus.Count(Constant::Message_LiquidProcess), 0);
}

TEST_F(MortarLiquidTest, TheGrindColoursComeFromThePickedMaterialsInColourOrder) {
  // Coffee (order 8), Rose (1), Mint (4), Rose again.
  for (int id : {2, 0, 4, 0}) Picked(id);
  // With an empty mortar the grinding would finish at once, so a piece is needed for a normal
  // partial grind.
  Inside(true);
  const auto& rows = GameData::Instance().rawMaterials.array;
  Grind(0.5f);
  // The ids 2, 0, 4, 0 become 0, 4, 2 once sorted by order 1, 4, 8 with the second Rose dropped.
  // If the duplicate were kept, liquidColor2 would be Rose's colour again.
  EXPECT_EQ(look->liquidColor1, rows[0].FoamColor);
  EXPECT_EQ(look->liquidColor2, rows[4].FoamColor);
  EXPECT_EQ(look->emissionColor, rows[2].FoamColor);
  // Once per level: later picks change nothing until the next reset.
  control->materialInfo.clear();
  // Material 3 is now the only one picked, so a second colour pass would have nothing else to draw
  // from.
  Picked(3);
  Grind(1.0f);
  EXPECT_EQ(look->liquidColor1, rows[0].FoamColor);

  // The reset brings back the start look and loads the level's recipe.
  const plat::Color startColour = liquid->Originalvolume.liquidColor1;
  // Player levels count from 1, so level 6 is entry 5 of the table. It has to be set before the
  // init message, which reads it.
  GameData::Instance().jsonData.PlayerData.level = 6;
  Send(Constant::Message_Init, 0.0f);
  EXPECT_EQ(look->liquidColor1, startColour);
  EXPECT_FLOAT_EQ(look->level, liquid->Originalvalue);
  EXPECT_FALSE(liquid->init);
  const Level& level = GameData::Instance().levels.array[5];
  // The loop indexes both lists, so unequal sizes must stop the test here.
  ASSERT_EQ(liquid->FPercents.size(), level.Percents.size());
  for (size_t i = 0; i < level.Percents.size(); ++i) {
    EXPECT_FLOAT_EQ(liquid->FPercents[i].first.percent, level.Percents[i]);
    EXPECT_EQ(liquid->FPercents[i].first.RawMatieralID, level.RawMaterials[i]);
    EXPECT_FALSE(liquid->FPercents[i].second);
  }
  EXPECT_EQ(liquid->Perfects, std::vector<bool>(level.Percents.size(), true));
}

TEST_F(MortarLiquidTest, TheRodsStrokesStirTheSurface) {
  struct Case {
    float wave;
    float speed, frequency;
  };
  // Speed does not simply grow with the wave value: -1 gives 1.2, between the 0.8 of 0.2 and the
  // 1.5 of 0.9.
  const Case cases[] = {{0.2f, 0.8f, 0.3f}, {0.9f, 1.5f, 0.4f}, {-1.0f, 1.2f, 0.2f}};
  for (const Case& c : cases) {
    Send(Constant::Message_LiquidWave, c.wave);
    EXPECT_FLOAT_EQ(look->turbulenceSpeed, c.speed) << c.wave;
    EXPECT_FLOAT_EQ(look->turbulenceFrequency, c.frequency) << c.wave;
  }
  // A stirred surface rocks; a calm one barely does.
  auto swing = [&] {
    // The bounds start far outside the bowl's heights, so the first frame sets both. The result is
    // the peak-to-peak movement over 90 frames.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      lo = std::min(lo, look->surfaceY());
      hi = std::max(hi, look->surfaceY());
    }
    return hi - lo;
  };
  look->level = 0.5f;
  // The settings of the last case, wave -1 with frequency 0.2, are still active here, so the
  // comparison is between two stroke settings at the same level.
  const float calm = swing();
  Send(Constant::Message_LiquidWave, 0.9f);
  EXPECT_GT(swing(), calm + 0.004f);
}

TEST_F(MortarLiquidTest, TheSurfaceFollowsTheLevelInsideTheBowl) {
  auto* view = look->gameObject()->GetComponent<plat::MeshRenderer>();
  look->level = 0.0f;
  Frames(1);
  const float bottom = look->LevelHeight(0.0f);
  const float top = look->LevelHeight(1.0f);
  EXPECT_LT(view->material.liquid.levelY, bottom) << "an empty mortar shows no liquid";
  // 1.08 is the height at which the fixture places the stage, so moving the stage means changing
  // both bounds.
  EXPECT_GT(bottom, 1.08f) << "the liquid sits on the bowl's floor";
  EXPECT_LT(top, 1.08f + 0.25f) << "and stays below its rim";
  float last = bottom - 1.0f;
  for (float level : {0.2f, 0.6f, 1.0f}) {
    look->level = level;
    Frames(1);
    EXPECT_GT(view->material.liquid.levelY, last) << level;
    // The surface lies on a straight line between the two heights: level 0.2 is a fifth of the way
    // up. The tolerance leaves room for slight movement of the surface.
    EXPECT_NEAR(view->material.liquid.levelY, bottom + (top - bottom) * level, 0.01f) << level;
    last = view->material.liquid.levelY;
  }
  EXPECT_TRUE(view->material.flags & plat::kMaterialLiquid);
}

}  // namespace
