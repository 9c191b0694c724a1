/*
 * Checks the customers' queue and their reactions on the stage prefab, which carries both
 * components. A test sets day and level in the save and calls RefreshClients, which fills the
 * queue from the level table; DeQueue then removes the first customer and a further RefreshClients
 * moves the others up. Reactions act on the customer at the front, so they need a filled queue.
 * Animations and effects run on frame time, at 60 frames a second, and parts and effects go back
 * to the object pool when a customer leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/mesh_renderer.h"
#include "tests/game/customer_test_fixture.h"
#include "tools/world_labels.h"

namespace {

class QueueTest : public CustomerTest {
 protected:
  QueueTest() {
    stage = Make("Prefabs/People/CustomerQueue");
    queue = stage->GetComponent<CustomerQueue>();
    reactions = stage->GetComponent<CustomerReactions>();
    Frames(1);
  }
  // Changes the record in memory and nothing else; the queue follows at the next RefreshClients.
  void AtLevel(int day, int level) {
    auto& p = GameData::Instance().jsonData.PlayerData;
    p.day = day;
    p.level = level;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // The queue holds references that can outlive their object, so a destroyed customer shows up
    // as "<gone>" instead of being dereferenced.
    for (const auto& r : queue->roles) out.push_back(r ? r->gameObject()->name() : "<gone>");
    return out;
  }
  static float Distance(const plat::Vec3& a, const plat::Vec3& b) { return glm::length(a - b); }

  plat::GameObject* stage = nullptr;
  CustomerQueue* queue = nullptr;
  CustomerReactions* reactions = nullptr;
};

TEST_F(QueueTest, LoadClientsQueuesTheDaysRemainingCustomersOnTheirPlaces) {
  AtLevel(1, 2);  // day 1 holds levels 1, 2, 3
  queue->RefreshClients();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Client_2", "Client_3"}));
  const auto& levels = GameData::Instance().levels.array;
  // Levels count from 1 and the table from 0, so the customer of level 2 is row 1.
  EXPECT_EQ(queue->First()->people.Id, levels[1].ClientId);
  EXPECT_EQ(queue->roles[1]->people.Id, levels[2].ClientId);
  for (size_t k = 0; k < queue->roles.size(); ++k) {
    EXPECT_LT(Distance(queue->roles[k]->transform()->position(), queue->clientPos[k]), 1e-4f);
    EXPECT_EQ(queue->roles[k]->transform()->parent(), queue->clientParents.Get());
  }
}

TEST_F(QueueTest, TheNextCustomerWalksUpToTheCounterAndTalks) {
  AtLevel(1, 1);
  queue->RefreshClients();
  ASSERT_EQ(queue->roles.size(), 3u);
  // Kept as a pointer to prove later that the same customer moved up and was not replaced by a new
  // one.
  RoleControl* second = queue->roles[1].Get();
  queue->DeQueue(false);
  // DeQueue alone shortens the queue; this call starts the walk to the freed place.
  queue->RefreshClients();
  EXPECT_TRUE(queue->clientWalking);
  EXPECT_EQ(Playing(second->roleAnimator), "ani_Walk");
  // The walk has to be under way after 30 frames and over after 65.
  Frames(30);
  const float halfway = Distance(second->transform()->position(), queue->clientPos[0]);
  EXPECT_GT(halfway, 0.1f);
  Frames(35);
  EXPECT_FALSE(queue->clientWalking);
  EXPECT_EQ(queue->First(), second);
  EXPECT_LT(Distance(second->transform()->position(), queue->clientPos[0]), 1e-4f);
  // Only the start of the clip's name is compared, so any of the talk clips will do.
  EXPECT_EQ(Playing(second->roleAnimator).rfind("ani_Talk", 0), 0u);
  EXPECT_EQ(Playing(queue->roles[1]->roleAnimator), "ani_Idle");
}

TEST_F(QueueTest, AServedCustomerGoesAtOnceAndGivesItsPartsBack) {
  AtLevel(1, 1);
  queue->RefreshClients();
  plat::Ref<plat::GameObject> first = queue->First()->gameObject();
  // A copy, because the customer and its record are gone by the time the part names are needed.
  const People who = queue->First()->people;
  queue->DeQueue(false);
  EXPECT_EQ(queue->roles.size(), 2u);
  Frames(3);
  EXPECT_FALSE(first.Alive());
  auto* pool = Frame::ObjectPool::Instance();
  // The pool counts idle objects by prefab path: one while nobody wears the part, none once the
  // next customer has taken it.
  EXPECT_EQ(pool->IdleCount("Prefabs/Hair/" + who.Hair), 1u);
  EXPECT_EQ(pool->IdleCount("Prefabs/Shoe/" + who.Shoes), 1u);
  // The next customer with that hair reuses the part.
  RoleControl* again = Dressed(who.Id);
  EXPECT_EQ(pool->IdleCount("Prefabs/Hair/" + who.Hair), 0u);
  EXPECT_NE(again->hair(), nullptr);
}

TEST_F(QueueTest, ASkippedCustomerTurnsAndWalksOffBeforeItGoes) {
  AtLevel(2, 4);  // the VIP is first on day 2
  queue->RefreshClients();
  RoleControl* vip = queue->First();
  ASSERT_NE(vip->vipFx(), nullptr);
  plat::Ref<plat::GameObject> gone = vip->gameObject();
  const plat::Vec3 start = vip->transform()->position();
  // With true the customer stays alive to walk off, where DeQueue(false) above removes it within
  // three frames.
  queue->DeQueue(true);
  EXPECT_EQ(Playing(vip->roleAnimator), "ani_Walk");
  Frames(60);
  // It faces the way it walks: its front (local +Z) points along -X.
  const plat::Vec3 front = vip->transform()->rotation() * plat::Vec3(0, 0, 1);
  EXPECT_LT(Distance(front, plat::Vec3(-1, 0, 0)), 1e-3f);
  EXPECT_LT(vip->transform()->position().x, start.x - 0.1f);
  // Eleven more seconds outlast the walk; the VIP effect must then be idle in the pool and not
  // destroyed with the customer.
  Frames(60 * 11);
  EXPECT_FALSE(gone.Alive());
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount("Prefabs/Fx/Vip"), 1u);
}

TEST_F(QueueTest, DeQueueOnAnEmptyQueueIsLogged) {
  queue->DeQueue(true);
  EXPECT_TRUE(log.Contains("当前没有排队的角色"));
}

TEST_F(QueueTest, FirstPlayAnimPausesTheIdleTimerForTheClip) {
  AtLevel(1, 1);
  queue->RefreshClients();
  queue->FirstPlayAnim(RoleAnim::Angry);
  EXPECT_FALSE(queue->ifInIdle);
  const float length = queue->First()->roleAnimator->GetClipLength("ani_Angry");
  // Six frames before the clip's end the timer must still be paused; ten frames later, about four
  // past the end, it must run again.
  Frames(static_cast<int>(length * 60) - 6);
  EXPECT_FALSE(queue->ifInIdle);
  Frames(10);
  EXPECT_TRUE(queue->ifInIdle);
}

TEST_F(QueueTest, IdleStepPlaysSpecialOnceTheWaitIsOver) {
  AtLevel(1, 1);
  queue->RefreshClients();
  EXPECT_GE(queue->idleCd, 4.0f);
  EXPECT_LE(queue->idleCd, 7.0f);
  queue->idleCd = 1.0f;
  int played = 0;
  // The steps are fed by hand with no engine frames between them. 70 steps make about 1.17 s: the
  // 1 s wait ends near step 60, and the last ten must not play again.
  for (int i = 0; i < 70; ++i) played += queue->IdleStep(1.0f / 60.0f);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(Playing(queue->First()->roleAnimator).rfind("ani_Specially", 0), 0u);
}

TEST_F(QueueTest, TwoPleasedReactionsKeepTheEffectUntilFourSecondsAfterTheSecond) {
  AtLevel(1, 1);
  queue->RefreshClients();
  int celebrations = 0;
  reactions->ActAfterChoose(true, [&] { ++celebrations; });
  Frames(120);
  reactions->ActAfterChoose(true, [&] { ++celebrations; });
  EXPECT_EQ(celebrations, 2);
  // Now 5 s after the first reaction but 3 s after the second. A hide still pending from the
  // first, due at 4 s, would have switched the effect off. The next 65 frames bring it to about
  // 4.1 s after the second.
  Frames(60 * 3);
  EXPECT_TRUE(reactions->happyFx->activeSelf());
  Frames(65);
  EXPECT_FALSE(reactions->happyFx->activeSelf());

  reactions->ActAfterChoose(false);
  EXPECT_TRUE(reactions->sadFx->activeSelf());
  EXPECT_FALSE(reactions->happyFx->activeSelf());
  EXPECT_EQ(Playing(queue->First()->roleAnimator), "ani_Angry");
}

TEST_F(QueueTest, PlayClientFeelShowsTheEffectOfTheStars) {
  const std::vector<std::string> names = {"Sick", "Helpless", "Heart"};
  for (int stars = 1; stars <= 3; ++stars) {
    reactions->PlayClientFeel(stars);
    for (const auto& fx : reactions->butterfly) {
      EXPECT_EQ(fx->activeSelf(), fx->name() == names[stars - 1]) << stars << " " << fx->name();
    }
    Frames(60 * 3 + 5);
    for (const auto& fx : reactions->butterfly) EXPECT_FALSE(fx->activeSelf());
  }
  // Takes the effect for three stars out of the list, so the lookup by name fails and is logged
  // instead of showing another effect.
  reactions->butterfly.pop_back();
  reactions->PlayClientFeel(3);
  EXPECT_TRUE(log.Contains("未匹配特效：Heart"));
}

TEST_F(QueueTest, EmojManageShowsAnIconOfTheSetAndTakesItBack) {
  const plat::Vec3 at(0.5f, 1.3f, 0.2f);
  plat::GameObject* icon = reactions->EmojManage(1, at, 2.0f, 10.0f);
  ASSERT_NE(icon, nullptr);
  const auto& set = reactions->expressionDates[1].expressions;
  // The icon is picked from the set, so its pool key is read from the tag and checked for
  // membership, then used for the idle count at the end.
  const std::string key = icon->GetComponent<Frame::PoolTag>()->path;
  EXPECT_NE(std::find(set.begin(), set.end(), key), set.end()) << key;
  EXPECT_EQ(icon->transform()->parent(), reactions->EmojParent.Get());
  EXPECT_LT(Distance(icon->transform()->position(), at), 1e-4f);
  EXPECT_EQ(icon->transform()->localScale(), plat::Vec3(10.0f));
  EXPECT_TRUE(icon->activeInHierarchy());
  // Every reaction is a picture that faces the player at one size on screen, not a model
  // blown up ten times.
  for (const auto& group : reactions->expressionDates) {
    for (const std::string& path : group.expressions) {
      plat::GameObject* made = engine().resources().Instantiate(path, nullptr);
      EXPECT_EQ(made->GetComponentInChildren<plat::MeshRenderer>(), nullptr) << path;
      auto* picture = made->GetComponentInChildren<plat::Image>();
      ASSERT_NE(picture, nullptr) << path;
      EXPECT_FALSE(picture->sprite().empty()) << path;
      EXPECT_NE(picture->gameObject()->GetComponentInParent<WorldLabels>(), nullptr) << path;
      EXPECT_LE(picture->rectTransform()->rect().width, 160.0f) << path;
      engine().scene().Destroy(made);
    }
  }
  // 125 frames are just over the 2 s asked for.
  Frames(125);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount(key), 1u);
}

}  // namespace
