/*
 * Dresses single figures from the customer table and checks which parts hang on them, which clip
 * their animators play and which parts return to the pool. Dressed supplies a figure wearing one
 * row's parts, and InitRole can dress it again. Garments have animators of their own, so PlayAnim
 * must start the same clip on the body and on each garment, or the clothes would move apart from
 * the figure. A figure of type New takes no parts and plays on its own list of animators.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/particle_system.h"
#include "tests/game/customer_test_fixture.h"

namespace {

std::vector<std::string> ChildNames(plat::Transform* t) {
  std::vector<std::string> out;
  for (int i = 0; i < t->childCount(); ++i) {
    // Inactive children are left out, so the list holds what the figure visibly wears.
    if (t->GetChild(i)->gameObject()->activeSelf()) out.push_back(t->GetChild(i)->gameObject()->name());
  }
  return out;
}

struct DressCase {
  int id;
  std::string hair;
  std::vector<std::string> worn;  // the figure's active children after the rig
  // True when one garment covers the body, so clothAnimator is set in place of upAnimator and
  // downAnimator.
  bool onePiece;
};

class RoleDressTest : public CustomerTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(RoleDressTest, PutsTheRowsPartsOnTheFigure) {
  const DressCase& c = GetParam();
  RoleControl* role = Dressed(c.id);
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->people.Id, c.id);

  ASSERT_NE(role->hairParent.Get(), nullptr);
  EXPECT_EQ(ChildNames(role->hairParent.Get()), std::vector<std::string>{c.hair});
  EXPECT_EQ(role->hairParent->GetChild(0)->localPosition(), plat::Vec3(0.0f));

  std::vector<std::string> expected = {"Rig"};
  expected.insert(expected.end(), c.worn.begin(), c.worn.end());
  // Order counts: the rig first, then the clothes, the shoes and, for a VIP, the glow.
  EXPECT_EQ(ChildNames(role->transform()), expected);

  EXPECT_EQ(role->clothAnimator.Alive(), c.onePiece);
  EXPECT_EQ(role->upAnimator.Alive(), !c.onePiece);
  EXPECT_EQ(role->downAnimator.Alive(), !c.onePiece);
  EXPECT_TRUE(role->shoeAnimator.Alive());
  EXPECT_EQ(Playing(role->roleAnimator), "ani_Idle");
}

// Rows 0 and 8 wear a separate top and bottom, rows 1 and 3 a single garment, and row 3 also
// carries the VIP glow.
INSTANTIATE_TEST_SUITE_P(
    Table, RoleDressTest,
    ::testing::Values(DressCase{0, "Hair_Bob", {"Top_Blouse", "Bottom_Skirt", "Shoe_Flats"}, false},
                      DressCase{1, "Hair_Short", {"Cloth_Overalls", "Shoe_Sneakers"}, true},
                      DressCase{3, "Hair_Curly", {"Cloth_Gown", "Shoe_Heels", "Vip"}, true},
                      DressCase{8, "Hair_Spiky", {"Top_Tshirt", "Bottom_Shorts", "Shoe_Sneakers"},
                                false}));

TEST_F(CustomerTest, RedressingGivesTheOldPartsBackToThePool) {
  RoleControl* role = Dressed(0);
  role->InitRole(2);  // a dress, a bun and heels in place of blouse, skirt, bob and flats
  EXPECT_EQ(ChildNames(role->transform()),
            (std::vector<std::string>{"Rig", "Cloth_Dress", "Shoe_Heels"}));
  EXPECT_EQ(ChildNames(role->hairParent.Get()), std::vector<std::string>{"Hair_Bun"});
  auto* pool = Frame::ObjectPool::Instance();
  for (const char* path : {"Prefabs/Hair/Hair_Bob", "Prefabs/Cloth/Top_Blouse",
                           "Prefabs/Cloth/Bottom_Skirt", "Prefabs/Shoe/Shoe_Flats"}) {
    EXPECT_EQ(pool->IdleCount(path), 1u) << path;
  }
  // The blouse still exists in the pool, so this ref has to be cleared on redressing. Left set, it
  // would let PlayAnim drive a part the figure no longer wears.
  EXPECT_FALSE(role->upAnimator.Alive());
  EXPECT_TRUE(role->clothAnimator.Alive());
}

TEST_F(CustomerTest, OnlyAVipGetsTheGoldGlowAsItsLastChild) {
  RoleControl* vip = Dressed(3);
  ASSERT_NE(vip->vipFx(), nullptr);
  plat::Transform* t = vip->transform();
  EXPECT_EQ(t->GetChild(t->childCount() - 1)->gameObject(), vip->vipFx());
  auto* glow = vip->vipFx()->GetComponent<plat::ParticleSystem>();
  ASSERT_NE(glow, nullptr);
  // Half a second gives the effect time to emit its first particles.
  Frames(30);
  EXPECT_GT(glow->particleCount(), 0);

  EXPECT_EQ(Dressed(0)->vipFx(), nullptr);
  EXPECT_EQ(Dressed(7)->vipFx(), nullptr);  // a special customer is no VIP
}

TEST_F(CustomerTest, PlayAnimPicksVariantsForDressedFiguresOnEveryGarment) {
  RoleControl* role = Dressed(0);
  const std::vector<std::string>& talks = role->talkStrs;
  // Repeated because Talk has several variants and one call shows only one of them.
  for (int i = 0; i < 8; ++i) {
    const std::string played = role->PlayAnim(RoleAnim::Talk);
    EXPECT_NE(std::find(talks.begin(), talks.end(), played), talks.end()) << played;
    // The returned name is the variant picked. Body, top, bottom and shoes must all play that same
    // one, so the pick is made once for the figure and not per animator.
    EXPECT_EQ(Playing(role->roleAnimator), played);
    EXPECT_EQ(Playing(role->upAnimator), played);
    EXPECT_EQ(Playing(role->downAnimator), played);
    EXPECT_EQ(Playing(role->shoeAnimator), played);
  }
  EXPECT_EQ(role->PlayAnim(RoleAnim::Angry), "ani_Angry");
  EXPECT_EQ(role->PlayAnim(RoleAnim::Change), "ani_Change_01");
  EXPECT_EQ(role->PlayAnim(RoleAnim::Walk), "ani_Walk");
  EXPECT_EQ(Playing(role->shoeAnimator), "ani_Walk");

  // A value outside the known actions falls back to idle, and the log reports an unrecognised
  // type.
  EXPECT_EQ(role->PlayAnim(static_cast<RoleAnim>(42)), "ani_Idle");
  EXPECT_TRUE(log.Contains("未识别类型"));
  EXPECT_EQ(Playing(role->roleAnimator), "ani_Idle");
}

TEST_F(CustomerTest, EveryFigureAndGarmentHasEveryState) {
  RoleControl* role = Dressed(0);
  std::vector<std::string> states = {"ani_Happy", "ani_Talk", "ani_Specially", "ani_Change_01",
                                     "ani_Angry", "ani_Idle", "ani_Walk"};
  // The variant lists are added to the base names, so whatever PlayAnim may pick is covered. A
  // name that occurs twice is merely checked twice.
  for (const auto* list : {&role->happyStrs, &role->talkStrs, &role->specialStrs, &role->changeStrs}) {
    states.insert(states.end(), list->begin(), list->end());
  }
  for (const char* path : {"Prefabs/Cloth/Cloth_Dress", "Prefabs/Shoe/Shoe_Boots"}) {
    plat::GameObject* garment = Make(path);
    for (const auto& s : states) {
      EXPECT_TRUE(garment->GetComponent<plat::Animator>()->HasState(s)) << path << " " << s;
    }
  }
  for (const auto& s : states) EXPECT_TRUE(role->roleAnimator->HasState(s)) << s;
}

TEST_F(CustomerTest, AOnceStateEndsBackInIdle) {
  RoleControl* role = Dressed(1);
  role->PlayAnim(RoleAnim::Angry);
  const float length = role->roleAnimator->GetClipLength("ani_Angry");
  ASSERT_GT(length, 0.0f);
  // Five frames past the clip's end, time enough for the body and the garment to have both
  // returned to idle.
  Frames(static_cast<int>(length * 60) + 5);
  EXPECT_EQ(Playing(role->roleAnimator), "ani_Idle");
  EXPECT_EQ(Playing(role->clothAnimator), "ani_Idle");
}

TEST_F(CustomerTest, AWholeFigurePlaysOnEveryControllerAndTakesNoParts) {
  plat::GameObject* man = engine().scene().CreateObject("Man", holder()->transform());
  auto* role = man->AddComponent<RoleControl>();
  // Set before InitRole, which would otherwise dress the figure from the table row.
  role->type = RoleType::New;
  plat::GameObject* rig = Make("Prefabs/People/Man_A");  // borrow its controller
  auto* source = rig->transform()->Find("Rig")->gameObject()->GetComponent<plat::Animator>();
  for (const char* part : {"A", "B"}) {
    plat::GameObject* o = engine().scene().CreateObject(part, man->transform());
    auto* a = o->AddComponent<plat::Animator>();
    // Both parts share the borrowed controller, so each knows the same states as a regular figure.
    a->SetRuntimeAnimatorController(source->runtimeAnimatorController());
    role->manAnimator.push_back(a);
  }
  role->InitRole(0);
  // Row 0 gives a dressed figure hair, a top, a bottom and shoes; here the count stays at the two
  // children made above.
  EXPECT_EQ(man->transform()->childCount(), 2);  // no hair, clothes or shoes
  EXPECT_EQ(role->PlayAnim(RoleAnim::Happy), "ani_Happy");
  for (const auto& a : role->manAnimator) EXPECT_EQ(Playing(a), "ani_Happy");
}

}  // namespace
