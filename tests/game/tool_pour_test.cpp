/*
 * Plays the step from broken flower to ground liquid with real prefabs, physics and animation
 * clips. The calls depend on each other: Break splits a piece, EndBreak freezes the pieces and
 * enters the grind state, and only then does Pour tip them into the mortar. One test follows the
 * timing of the pour and where the pieces end up; the other keeps the rod moving until the
 * reported liquid level reaches its limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "tests/support/game_scene.h"
#include "tools/grinding_rod_control.h"
#include "tools/hammer.h"
#include "tools/mark_material.h"
#include "tools/plate.h"

namespace {

// A local position, relative to whatever the fragments' holder hangs from, and not a point in the
// world.
const plat::Vec3 kFragmentsHome(-2.401111f, -1.248445f, 2.12333f);

// The shop's counter corner: the plate and drawer stage, the grinding stage beside it and the
// hammer over the plate, with a rose picked into the plate.
class PourTest : public ToolTest {
 protected:
  PourTest() {
    plat::Transform* materialStage =
        engine().resources().Instantiate("Prefabs/Tools/MaterialStage", nullptr)->transform();
    plat::Transform* grindStage =
        engine().resources().Instantiate("Prefabs/Tools/GrindStage", nullptr)->transform();
    grindStage->SetPosition(plat::Vec3(-1.2f, 1.08f, 0.4f));
    plat::GameObject* h = engine().resources().Instantiate("Prefabs/Tools/Hammer", nullptr);
    h->transform()->SetPosition(plat::Vec3(-0.5f, 1.16f, 0.58f));
    hammer = h->GetComponentInChildren<Hammer>();
    // The control finds the plate's contents, mortar and rod through these fields, so they are
    // filled in before the first frame runs.
    control->materials = materialStage->Find("Plate/Tilt/MaterialsRoot/Materials");
    control->yanmobo = grindStage->Find("Mortar");
    control->GrindingRod = grindStage->Find("GrindingRod")->gameObject();
    Frames(1);

    plat::GameObject* rose =
        engine().resources().Instantiate("Prefabs/Material/Rose", control->materials.Get());
    rose->transform()->SetLocalPosition(plat::Vec3(0.0f, 0.06f, 0.0f));
    picked = rose->GetComponent<MarkMaterial>();
    // The rose starts slightly above the plate. No longer kinematic, it can drop under physics,
    // and the second at the end of the constructor gives it time to settle.
    picked->SetKinematic(false);
    rose->SetTag(Constant::tag.Tag_Choose);
    control->materialInfo.emplace_back(picked);
    for (plat::GameObject* piece : rose->children())
      manager->AllFragemts.emplace_back(piece->transform());
    Seconds(1.0f);
  }

  // The break step: the hammer comes in and strikes one piece of the rose.
  void Break() {
    control->SetState(GameState::Broken);
    Seconds(1.0f);
    // The finger is held down while the hit is reported by hand through OnHeadEnter, so the strike
    // does not depend on the swinging head really touching the piece. The release comes only after
    // the hit.
    engine().input().QueuePress(plat::Vec2(270.0f, 400.0f));
    Frames(1);
    plat::GameObject* piece = picked->gameObject()->children().front();
    hammer->OnHeadEnter(piece->GetComponent<plat::Collider>());
    engine().input().QueueRelease();
    Seconds(0.5f);
  }
  // What the level screen does when the break step ends.
  void EndBreak() {
    control->OpenRb();
    // The holder may not exist when nothing has been split, hence the check.
    if (plat::FractureManager* m = plat::FractureManager::Find(engine())) {
      m->transform()->SetLocalPosition(kFragmentsHome);
    }
    for (auto& piece : manager->AllFragemts) {
      // Entries can be empty and a piece may lack a body, so both are checked. Kinematic bodies
      // ignore gravity and contacts, which keeps the pieces where they are until the pour.
      if (auto* rb = piece ? piece->gameObject()->GetComponent<plat::Rigidbody>() : nullptr) {
        rb->SetIsKinematic(true);
      }
    }
    control->SetState(GameState::Grind);
  }

  Hammer* hammer = nullptr;
  MarkMaterial* picked = nullptr;
};

TEST_F(PourTest, ThePlateTipsEveryPieceIntoTheMortarAndTheRodComesOut) {
  Break();
  const int fragments = FragmentCount();
  ASSERT_GT(fragments, 1) << "the strike split a piece";
  // Taken before EndBreak moves the holder, as the check after it compares world positions.
  const plat::Vec3 before = plat::FractureManager::Find(engine())
                                ->gameObject()
                                ->children()
                                .front()
                                ->transform()
                                ->position();
  EndBreak();
  EXPECT_NEAR(glm::length(plat::FractureManager::Find(engine())
                              ->gameObject()
                              ->children()
                              .front()
                              ->transform()
                              ->position() -
                          before),
              0.0f, 1e-4f)
      << "the fragments' holder rides with the plate, so putting it home moves nothing";

  // The timing follows the plate's clips: tipping over the mortar, then back.
  const float tip = Plate::Instance()->anim->GetClipLength("Pour");
  const float back = Plate::Instance()->anim->GetClipLength("Back");
  // The release is counted back from the end of the clip, so the clip has to be longer than 0.8 s.
  // With a 2 s clip the pieces go at 1.2 s, and the checks fall at 1.1 s and 1.3 s.
  ASSERT_GT(tip, 0.8f);
  control->Pour();
  Seconds(tip - 0.8f - 0.1f);
  EXPECT_FALSE(control->DropDown);
  Seconds(0.2f);  // the pieces are let go 0.8 s before the tipping ends
  EXPECT_TRUE(control->DropDown);
  // Both the materials root and the fragments' holder must leave the plate's hierarchy, or their
  // pieces would be carried along when the plate swings back.
  EXPECT_EQ(control->materials->parent(), nullptr);
  EXPECT_EQ(plat::FractureManager::Find(engine())->transform()->parent(), nullptr);
  Seconds(1.0f);  // the plate is on its way back; pieces in the mortar now split in two
  ASSERT_FALSE(manager->Fragments.empty());
  for (const auto& piece : manager->Fragments) {
    if (piece) {
      EXPECT_EQ(piece->gameObject()->GetComponent<plat::Fracture>()->fragmentCount, 2);
    }
  }
  EXPECT_FALSE(control->GrindingRod->activeSelf());
  // Zero here and exactly one at the end shows that spinning is allowed once, and not before the
  // rod is out.
  EXPECT_EQ(bus.Count(Constant::Message_CanSpin), 0);
  Seconds(back + 0.1f);
  EXPECT_FALSE(control->GrindingRod->activeSelf());
  Seconds(0.2f);  // 0.3 s after the return the rod is shown
  EXPECT_FALSE(control->DropDown);
  EXPECT_TRUE(control->GrindingRod->activeSelf());
  EXPECT_EQ(bus.Count(Constant::Message_CanSpin), 1);

  // Every piece of the rose lies in the mortar and is counted there.
  int inBowl = 0, pieces = 0;
  for (const auto& piece : manager->AllFragemts) {
    if (!piece) continue;
    ++pieces;
    const plat::Vec3 p = piece->position();
    // The comparison adds 1 or 0. A piece counts when it is within 0.27 of the mortar's axis at x
    // = -1.2, z = 0.4 and above the stage height 1.08; these numbers repeat the position set in
    // the fixture.
    inBowl += glm::length(plat::Vec2(p.x, p.z) - plat::Vec2(-1.2f, 0.4f)) < 0.27f && p.y > 1.08f;
  }
  EXPECT_EQ(inBowl, pieces);
  // Equal sizes mean that no live piece was missed or listed twice on its way into the mortar.
  EXPECT_EQ(static_cast<int>(manager->Fragments.size()), pieces);
  EXPECT_FLOAT_EQ(manager->FragemtCount, static_cast<float>(manager->Fragments.size()));
}

TEST_F(PourTest, ThePouredRoseIsGroundAwayUntilTheLiquidIsHighEnough) {
  Break();
  EndBreak();
  control->Pour();
  // Long enough for the whole pour; the exact timing is left to the other test, and the next check
  // confirms that the rod is out.
  Seconds(4.0f);
  ASSERT_TRUE(control->GrindingRod->activeSelf());
  const plat::Vec2 finger(270.0f, 420.0f);
  engine().input().QueuePress(finger);
  // One frame lets the press register before the moves begin.
  Frames(1);
  auto* rod = control->GrindingRod->GetComponent<GrindingRodControl>();
  float reached = 0.0f, firstRiseAt = -1.0f;
  // Stops as soon as the level is reached, and gives up after 1500 frames, 25 s at 60 frames a
  // second, so a stuck liquid fails the test instead of hanging it.
  for (int frame = 0; frame < 60 * 25 && reached < manager->config.LiquidH; ++frame) {
    // The finger circles at a radius of 80, turning 0.3 radians a frame, which makes a full turn
    // in about 21 frames.
    const float a = 0.3f * static_cast<float>(frame);
    engine().input().QueueMove(finger + 80.0f * plat::Vec2(std::cos(a), std::sin(a)));
    Frames(1);
    const std::vector<float> levels = bus.Values(Constant::Message_LiquidProcess);
    if (!levels.empty()) reached = levels.back();
    // The -1 marks that no rise has been seen, so only the rod time of the first report is kept.
    if (!levels.empty() && firstRiseAt < 0.0f) firstRiseAt = rod->GrindingRodTime;
  }
  EXPECT_FLOAT_EQ(reached, manager->config.LiquidH);
  EXPECT_GT(rod->Number, 0.0f) << "the rod split the rose's pieces";
  const std::vector<float> levels = bus.Values(Constant::Message_LiquidProcess);
  // More than one report, with the first below the limit, rules out a liquid that jumps to full in
  // one go.
  ASSERT_GT(levels.size(), 1u);
  EXPECT_LT(levels.front(), manager->config.LiquidH) << "ground pieces raise it step by step";
  EXPECT_GE(firstRiseAt, 0.0f);
  EXPECT_LT(firstRiseAt, 7.0f) << "ground pieces, not the clock, raised the liquid first";
}

}  // namespace
