#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constant.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/view/mesh_renderer.h"
#include "tests/support/game_scene.h"

namespace {

// Kept as std::string so that expected entries can be joined as kPause + ":" + name, the form that
// Sequence returns.
const std::string kPause = Constant::Message_LiquidFragrancePause;
const std::string kPour = Constant::Message_LiquidFragrance;
const std::string kRecover = Constant::Message_LiquidFragranceRecover;
const std::string kSelect = Constant::Message_PaletteSelect;

class PaletteStepTest : public PaletteTest {
 protected:
  // The palette step of the player's level, as the level screen starts it.
  void StartPalette() {
    // The reset comes first because it removes the bottles of an earlier run; the frame after it
    // lets that take effect before new ones are set up.
    control->Init();
    Frames(1);
    control->StartPalatte();
    control->SetState(GameState::Palette);
    Frames(1);
  }
  // Presses on the bottle in slot k and holds it until it has settled in its pouring pose.
  FragranceControl* PickUp(int k) {
    // Leaves the pointer down, so the caller has to Release. The 90 frames cover both the tilt and
    // the pour delay, so the pour message has already been sent on return.
    FragranceControl* bottle = BottleIn(k);
    Press(ScreenOf(bottle));
    Seconds(1.5f);
    return bottle;
  }
  // Marks are children of RawMaterialPoss in the order of the level's RawMaterials.
  plat::GameObject* Mark(int i) const {
    return control->RawMaterialPoss->GetChild(i)->gameObject();
  }
};

TEST_F(PaletteStepTest, MarksSitOnTheScaleAtTheirFillFraction) {
  // A reference into the level table, so the edits below are what StartPalette reads. RawMaterials
  // and Percents are matched by index.
  Level& level = CurrentLevel();
  level.RawMaterials = {0, 1, 9};
  level.Percents = {0.05f, 0.25f, 0.6f};
  const auto& in = control->interval;
  // A fraction is divided by 0.1 into whole steps and a rest. 0.05 gives 0.5, half a step above
  // StartPos; 0.25 gives 2.5, so two steps end at in[1] and half of the third, in[3] - in[2], is
  // added.
  const float expected[] = {
      control->StartPos + 0.5f * (in[1] - in[0]), in[1] + 0.5f * (in[3] - in[2]),
      in[5],  // 0.6 / 0.1 is 6 in single precision: the mark lands on the sixth step
  };
  StartPalette();

  ASSERT_EQ(control->RawMaterialPoss->childCount(), 3);
  const auto& rows = GameData::Instance().rawMaterials.array;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const plat::Vec3 at = Mark(i)->transform()->localPosition();
    EXPECT_FLOAT_EQ(at.x, 1.576f);
    EXPECT_NEAR(at.y, expected[i], 1e-6f);
    EXPECT_FLOAT_EQ(at.z, -1.957f);
    EXPECT_TRUE(Mark(i)->activeSelf());
    auto* icon = Mark(i)->GetComponentInChildren<plat::Image>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite(), "Sprites/Min/" + rows.at(level.RawMaterials[i]).Icon);
  }
  EXPECT_EQ(control->PicMats.size(), 3u);
  // One blink counter per mark, all at zero until PicDisApear is called.
  EXPECT_EQ(control->PicMatNums, (std::vector<int>{0, 0, 0}));
}

