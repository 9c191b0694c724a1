// Tool skins in the real scene: the working tools wear the saved skins, the skin stage's
// display models change with the skin screen's choice, and every skin looks like itself.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/game_control.h"
#include "core/skin_library.h"
#include "data/game_data.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/view/mesh_renderer.h"
#include "tests/support/running_game.h"

namespace {

// Boots the game with default options and works on GameControl directly, without going through the
// skin screen. Each test starts from a new boot, so skins worn in one do not reach the next.
class SkinStageTest : public testsupport::RunningGameTest {
 protected:
  SkinStageTest() : RunningGameTest("") {}
  void SetUp() override {
    BootWith(GameOptions{});
    Seconds(0.5f);
    gc = GameControl::Instance();
    ASSERT_NE(gc, nullptr);
  }
  // What a holder wears: the model's name and the colour of its body.
  struct Look {
    std::string mesh;
    plat::Color body{0.0f};
  };
  static Look Worn(plat::Transform* holder) {
    Look look;
    // A missing holder, an empty one or one with two models gives the empty Look, whose blank name
    // matches no skin.
    if (!holder || holder->childCount() != 1) return look;
    plat::GameObject* model = holder->GetChild(0)->gameObject();
    look.mesh = model->name();
    for (SkinPart* part : model->GetComponentsInChildren<SkinPart>(true)) {
      if (part->slot == "body") {
        look.body = part->gameObject()->GetComponent<plat::MeshRenderer>()->material.baseColor;
      }
    }
    return look;
  }
  plat::Color BodyOf(int type, const std::string& material) {
    const SkinMat* mat = gc->GetMat(type, material);
    // An unknown material gives -1, which differs from the 0 that Look starts with, so a missing
    // material cannot pass as equal to a model without a body part.
    return mat ? mat->Look("body")->baseColor : plat::Color(-1.0f);
  }
  // The order matches Skin.Type: 0 container, 1 hammer, 2 grinder. The type is not checked, so it
  // must be one of these.
  plat::Transform* WorkingTool(int type) {
    plat::Transform* tools[] = {gc->PlateMeshSkin.Get(), gc->HammerMeshSkin.Get(),
                                gc->RodMeshSkin.Get()};
    return tools[type];
  }
  GameControl* gc = nullptr;
};

// Skins are picked by row, which works because a skin's Id is its index in the table. Skin 8 is a
// hammer, for instance, so it goes into skinHammer, and calling Init again dresses the tools
// without a new boot.
TEST_F(SkinStageTest, TheWorkingToolsWearTheSavedSkinsAtTheLevelsSetUp) {
  for (int id : {4, 8, 11, 3, 6, 9}) {
    const Skin& skin = GameData::Instance().skins.array[id];
    int* worn[] = {&player().skinPlate, &player().skinHammer, &player().skinGrind};
    *worn[skin.Type] = id;
    gc->Init();
    const Look look = Worn(WorkingTool(skin.Type));
    EXPECT_EQ(look.mesh, skin.MeshName) << "skin " << id;
    EXPECT_EQ(look.body, BodyOf(skin.Type, skin.MaterialName)) << "skin " << id;
  }
}

TEST_F(SkinStageTest, ADamagedSaveDressesEachToolInItsKindsStartingSkin) {
  // Three kinds of damage at once: an index too high, a valid index of the wrong kind, and a
  // negative one.
  player().skinPlate = 99;  // past the table
  player().skinHammer = 3;  // a plate's skin
  player().skinGrind = -1;
  log.Clear();
  gc->Init();
  const auto& rows = GameData::Instance().skins.array;
  for (int type = 0; type < 3; ++type) {
    // Rows 0, 1 and 2 are the starting skins of kinds 0, 1 and 2, so the kind serves as the row.
    EXPECT_EQ(Worn(WorkingTool(type)).mesh, rows[type].MeshName) << "kind " << type;
    EXPECT_EQ(Worn(WorkingTool(type)).body, BodyOf(type, rows[type].MaterialName));
  }
}

TEST_F(SkinStageTest, ANameTheKindLacksKeepsThatPartOfTheLookAndLogsOneLine) {
  gc->ShowSkinCamera(true);
  // A known look to start from, so that what stays and what changes can be told apart below.
  gc->ChangeSkin(0, "Plate_Lotus", "Plate_Jade");
  log.Clear();
  gc->ChangeSkin(0, "Plate_Nope", "Plate_Gold");
  EXPECT_EQ(Worn(gc->PlateMesh.Get()).mesh, "Plate_Lotus") << "the model stays";
  EXPECT_EQ(Worn(gc->PlateMesh.Get()).body, BodyOf(0, "Plate_Gold")) << "the material changes";
  EXPECT_EQ(log.lines().size(), 1u);
  log.Clear();
  // The name exists, but for hammers only, so materials have to be looked up within their kind.
  gc->ChangeSkin(0, "Plate_Scallop", "Hammer_Oak");  // another kind's material
  EXPECT_EQ(Worn(gc->PlateMesh.Get()).mesh, "Plate_Scallop");
  EXPECT_EQ(Worn(gc->PlateMesh.Get()).body, BodyOf(0, "Plate_Gold"));
  EXPECT_EQ(log.lines().size(), 1u);
  gc->ChangeSkin(5, "Plate_Round", "Plate_Porcelain");  // no such kind: nothing changes
  EXPECT_EQ(Worn(gc->PlateMesh.Get()).mesh, "Plate_Scallop");
}

TEST_F(SkinStageTest, AnyTwoSkinsOfAKindDifferInModelOrColour) {
  const auto& rows = GameData::Instance().skins.array;
  for (size_t a = 0; a < rows.size(); ++a) {
    ASSERT_NE(gc->GetMesh(rows[a].Type, rows[a].MeshName), nullptr) << rows[a].MeshName;
    ASSERT_NE(gc->GetMat(rows[a].Type, rows[a].MaterialName), nullptr) << rows[a].MaterialName;
    for (size_t b = a + 1; b < rows.size(); ++b) {
      // Different models already tell two skins apart; only pairs that share one need different
      // colours.
      if (rows[a].Type != rows[b].Type || rows[a].MeshName != rows[b].MeshName) continue;
      const plat::Color x = BodyOf(rows[a].Type, rows[a].MaterialName);
      const plat::Color y = BodyOf(rows[b].Type, rows[b].MaterialName);
      // The differences of the three channels are added up. Colours (0.9, 0.5, 0.2) and (0.8, 0.4,
      // 0.2) are 0.1 + 0.1 + 0 = 0.2 apart, which is too close for the limit of 0.25.
      const float apart = std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
      EXPECT_GT(apart, 0.25f) << "skins " << a << " and " << b << " share a model and look alike";
    }
  }
}

TEST_F(SkinStageTest, TheHammerShowsOnItsOwnTabAndTheRodDropsOncePerSwitch) {
  gc->ShowSkinCamera(true);
  plat::GameObject* hammer = gc->HammerMesh->gameObject();
  gc->SetSkinState(SkinState::Hammer);
  EXPECT_TRUE(hammer->activeSelf());
  gc->SetSkinState(SkinState::Rod);
  EXPECT_TRUE(hammer->activeSelf()) << "the grinder leaves the hammer as it was";
  gc->SetSkinState(SkinState::Plat);
  EXPECT_FALSE(hammer->activeSelf()) << "the container hides it";

  plat::GameObject* rod = gc->RodMesh->gameObject();
  plat::Transform* body = gc->RodMesh->parent();
  gc->SetSkinState(SkinState::Rod);
  EXPECT_FALSE(rod->activeSelf()) << "hidden while it is put back up";
  Seconds(0.5f);
  // Moved by hand as a marker: a second start would put the rod back up and lose this position.
  body->SetLocalPosition(plat::Vec3(0.0f, -0.2f, 0.0f));
  gc->SetSkinState(SkinState::Rod);  // again within the drop: no second start
  EXPECT_FLOAT_EQ(body->localPosition().y, -0.2f);
  // Now 0.9 s after the first switch but only 0.4 s after the second, so the rod is visible only
  // if the 0.8 s still run from the first.
  Seconds(0.4f);
  EXPECT_TRUE(rod->activeSelf()) << "shown 0.8 s after the first switch";
  EXPECT_FALSE(body->gameObject()->GetComponent<plat::Rigidbody>()->isKinematic());
  // Back to a known height, so that the fall is measured from 0.
  body->SetLocalPosition(plat::Vec3(0.0f));
  Seconds(1.5f);
  EXPECT_LT(body->localPosition().y, -0.2f) << "it fell";
  EXPECT_GT(body->position().y, 0.75f) << "into the mortar, not through the floor";
}

TEST_F(SkinStageTest, TheFirstContainerViewJumpsAndLaterOnesMoveInASecond) {
  gc->ShowSkinCamera(true);
  plat::Transform* cam = gc->SkinCamera->transform()->Find("SkinCam");
  ASSERT_NE(cam, nullptr);
  // Moves the camera away from the container's view first; otherwise a jump to that view could not
  // be told from standing still.
  gc->SetSkinState(SkinState::Hammer);
  Seconds(1.2f);
  gc->ShowSkinCamera(false);
  gc->ShowSkinCamera(true);
  gc->SetSkinState(SkinState::Plat);
  Seconds(0.05f);
  // Taken 0.05 s after the switch, when a move lasting a second would hardly have begun. The last
  // check confirms that this was already the final position.
  const plat::Vec3 plate = cam->position();
  gc->SetSkinState(SkinState::Hammer);
  Seconds(1.2f);
  const plat::Vec3 hammerPose = cam->position();
  // The two views must lie well apart, or the checks on the way back would prove nothing.
  EXPECT_GT(std::abs(hammerPose.x - plate.x), 0.5f);
  gc->SetSkinState(SkinState::Plat);
  Seconds(0.5f);
  EXPECT_GT(std::abs(cam->position().x - plate.x), 0.05f) << "on its way";
  // 0.5 + 0.6 = 1.1 s in all, just past the one-second move.
  Seconds(0.6f);
  EXPECT_NEAR(cam->position().x, plate.x, 1e-3f) << "there after a second";
}

}  // namespace
