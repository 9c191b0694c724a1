/*
 * Checks how splitting picked materials turns into a progress report, and how names, bodies and
 * the plate's holders behave around it. Most tests build materials or bare breakable objects
 * directly, enter them in the lists the game reads, then run one step. Picks go from
 * control->materialInfo through CalBrokenTimes into MaterialIds, pieces gather in
 * manager->AllFragemts, and OneBroken weighs one against the other and posts the result. State
 * matters: the same split reports in Broken and stays silent in Grind, so it is set before the
 * step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fracture/fracture_manager.h"
#include "tests/support/game_scene.h"

namespace {

// Row numbers in the raw material table that double as material ids, so they index
// rawMaterials.array and fill MaterialIds alike.
constexpr int kRose = 0, kLemon = 1;  // Depth 1 and 2 in the shipped table

class BreakingTest : public MaterialsTest {
 protected:
  // A material made from its template on the plate, as if it had been picked.
  MarkMaterial* OnPlate(const std::string& name) {
    plat::GameObject* o =
        engine().resources().Instantiate("Prefabs/Material/" + name, control->materials.Get());
    auto* m = o->GetComponent<MarkMaterial>();
    // No tap happens here, so the entry is made by hand; CalBrokenTimes finds the picks through
    // this list.
    control->materialInfo.emplace_back(m);
    return m;
  }
  // A breakable piece of the level demolished down to depth.
  plat::Transform* PieceAt(const std::string& name, int depth) {
    // The name is the piece's only link to its material, so it has to be one the name lookup
    // knows.
    plat::GameObject* o = engine().scene().CreateObject(name);
    o->transform()->SetPosition(plat::Vec3(0.0f, 3.0f, 0.0f));
    auto* view = o->AddComponent<plat::MeshRenderer>();
    view->shape.shape = "Sphere";
    view->shape.radius = 0.1f;
    auto* f = o->AddComponent<plat::Fracture>();
    manager->AllFragemts.emplace_back(o->transform());
    // Follows the first fragment down: depth 0 returns the unbroken root, depth 2 the first
    // fragment of a first fragment. The siblings are left unsplit.
    for (int d = 0; d < depth; ++d) {
      std::vector<plat::GameObject*> parts = f->Demolish();
      f = parts.at(0)->GetComponent<plat::Fracture>();
    }
    return f->transform();
  }
  float LastProgress() {
    // Gives the posted report a frame to reach the bus. A missing report reads as -1, so it can't
    // pass for a progress of 0.
    Frames(1);
    const Frame::s_message* m = bus.Last(Constant::Message_OneBroken);
    return m ? m->m_float : -1.0f;
  }
};

// A pick's share is the depth reached over the table's Depth, capped at 1, and a Depth of 0 counts
// as a full share. The progress is the mean over the picks: Rose at 1/1 and Lemon at 1/2 give (1 +
// 0.5) / 2 = 0.75.
struct ProgressCase {
  const char* name;
  std::vector<int> picked;    // MaterialIds
  int roseDepth, lemonDepth;  // deepest piece reached
  int lemonTableDepth;        // the table's Depth for Lemon
  float progress;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in failures instead
// of raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressTest : public BreakingTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, ProgressIsTheMeanShareOfTheDepthEachPickReached) {
  const ProgressCase& c = GetParam();
  GameData::Instance().rawMaterials.array[kLemon].Depth = c.lemonTableDepth;
  control->MaterialIds = c.picked;
  PieceAt("Rose", c.roseDepth);
  PieceAt("Lemon", c.lemonDepth);
  control->SetState(GameState::Grind);  // no reports from the demolitions above
  control->OneBroken();
  EXPECT_FLOAT_EQ(LastProgress(), c.progress);
  EXPECT_EQ(bus.Count(Constant::Message_OneBroken), 1);
  EXPECT_EQ(bus.Count(Constant::Message_HideSpinAnim), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, ProgressTest,
    ::testing::Values(
        ProgressCase{"NothingBroken", {kRose, kLemon}, 0, 0, 2, 0.0f},
        ProgressCase{"HalfOfTheDeeperOne", {kRose, kLemon}, 1, 1, 2, 0.75f},
        ProgressCase{"DeeperThanNeededCountsAsFull", {kRose, kLemon}, 3, 3, 2, 1.0f},
        ProgressCase{
            "TwoPiecesOfOneMaterialCountTwice", {kRose, kRose, kLemon}, 1, 0, 2, 2.0f / 3.0f},
        ProgressCase{"DepthZeroIsBrokenFromTheStart", {kRose, kLemon}, 0, 0, 0, 0.5f},
        ProgressCase{"NoPicksReportNothingDone", {}, 1, 1, 2, 0.0f}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
      // GoogleTest takes only letters, digits and underscores here and refuses duplicates, which
      // limits what a case may be called.
      return std::string(info.param.name);
    });

TEST_F(BreakingTest, APieceThatIsGoneNoLongerCounts) {
  control->MaterialIds = {kLemon};
  plat::Ref<plat::Transform> deep = PieceAt("Lemon", 2);
  plat::Ref<plat::Transform> shallow = PieceAt("Lemon", 1);
  // Replacing the list also drops the roots and siblings left by the demolitions; a leftover Lemon
  // fragment could otherwise keep the progress above 0 at the end.
  manager->AllFragemts = {deep, shallow};
  control->SetState(GameState::Grind);
  // Lemon's Depth is 2, so losing the deep piece leaves the shallow one's 1/2, and losing that too
  // leaves 0.
  engine().scene().Destroy(deep->gameObject());
  Frames(1);
  control->OneBroken();
  EXPECT_FLOAT_EQ(LastProgress(), 0.5f);
  engine().scene().Destroy(shallow->gameObject());
  Frames(1);
  control->OneBroken();
  EXPECT_FLOAT_EQ(LastProgress(), 0.0f);
}

// The hammer only splits pieces; each split of a picked material's piece during Broken
// reports the progress, and the fragments join the level's pieces.
TEST_F(BreakingTest, EverySplitInBrokenReportsTheProgress) {
  MarkMaterial* rose = OnPlate("Rose");
  MarkMaterial* lemon = OnPlate("Lemon");
  Frames(1);
  // Has to run before the split, because the progress is averaged over the MaterialIds it fills.
  control->CalBrokenTimes();
  EXPECT_EQ(control->MaterialIds, (std::vector<int>{kRose, kLemon}));
  control->SetState(GameState::Broken);

  plat::Transform* petal = rose->transform()->GetChild(0);
  const auto fragments = petal->gameObject()->GetComponent<plat::Fracture>()->Demolish();
  ASSERT_FALSE(fragments.empty());
  EXPECT_FLOAT_EQ(LastProgress(), 0.5f);
  for (plat::GameObject* f : fragments) {
    const bool listed = std::any_of(manager->AllFragemts.begin(), manager->AllFragemts.end(),
                                    [&](const auto& r) { return r.Get() == f->transform(); });
    EXPECT_TRUE(listed) << f->name();
  }

  // Outside Broken a split is counted among the pieces but reported by nobody.
  control->SetState(GameState::Grind);
  // This split brings Lemon to 1/2, which shows only once OneBroken is called by hand: (1 + 0.5) /
  // 2 = 0.75.
  plat::Fracture* wedge =
      lemon->transform()->GetChild(0)->gameObject()->GetComponent<plat::Fracture>();
  ASSERT_FALSE(wedge->Demolish().empty());
  Frames(1);
  EXPECT_EQ(bus.Count(Constant::Message_OneBroken), 1);
  control->OneBroken();
  EXPECT_FLOAT_EQ(LastProgress(), 0.75f);
}

TEST_F(BreakingTest, TheBreakingCountsEveryPickThatIsStillThere) {
  OnPlate("Rose");
  OnPlate("Rose");
  MarkMaterial* gone = OnPlate("Mint");
  engine().scene().Destroy(gone->gameObject());
  Frames(1);
  // The destroyed Mint still has its entry in materialInfo, now a dead reference to be skipped.
  // Two Roses stay two ids, since the mean weighs picks, not kinds.
  control->CalBrokenTimes();
  EXPECT_EQ(control->MaterialIds, (std::vector<int>{kRose, kRose}));
}

// The expected isKinematic() after OpenRb for a material with its pieces attached, one stripped of
// them, and Lemon. Only the first depends on the step: held in Grind, released in Broken.
struct BodyCase {
  const char* name;
  GameState state;
  bool wholeKinematic, emptyWholeKinematic, noWholeKinematic;
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class OpenRbTest : public BreakingTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(OpenRbTest, BodiesAreReleasedByKindAndStep) {
  const BodyCase& c = GetParam();
  MarkMaterial* whole = OnPlate("Rose");
  MarkMaterial* emptyWhole = OnPlate("Mint");
  MarkMaterial* noWhole = OnPlate("Lemon");
  MarkMaterial* bean = OnPlate("Coffee");
  // Runs from the last child down because each SetParent shortens the child list; a rising index
  // would skip pieces.
  for (int i = emptyWhole->transform()->childCount() - 1; i >= 0; --i) {
    emptyWhole->transform()->GetChild(i)->SetParent(nullptr, true);
  }
  Frames(1);
  control->SetState(c.state);
  control->OpenRb();
  EXPECT_EQ(whole->rb->isKinematic(), c.wholeKinematic);
  EXPECT_EQ(emptyWhole->rb->isKinematic(), c.emptyWholeKinematic);
  EXPECT_EQ(noWhole->rb->isKinematic(), c.noWholeKinematic);
  for (const auto& piece : bean->ray) {  // a handful is left as it is
    EXPECT_TRUE(piece->gameObject()->GetComponent<plat::Rigidbody>()->isKinematic());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OpenRbTest,
    ::testing::Values(BodyCase{"Grind", GameState::Grind, true, false, false},
                      BodyCase{"Broken", GameState::Broken, false, false, false}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// "Rose_Lemon_2" holds Rose (row 0) and Lemon (row 1).
TEST_F(MaterialsTest, NamesFindTheFirstRowForDataAndTheLastForTheId) {
  EXPECT_EQ(control->GetArg("Rose_Lemon_2", 0), 1);  // Rose's Depth, not Lemon's 2
  EXPECT_EQ(control->GetArg("Rose_Lemon_2", 2), 2);  // Rose's BrokenDepth, not Lemon's 3
  EXPECT_EQ(control->GetIdByName("Rose_Lemon_2"), kLemon);
  // With "_zi_" in the name argument 0 gives 1 instead of Lemon's Depth of 2, while argument 2
  // still reads Lemon's row. An unknown name gets 0 for both.
  EXPECT_EQ(control->GetArg("Lemon_zi_1", 0), 1);
  EXPECT_EQ(control->GetArg("Lemon_zi_1", 2), 3);
  // Has to stand before the Pebble lookups, which log this very message.
  EXPECT_FALSE(log.Contains("未找到改碎片的材料id！碎片："));

  // The fallback id 0 is also Rose's, so only the log tells a miss from a hit.
  EXPECT_EQ(control->GetIdByName("Pebble_3"), 0);
  EXPECT_TRUE(log.Contains("未找到改碎片的材料id！碎片：Pebble_3"));
  EXPECT_EQ(control->GetArg("Pebble_zi_3", 0), 0);
  EXPECT_EQ(control->GetArg("Pebble_3", 2), 0);
}

TEST_F(MaterialsTest, ThePlateLandsMaterialsNearItsCentreAndShowsItsRimOnlyForTheHammer) {
  const plat::Vec3 centre = plate->materialParent->position();
  // The bounds hold per axis, so a point may land in a corner of the square, farther from the
  // centre than radius.
  for (int i = 0; i < 50; ++i) {
    const plat::Vec3 p = plate->RandomPos();
    EXPECT_FLOAT_EQ(p.y, centre.y + 0.2f);
    EXPECT_LE(std::abs(p.x - centre.x), plate->radius + 1e-5f);
    EXPECT_LE(std::abs(p.z - centre.z), plate->radius + 1e-5f);
  }
  EXPECT_FALSE(plate->border->activeSelf());
  EXPECT_FALSE(plate->pourCollider->activeSelf());
  // Shown first so that Init has a rim to hide.
  plate->SwitchBorder(true);
  EXPECT_TRUE(plate->border->activeSelf());
  control->Init();
  Frames(2);
  EXPECT_FALSE(plate->border->activeSelf());
  EXPECT_GT(plate->PlayAnim("Pour"), 0.8f);  // the pour's timing needs more than 0.8 s
}

}  // namespace

namespace {

// A pour tips the plate with what lies on it: the picked materials' holder and the fragments'
// holder both ride under the plate, and each level puts the holder back after a pour took it.
TEST_F(BreakingTest, ThePlateCarriesTheMaterialsAndTheirFragments) {
  plat::Transform* root = plate->materialsRoot.Get();
  ASSERT_EQ(control->materials->parent(), root);
  MarkMaterial* rose = OnPlate("Rose");
  Frames(1);
  control->SetState(GameState::Broken);
  Frames(1);
  plat::FractureManager* fragments = plat::FractureManager::Find(engine());
  ASSERT_NE(fragments, nullptr);
  EXPECT_EQ(fragments->transform()->parent(), root);
  EXPECT_LT(glm::length(fragments->transform()->position() - control->materials->position()),
            1e-5f);
  const plat::Vec3 at = rose->transform()->GetChild(0)->position();
  auto parts =
      rose->transform()->GetChild(0)->gameObject()->GetComponent<plat::Fracture>()->Demolish();
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts[0]->transform()->parent(), fragments->transform());
  EXPECT_LT(glm::length(parts[0]->transform()->position() - at), 0.05f);  // made where it was

  control->materials->SetParent(nullptr, true);  // as the pour lets go of it
  control->Init();
  Frames(2);
  // Parent and place are both checked, as a holder reattached in the wrong spot would pass the
  // first test alone.
  EXPECT_EQ(control->materials->parent(), root);
  EXPECT_LT(glm::length(control->materials->position() - plate->materialParent->position()), 0.01f);
}

}  // namespace
