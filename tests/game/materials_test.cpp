/*
 * Plays the choosing stage through taps: the level's drawer opens, materials fly from their slots
 * to the plate, and a tap on one lying there sends it back. Picks and returns both change
 * control->materialInfo and post Message_Choose, which the tests read off the bus to see what the
 * order panel is told. A material's tag tracks where it is: Untagged in its slot, Flying on the
 * way, Choose on the plate. Flights and slides take time, so the tests run frames before checking
 * where things ended up. The last test covers the curve helper alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "tests/support/game_scene.h"
#include "tools/bezier_utils.h"

namespace {

// Level 5's drawer: 1 Mint, 2 Coffee, 3 Lemon, 4 Clove, 5 Rose; perfume 1 needs Lemon, Mint.
constexpr int kLevel = 5;
// Index of the ordered perfume, passed to StartLevel next to the level number.
constexpr int kCitrus = 1;
// Slot numbers in this level's drawer, counted from 1; they are not material ids.
constexpr int kMint = 1, kCoffee = 2, kLemon = 3, kRose = 5;

// The flags follow the recipe's order, Lemon then Mint, so picking Mint alone gives {false, true}.
// wrongPick is more than "a wrong one lies there": Coffee between the two recipe materials sets
// it, Coffee after both does not.
struct PickCase {
  const char* name;
  std::vector<int> slots;  // picked in this order
  std::vector<bool> flags;
  bool wrongPick;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickTest : public MaterialsTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, TheOrderPanelHearsWhichRecipeMaterialsLieOnThePlate) {
  const PickCase& c = GetParam();
  StartLevel(kLevel, kCitrus);
  OpenDrawer();
  for (int slot : c.slots) Pick(InSlot(slot));
  // Stops the test if a report is missing, so that the pointer read below is known to be set.
  ASSERT_EQ(bus.Count(Constant::Message_Choose), static_cast<int>(c.slots.size()));
  const Frame::s_message* last = bus.Last(Constant::Message_Choose);
  // The message carries the same flags in two fields, and both have to agree.
  EXPECT_EQ(last->bools, c.flags);
  EXPECT_EQ(last->m_bools, c.flags);
  EXPECT_EQ(last->m_bool, c.wrongPick);
  EXPECT_EQ(control->materialInfo.size(), c.slots.size());
}

INSTANTIATE_TEST_SUITE_P(
    Picks, PickTest,
    ::testing::Values(
        PickCase{"RecipeThenWrongThenRecipe", {kLemon, kCoffee, kMint}, {true, true}, true},
        PickCase{"RecipeThenWrongLast", {kLemon, kMint, kCoffee}, {true, true}, false},
        PickCase{"OnlyAWrongOne", {kRose}, {false, false}, true},
        PickCase{"SecondOfTheRecipe", {kMint}, {false, true}, false}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(MaterialsTest, APickedMaterialFliesIntoThePlateAndSettlesThere) {
  StartLevel(kLevel, kCitrus);
  OpenDrawer();
  MarkMaterial* lemon = InSlot(kLemon);
  ASSERT_NE(lemon, nullptr);
  ASSERT_TRUE(Kinematic(lemon));
  Tap(lemon);
  EXPECT_EQ(lemon->gameObject()->tag(), "Flying");
  // The material changes parent at the tap, not on landing.
  EXPECT_EQ(lemon->transform()->parent(), control->materials.Get());
  EXPECT_EQ(bus.Count(Constant::Message_HideSpinAnim), 1);
  Tap(lemon);  // a material in flight takes no taps
  EXPECT_EQ(bus.Count(Constant::Message_Choose), 1);

  // The first 60 frames cover the flight, after which the body is released; the next 60 let it
  // drop and come to rest.
  Frames(60);
  EXPECT_EQ(lemon->gameObject()->tag(), "Choose");
  EXPECT_FALSE(Kinematic(lemon));
  Frames(60);
  const plat::Vec3 centre = plate->materialParent->position();
  const plat::Vec3 at = lemon->transform()->position();
  EXPECT_LT(glm::length(plat::Vec2(at.x - centre.x, at.z - centre.z)), 0.2f);
  EXPECT_NEAR(at.y, centre.y, 0.06f);  // resting on the dish, not fallen through
}

TEST_F(MaterialsTest, TheFifthPickFillsThePlateAndASixthIsRefused) {
  StartLevel(4, 3);  // six materials in the drawer
  OpenDrawer();
  for (int k = 1; k <= 4; ++k) Pick(InSlot(k));
  EXPECT_EQ(bus.Count(Constant::Message_MaxMaterial), 0);
  Pick(InSlot(5));
  // The plate announces itself full on the fifth pick. The refused sixth neither repeats that nor
  // posts a choice, and stays untagged in its slot.
  EXPECT_EQ(bus.Count(Constant::Message_MaxMaterial), 1);

  MarkMaterial* sixth = InSlot(6);
  const int reports = bus.Count(Constant::Message_Choose);
  Tap(sixth);
  EXPECT_EQ(bus.Count(Constant::Message_Choose), reports);
  EXPECT_EQ(bus.Count(Constant::Message_MaxMaterial), 1);
  EXPECT_EQ(sixth->gameObject()->tag(), "Untagged");
  EXPECT_EQ(control->materialInfo.size(), 5u);

  // A material on the plate still goes back (the one on top where the pointer lands).
  std::vector<MarkMaterial*> onPlate;
  // Copied before the tap, because putting a material back removes its entry from materialInfo.
  for (const auto& m : control->materialInfo) onPlate.push_back(m.Get());
  Tap(onPlate[0]);
  EXPECT_EQ(bus.Count(Constant::Message_Choose), reports + 1);
  EXPECT_EQ(control->materialInfo.size(), 4u);
  int returned = 0;
  // Materials may overlap on screen, so the tap aimed at the first can reach another. The loop
  // therefore counts how many went home instead of expecting a particular one.
  for (MarkMaterial* m : onPlate) {
    if (m->gameObject()->CompareTag("Untagged")) {
      ++returned;
      EXPECT_EQ(m->transform()->parent(), m->home.Get());
    }
  }
  EXPECT_EQ(returned, 1);
}

TEST_F(MaterialsTest, PuttingBackReturnsAMaterialToItsSlotAsItLay) {
  StartLevel(kLevel, kCitrus);
  OpenDrawer();
  // Coffee is a handful of loose beans with a body each, Rose a single body, so both ways of
  // returning are covered.
  for (int k : {kCoffee, kRose}) {
    MarkMaterial* m = InSlot(k);
    SCOPED_TRACE(m->gameObject()->name());
    plat::Transform* slot = m->transform()->parent();
    const plat::Vec3 local = m->transform()->localPosition();
    Pick(m);
    Frames(60);  // loose pieces roll about on the plate
    if (m->materialType == MaterialType::Bean) {
      for (const auto& f : m->ray) {
        EXPECT_FALSE(f->gameObject()->GetComponent<plat::Rigidbody>()->isKinematic());
      }
    }
    Tap(m);
    EXPECT_EQ(m->gameObject()->tag(), "Untagged");
    EXPECT_EQ(m->transform()->parent(), slot);
    EXPECT_LT(glm::length(m->transform()->localPosition() - local), 1e-5f);
    EXPECT_TRUE(control->materialInfo.empty());
    if (m->materialType != MaterialType::Bean) {
      EXPECT_TRUE(Kinematic(m));
      continue;
    }
    // datas holds the beans' resting places in the same order as ray, so each bean is compared
    // with its own start.
    for (size_t i = 0; i < m->ray.size(); ++i) {
      plat::Transform* bean = m->ray[i]->transform();
      EXPECT_TRUE(bean->gameObject()->GetComponent<plat::Rigidbody>()->isKinematic());
      EXPECT_LT(glm::length(bean->localPosition() - m->datas[i].pos), 1e-5f);
    }
  }
  // Rose alone had set the wrong-pick flag; returning it has to clear that as well.
  const Frame::s_message* last = bus.Last(Constant::Message_Choose);
  EXPECT_EQ(last->bools, (std::vector<bool>{false, false}));
  EXPECT_FALSE(last->m_bool);
}

TEST_F(MaterialsTest, ATapOffTheMaterialsDoesNothing) {
  StartLevel(kLevel, kCitrus);
  OpenDrawer();
  Tap(plat::Vec2(10.0f, 10.0f));
  EXPECT_EQ(bus.Count(Constant::Message_Choose), 0);
  EXPECT_TRUE(control->materialInfo.empty());
}

TEST_F(MaterialsTest, TheDrawerLoadsPerLevelAndSlidesOutInChoose) {
  StartLevel(1, 0);
  // Held as a Ref so that Alive() can still be asked after the next level has replaced the drawer.
  plat::Ref<plat::GameObject> first = counter->drawer;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Drawer_01");
  const char* names[] = {"Rose", "Lemon", "Mint", "Lavender"};
  for (int k = 1; k <= 6; ++k) {
    plat::Transform* label = first->transform()->Find("Canvas/" + std::to_string(k));
    ASSERT_NE(label, nullptr);
    // The drawer has six labels but four materials here, so labels 5 and 6 have to be hidden.
    EXPECT_EQ(label->gameObject()->activeSelf(), k <= 4) << k;
    if (k <= 4) {
      EXPECT_EQ(label->Find("Text")->gameObject()->GetComponent<plat::Text>()->text(),
                names[k - 1]);
    }
  }

  StartLevel(2, 1);  // the next level's drawer replaces it
  ASSERT_TRUE(counter->drawer);
  EXPECT_EQ(counter->drawer->name(), "Drawer_02");
  EXPECT_FALSE(first.Alive());
  EXPECT_EQ(counter->transform()->childCount(), 1);

  const plat::Vec3 closed = counter->drawer->transform()->position();
  control->SetState(GameState::Choose);
  Frames(2);
  EXPECT_TRUE(counter->IsOpen);
  // IsOpen is set as the slide begins, while Message_CarOver comes only later, within the next 45
  // frames.
  EXPECT_EQ(bus.Count(Constant::Message_CarOver), 0);
  Frames(45);
  EXPECT_EQ(bus.Count(Constant::Message_CarOver), 1);
  EXPECT_GT(counter->drawer->transform()->position().z, closed.z + 0.3f);  // toward the player
  EXPECT_TRUE(counter->drawer->transform()->Find("Canvas")->gameObject()->activeSelf());

  // A picked material hangs under control->materials, not the drawer, so it has to outlive the
  // clearing done by Close.
  Pick(InSlot(1));
  MarkMaterial* picked = control->materialInfo.at(0).Get();
  counter->Close();
  Frames(40);
  EXPECT_FALSE(counter->IsOpen);
  EXPECT_EQ(counter->drawer->transform()->childCount(), 0);  // what was left in it is gone
  EXPECT_NE(picked, nullptr);
  EXPECT_TRUE(control->materialInfo.at(0).Alive());
}

// Portrait 540 x 960: from the drawer's pose the player sees every compartment and the plate.
TEST_F(MaterialsTest, TheDrawerPoseFramesEveryCompartmentAndThePlate) {
  StartLevel(9, 6);
  OpenDrawer();
  const plat::Vec2 screen = engine().screenSize();
  auto inView = [&](const plat::Vec3& world) {
    // A point behind the camera can still project onto the screen, hence the z test. The 5% margin
    // leaves x from 27 to 513 and y from 48 to 912.
    const plat::Vec3 p = camera->WorldToScreenPoint(world);
    return p.z > 0 && p.x > 0.05f * screen.x && p.x < 0.95f * screen.x && p.y > 0.05f * screen.y &&
           p.y < 0.95f * screen.y;
  };
  for (int k = 1; k <= 6; ++k) {
    plat::Transform* slot = counter->drawer->transform()->Find(std::to_string(k));
    EXPECT_TRUE(inView(slot->position())) << "slot " << k;
  }
  const plat::Vec3 centre = plate->materialParent->position();
  EXPECT_TRUE(inView(centre));
  EXPECT_TRUE(inView(centre + plat::Vec3(0.0f, 0.0f, -0.23f)));  // the plate's far rim
}

TEST(BezierTest, FifteenPointsRunExactlyFromStartToEnd) {
  const plat::Vec3 start(0.3f, 0.91f, 1.17f), control(-0.2f, 2.1f, 0.8f), end(-0.47f, 1.3f, 0.61f);
  const auto points = BezierUtils::GetBeizerList(start, control, end, 15);
  ASSERT_EQ(points.size(), 15u);
  EXPECT_EQ(points.front(), start);
  EXPECT_EQ(points.back(), end);
  // Fifteen points make 14 steps, so index 7 is the midpoint, t = 0.5, where a quadratic curve
  // weighs its points 1/4, 1/2, 1/4. The height there is 0.2275 + 1.05 + 0.325 = 1.6025, above the
  // higher end's 1.3.
  const plat::Vec3 half = 0.25f * start + 0.5f * control + 0.25f * end;
  EXPECT_LT(glm::length(points[7] - half), 1e-6f);
  EXPECT_GT(points[7].y, std::max(start.y, end.y));  // the arc rises toward the control point
}

}  // namespace