TEST_F(PaletteStepTest, BottlesStandInTheirSlotsWithTheirLabels) {
  GameData::Instance().jsonData.PlayerData.level = 1;  // three fragrances: slots 0, 1 and 2
  const Level& level = CurrentLevel();
  ASSERT_EQ(level.Fragrances.size(), 3u);
  StartPalette();

  plat::Transform* labels = control->FragranceBottles->Find("Canvas");
  const auto& fragrances = GameData::Instance().fragrances.array;
  const auto& raws = GameData::Instance().rawMaterials.array;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Fragrance& f = fragrances.at(level.Fragrances[k]);
    FragranceControl* bottle = BottleIn(k);
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->name(), f.PathName);
    EXPECT_EQ(bottle->RawMatieralID, f.RawMatieralID);
    EXPECT_TRUE(bottle->CanClick);
    EXPECT_EQ(bottle->Left, k < 2);
    plat::Transform* point = k < 2 ? control->LeftPoint.Get() : control->RightPoint.Get();
    const plat::Vec3 local = Slot(k)->InverseTransformPoint(point->position());
    EXPECT_NEAR(glm::distance(bottle->Localpos, local), 0.0f, 1e-5f);
    const plat::Vec3 stream =
        k < 2 ? plat::Vec3(0.0029f, 0.052f, 0) : plat::Vec3(-0.005f, 0.05f, 0);
    EXPECT_NEAR(glm::distance(bottle->Liquid->localPosition(), stream), 0.0f, 1e-6f);
    EXPECT_FALSE(bottle->Liquid->gameObject()->activeSelf());

    plat::Transform* label = labels->GetChild(k);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->Find("Image")->gameObject()->GetComponent<plat::Image>()->sprite(),
              "Sprites/Min/" + raws.at(f.RawMatieralID).Icon);
    EXPECT_EQ(label->Find("Text")->gameObject()->GetComponent<plat::Text>()->text(), f.Name);
  }
  EXPECT_EQ(Slot(3)->childCount(), 0);
  EXPECT_FALSE(labels->GetChild(3)->gameObject()->activeSelf());

  // A Chinese player reads the labels in Chinese.
  GameData::Instance().jsonData.PlayerData.language = Language::Ch;
  StartPalette();
  EXPECT_EQ(labels->GetChild(0)->Find("Text")->gameObject()->GetComponent<plat::Text>()->text(),
            "玫瑰精油");
}

TEST_F(PaletteStepTest, WhenThePaletteIsDoneItsBottlesAndLabelsLeaveUntilTheNextLevel) {
  GameData::Instance().jsonData.PlayerData.level = 1;
  StartPalette();
  FragranceControl* held = PickUp(0);
  ASSERT_TRUE(held->isFollow);
  plat::Transform* labels = control->FragranceBottles->Find("Canvas");
  control->PutAwayPalette();
  Frames(2);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(BottleIn(k)->gameObject()->activeSelf()) << k;
    EXPECT_FALSE(labels->GetChild(k)->gameObject()->activeInHierarchy()) << k;
  }
  EXPECT_FALSE(held->isFollow) << "a bottle in the hand is let go first";
  for (int i = 0; i < control->RawMaterialPoss->childCount(); ++i) {
    EXPECT_FALSE(Mark(i)->activeSelf()) << "mark " << i;
  }
  StartPalette();  // the next level's palette
  Frames(2);
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(BottleIn(k), nullptr);
    EXPECT_TRUE(BottleIn(k)->gameObject()->activeInHierarchy()) << k;
    EXPECT_TRUE(labels->GetChild(k)->gameObject()->activeInHierarchy()) << k;
  }
}

TEST_F(PaletteStepTest, LabelsFollowTheirSlotsOnScreenAndGoWithTheBottles) {
  GameData::Instance().jsonData.PlayerData.level = 8;
  StartPalette();
  plat::Transform* labels = control->FragranceBottles->Find("Canvas");
  const auto* canvas = labels->gameObject()->GetComponent<plat::Canvas>();
  plat::Transform* points = stage->transform()->Find("LabelPoints");
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    auto* label = dynamic_cast<plat::RectTransform*>(labels->GetChild(k));
    const plat::Vec3 seen = camera->WorldToScreenPoint(points->GetChild(k)->position());
    // The slot's point is projected to pixels and then converted to canvas units, because
    // anchoredPosition is measured in those; half a unit of error is allowed.
    EXPECT_NEAR(glm::distance(label->anchoredPosition(), canvas->ScreenToCanvas(plat::Vec2(seen))),
                0.0f, 0.5f);
  }
  // The next level's reset takes the bottles away, and their labels with them.
  control->Init();
  // The labels are checked one frame after the reset, when they have had an update in which to
  // notice the empty slots.
  Frames(1);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(labels->GetChild(k)->gameObject()->activeSelf()) << k;
}

// A left bottle tips its neck right over the mortar, a right one left; both pour once tilted.
TEST_F(PaletteStepTest, HeldBottleTiltsTowardTheMortarAndPoursAfterHalfASecond) {
  GameData::Instance().jsonData.PlayerData.level = 8;  // four fragrances
  StartPalette();
  // One slot from each side. 266 is -94 wrapped into 0..360, so the two tilts mirror each other.
  struct Case {
    int slot;
    float angle;  // local z as read back, 0..360
  } cases[] = {{0, 266.0f}, {2, 94.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Cleared for each bottle; otherwise the second round would count two selections and two
    // pours.
    bus.seen.clear();
    FragranceControl* bottle = BottleIn(c.slot);
    Press(ScreenOf(bottle));
    EXPECT_EQ(control->fragranceControl.Get(), bottle);
    EXPECT_EQ(bus.Count(kSelect), 1);
    EXPECT_TRUE(bottle->isFollow);

    Seconds(1.5f);
    EXPECT_NEAR(bottle->transform()->localEulerAngles().z, c.angle, 1.0f);
    // The resting pose is the pouring point plus an offset for the bottle's side, both in slot
    // space.
    const plat::Vec3 pose = bottle->Localpos + (bottle->Left ? FragranceControl::kLeftOffset
                                                             : FragranceControl::kRightOffset);
    EXPECT_NEAR(glm::distance(bottle->transform()->localPosition(), pose), 0.0f, 1e-3f);
    EXPECT_TRUE(bottle->Liquid->gameObject()->activeSelf());
    EXPECT_EQ(bottle->Messagetype, 1);
    // The pour starts half a second after the bottle first counts as tilted.
    ASSERT_EQ(bus.Count(kPour), 1);
    // The first bottle must be let go and have time to return before the other is pressed; 30
    // frames outlast its 0.3 s way home.
    Release();
    Seconds(0.5f);
  }
}

TEST_F(PaletteStepTest, ReleaseWhileTiltedPausesThenRecoversOnceHome) {
  GameData::Instance().jsonData.PlayerData.level = 8;
  StartPalette();
  FragranceControl* bottle = PickUp(0);
  ASSERT_EQ(bus.Count(kPour), 1);
  const std::string name = bottle->name();
  // Drops the selection and the pour, leaving only what the release causes.
  bus.seen.clear();

  Release();
  EXPECT_FALSE(bottle->isFollow);
  // The bottle cannot be picked again while it travels back; CanClick returns once it is home.
  EXPECT_FALSE(bottle->CanClick);
  EXPECT_FALSE(bottle->Liquid->gameObject()->activeSelf());
  // Release sends two pauses, the first with the bottle's name and the second without one, which
  // Sequence shows as a bare "type:".
  EXPECT_EQ(bus.Sequence({kPause, kRecover}),
            (std::vector<std::string>{kPause + ":" + name, kPause + ":"}));
  Seconds(0.5f);  // back upright in 0.1 s, then home in 0.2 s
  EXPECT_EQ(bus.Sequence({kPause, kRecover}),
            (std::vector<std::string>{kPause + ":" + name, kPause + ":", kRecover + ":" + name}));
  EXPECT_TRUE(bottle->CanClick);
  EXPECT_NEAR(glm::length(bottle->transform()->localPosition()), 0.0f, 1e-5f);
  // Upright may read as 0 or just under 360, so the angle is rounded and wrapped: 359.8 becomes
  // 360 and then 0.
  EXPECT_EQ(static_cast<int>(bottle->transform()->localEulerAngles().z + 0.5f) % 360, 0);
}

TEST_F(PaletteStepTest, ReleaseBeforeThePourStartsCancelsIt) {
  GameData::Instance().jsonData.PlayerData.level = 8;
  StartPalette();
  FragranceControl* bottle = BottleIn(3);
  Press(ScreenOf(bottle));
  // Hold until the bottle first counts as tilted, then let go at once.
  for (int i = 0; i < 120 && bottle->Messagetype == 0; ++i) Frames(1);
  // The loop above gives up after 120 frames, so a bottle that does not tilt fails here instead of
  // hanging the test.
  ASSERT_EQ(bottle->Messagetype, 1);
  Release();
  // Well past the half-second delay, so a pour still pending would have shown up by now.
  Seconds(1.5f);
  EXPECT_EQ(bus.Count(kPour), 0);
  // Coming home is reported even though no pour had begun.
  EXPECT_EQ(bus.Count(kRecover), 1);
}

TEST_F(PaletteStepTest, HideLiquidStopsThePourUntilTheBottleGoesBack) {
  GameData::Instance().jsonData.PlayerData.level = 8;
  StartPalette();
  FragranceControl* bottle = PickUp(1);
  const std::string name = bottle->name();
  bus.seen.clear();

  bottle->HideLiquid();
  // The bottle is still held and tilted for longer than the pour delay, which shows that the pour
  // does not restart by itself.
  Seconds(1.0f);
  EXPECT_FALSE(bottle->Liquid->gameObject()->activeSelf());
  // Listing kPour as well proves that none followed. Unlike a release, this sends just the one
  // named pause.
  EXPECT_EQ(bus.Sequence({kPause, kPour}), (std::vector<std::string>{kPause + ":" + name}));
  EXPECT_EQ(bottle->Messagetype, 0);

  Release();
  // Stop holds the pour back only for this hold; the release clears it.
  EXPECT_FALSE(bottle->Stop);
}

TEST_F(PaletteStepTest, PressesAndReleasesAwayFromTheBottlesDoNothing) {
  GameData::Instance().jsonData.PlayerData.level = 8;
  StartPalette();
  Press(plat::Vec2(10.0f, 10.0f));
  Release();
  Seconds(0.5f);
  EXPECT_EQ(control->fragranceControl.Get(), nullptr);
  // With no bottle in hand, the release must not send a pause or recover either.
  EXPECT_TRUE(bus.Sequence({kSelect, kPause, kRecover, kPour}).empty());
}

TEST_F(PaletteStepTest, ReachedMarkBlinksFiveTimesAndEndsHidden) {
  Level& level = CurrentLevel();
  level.RawMaterials = {0, 1};
  level.Percents = {0.3f, 0.6f};
  StartPalette();
  auto* image = Mark(0)->GetComponentInChildren<plat::Image>(true);
  auto* tick = Mark(0)->GetComponent<plat::MeshRenderer>();

  control->PicDisApear(0);
  // The alpha values the mark comes to rest on, one per flip.
  std::vector<float> flips;
  // Starting from the current alpha keeps the mark's initial state from being recorded as a flip.
  float last = control->PicMats[0].a;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const float a = control->PicMats[0].a;
    // Values in between belong to a fade and are skipped, and an end value held over several
    // frames is counted once.
    if ((a == 0.0f || a == 1.0f) && a != last) flips.push_back(a);
    if (a == 0.0f || a == 1.0f) last = a;
  }
  // The mark starts visible and flips an odd number of times, so it finishes hidden.
  EXPECT_EQ(flips, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(control->PicMatNums[0], 5);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  EXPECT_FLOAT_EQ(tick->material.opacity, 0.0f);
  // The other mark is untouched, and a mark past its blinks stays as it is.
  EXPECT_FLOAT_EQ(control->PicMats[1].a, 1.0f);
  // The counter already stands at five, so this call must neither start another fade nor raise it.
  control->PicDisApear(0);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(control->PicMats[0].a, 0.0f);
  EXPECT_EQ(control->PicMatNums[0], 5);
}

TEST_F(PaletteStepTest, SkinPictureByName) {
  // Names are matched against the end of each path, and two entries share one here to show which
  // wins.
  control->skinsArr = {"Sprites/Skin/Hammer_Gold", "Sprites/Skin/Plate_Jade", "Other/Hammer_Gold"};
  EXPECT_EQ(control->GetSprite("Hammer_Gold", 0), "Other/Hammer_Gold");  // the last match
  EXPECT_EQ(control->GetSprite("Plate_Jade", 0), "Sprites/Skin/Plate_Jade");

  log.Clear();
  EXPECT_EQ(control->GetSprite("Rod_Pearl", 0), "");
  EXPECT_TRUE(log.Contains("未找到图片：Rod_Pearl"));
  // An unknown group gives an empty result even for a name that group 0 does contain, and logs its
  // own message.
  EXPECT_EQ(control->GetSprite("Plate_Jade", 3), "");
  EXPECT_TRUE(log.Contains("未匹配图片组：3"));
}

}  // namespace
