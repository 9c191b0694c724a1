/*
 * Drives coin bursts frame by frame in a test engine and checks the flight, the messages the coins
 * send and the gold shown and stored. A burst credits the save when it starts and holds the same
 * amount as gold in flight, so a counter shows the balance less that amount until the first coin's
 * message arrives. From then on the counter counts up to the balance. The fixture boots the
 * engine, builds counters and records the message bus; the save has to be loaded before a counter
 * or a burst is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "platform/anim/anim_components.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/test_support.h"
#include "tools/coin.h"
#include "tools/coin_components.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_ui.h"

namespace {

// Both bus types are the prefab path plus a suffix. Fly passes that same path to FlyUI, so a
// change of prefab there has to be followed here.
const std::string kArrive = Constant::Prefab_Coin + "Arrive";
const std::string kFirstArrive = Constant::Prefab_Coin + "FirstArrive";

class CoinTest : public testsupport::EngineTest {
 protected:
  CoinTest() { Boot(); }

  // The store is opened before GameData::Init, which takes the player record from it. An empty
  // path gives a store in memory; a real path lets a later engine read back what an earlier one
  // wrote.
  void Boot(const std::filesystem::path& saveFile = {}) {
    plat::InstallAnimSystems(engine());
    plat::InstallUi(engine());
    RegisterGameComponents(engine().components());
    RegisterCoinComponents(engine().components());
    auto& store = engine().Service<plat::PrefsStore>();
    if (saveFile.empty()) {
      store.OpenInMemory();
    } else {
      store.Open(saveFile);
    }
    GameData::Instance().Init();
    recorder.Listen();
  }

  static int Gold() { return GameData::Instance().jsonData.PlayerData.gold; }
  // Writes the balance through to the store too, so ReadJson or a restart starts from it.
  static void SetGold(int gold) {
    GameData::Instance().jsonData.PlayerData.gold = gold;
    GameData::Instance().SaveJson();
  }

  // 60 frames make a second. The added half rounds to the nearest frame, so 0.3 s gives 18 frames
  // even if the float product falls just below 18.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // The transform is swapped before the object is returned, so children get the RectTransform as
  // parent and not the one it replaces.
  plat::GameObject* UiObject(const std::string& name, plat::Transform* parent) {
    plat::GameObject* o = engine().scene().CreateObject(name, parent);
    o->ReplaceTransform<plat::RectTransform>();
    return o;
  }

  // A counter with an icon and a text, as the main screen's coin pill has.
  template <class Display>
  Display* MakeDisplay(const std::string& text) {
    plat::GameObject* pill = UiObject("Coin", nullptr);
    plat::GameObject* icon = UiObject("Icon", pill->transform());
    plat::Image* img = icon->AddComponent<plat::Image>();
    plat::Text* label = UiObject("CoinText", pill->transform())->AddComponent<plat::Text>();
    label->SetText(text);
    // The image and label are set after AddComponent but before a frame runs, so the display has
    // them when it first writes its text.
    Display* d = pill->AddComponent<Display>();
    d->coinImg = img;
    // The two display types name their label differently. With if constexpr the branch whose field
    // the type lacks is dropped; a plain if would not compile.
    if constexpr (std::is_same_v<Display, CoinUI>) {
      d->coinNum = label;
    } else {
      d->coinText = label;
    }
    return d;
  }

  static std::string TextOf(const CoinUI* c) { return c->coinNum->text(); }

  void Fly(int count, int reward, plat::Transform* parent = nullptr) {
    CoinFly3D::Instance()->FlyUI(data, Constant::Prefab_Coin, count, bornPos, targetPos, parent,
                                 reward);
  }

  BoomData data;
  const plat::Vec3 bornPos{540.0f, 600.0f, 0.0f};
  const plat::Vec3 targetPos{900.0f, 1800.0f, 0.0f};
  testsupport::BusRecorder recorder;
};

// The longest a burst with the default tuning takes, with a margin for message delivery.
constexpr float kWholeBurst = 0.4f + 0.2f + 0.5f + 0.8f + 0.2f;

TEST_F(CoinTest, BurstSendsOneArrivePerCoinAndOneFirstArriveAfterTheFirstCoin) {
  plat::GameObject* layer = engine().scene().CreateObject("FlyParent");
  Fly(10, 35, layer->transform());
  ASSERT_EQ(CoinFly3D::Instance()->boomPos.size(), 10u);
  for (const plat::Vec3& p : CoinFly3D::Instance()->boomPos) {
    // The coins spread in the plane at kFlyDepth, so the distance from the burst's centre is
    // measured in x and y alone.
    EXPECT_FLOAT_EQ(p.z, CoinFly3D::kFlyDepth);
    EXPECT_LE(glm::length(plat::Vec2(p - bornPos)), data.boomRange + 0.01f);
  }

  // Nothing lands before the spread, the hover and the flight are over.
  Seconds(data.boomTime + data.delayTime + data.flyTime - 0.05f);
  EXPECT_EQ(recorder.Count(kArrive), 0);
  Seconds(kWholeBurst);

  EXPECT_EQ(recorder.Count(kArrive), 10);
  // One message per burst carries the reward, however many coins there are; the ten arrivals only
  // mark landings.
  ASSERT_EQ(recorder.Count(kFirstArrive), 1);
  std::vector<std::string> order;
  for (const auto& s : recorder.seen) {
    if (s.m_type == kArrive || s.m_type == kFirstArrive) order.push_back(s.m_type);
  }
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], kArrive);
  EXPECT_EQ(order[1], kFirstArrive);
  // m_site holds the whole reward of the burst, 35, not a share per coin.
  EXPECT_EQ(recorder.First(kFirstArrive)->m_site, 35);
  // The last of them lands within the largest extra hover of the first.
  EXPECT_LE(recorder.seen.back().deliveredAt - recorder.First(kArrive)->deliveredAt,
            data.maxOffsetTime + 0.05);

  // Every coin is back in the pool, idle, at the counter.
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount(Constant::Prefab_Coin), 10u);
  // Landed coins stay under the layer, inactive, so its child count tells how many instances have
  // been made.
  ASSERT_EQ(layer->transform()->childCount(), 10);
  for (int i = 0; i < 10; ++i) {
    plat::Transform* coin = layer->transform()->GetChild(i);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_NEAR(coin->position().x, targetPos.x, 0.01f);
    EXPECT_NEAR(coin->position().y, targetPos.y, 0.01f);
  }
  EXPECT_EQ(CoinFly3D::GoldInFlight(), 0);

  // A second burst reuses the pooled coins.
  Fly(10, 5, layer->transform());
  // Ten children and none idle: the second burst took the ten pooled coins and made no new ones.
  EXPECT_EQ(layer->transform()->childCount(), 10);
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount(Constant::Prefab_Coin), 0u);
}

TEST_F(CoinTest, CoinsFlyInAnArcNotAStraightLine) {
  plat::GameObject* layer = engine().scene().CreateObject("FlyParent");
  // Without the extra hover the single coin leaves at a known time, so the sampling below starts
  // just after take-off.
  data.maxOffsetTime = 0.0f;
  Fly(1, 10, layer->transform());
  plat::Transform* coin = layer->transform()->GetChild(0);
  const plat::Vec3 start = CoinFly3D::Instance()->boomPos[0];
  // The normal is the flight direction turned by 90 degrees. The dot product of the coin's offset
  // with it is the distance from the straight line, which stays near 0 for a straight flight.
  const plat::Vec2 along = glm::normalize(plat::Vec2(targetPos - start));
  const plat::Vec2 normal(-along.y, along.x);
  Seconds(data.boomTime + data.delayTime + 0.02f);
  float widest = 0.0f;
  // Sampling stops once the coin has landed and gone inactive; 40 frames is the upper bound.
  for (int i = 0; i < 40 && coin->gameObject()->activeSelf(); ++i) {
    widest = std::max(widest, std::abs(glm::dot(plat::Vec2(coin->position() - start), normal)));
    Frames(1);
  }
  const float length = glm::length(plat::Vec2(targetPos - start));
  EXPECT_GT(widest, length * 0.05f);
}

TEST_F(CoinTest, TheGoldIsSavedWhenGrantedAndTheCounterCountsUpToIt) {
  SetGold(100);
  CoinUI* counter = MakeDisplay<CoinUI>("0");
  Frames(3);
  EXPECT_EQ(TextOf(counter), "100");

  Fly(10, 50);
  EXPECT_EQ(Gold(), 150);
  // The counter shows the balance less the gold in flight: 150 - 50 = 100, the old amount,
  // although the save already holds 150.
  EXPECT_EQ(CoinFly3D::GoldInFlight(), 50);
  // The save's "RefreshCoin" does not jump the counter ahead of the coins.
  Frames(3);
  EXPECT_EQ(TextOf(counter), "100");

  while (recorder.Count(kFirstArrive) == 0) Frames(1);
  EXPECT_TRUE(counter->counting());
  // Half of the count time must show a number strictly between 100 and 150, which rules out a jump
  // to either end.
  Seconds(CoinUI::kCountSeconds / 2);
  const int halfway = counter->shown();
  EXPECT_GT(halfway, 100);
  EXPECT_LT(halfway, 150);
  EXPECT_EQ(TextOf(counter), std::to_string(halfway));
  // Landing coins pulse the icon.
  EXPECT_GT(counter->coinImg->transform()->localScale().x, 1.0f);

  Seconds(CoinUI::kCountSeconds / 2 + 0.6f);
  EXPECT_FALSE(counter->counting());
  EXPECT_EQ(TextOf(counter), "150");
  EXPECT_EQ(Gold(), 150);
  EXPECT_FLOAT_EQ(counter->coinImg->transform()->localScale().x, 1.0f);
}

TEST_F(CoinTest, OverlappingBurstsEndOnTheSumInTextAndSave) {
  SetGold(10);
  CoinUI* counter = MakeDisplay<CoinUI>("0");
  Frames(2);
  Fly(10, 20);
  Seconds(0.3f);
  // The second burst starts 18 frames after the first, inside the 2.1 s allowed for one burst, so
  // both amounts are in flight together: 10 + 20 + 5 = 35.
  Fly(15, 5);
  Seconds(kWholeBurst + CoinUI::kCountSeconds + 0.5f);
  EXPECT_EQ(recorder.Count(kFirstArrive), 2);
  EXPECT_EQ(recorder.Count(kArrive), 25);
  EXPECT_EQ(Gold(), 35);
  EXPECT_EQ(TextOf(counter), "35");
}

TEST_F(CoinTest, ZeroRewardStillPulsesAndSaves) {
  SetGold(7);
  CoinUI* counter = MakeDisplay<CoinUI>("0");
  GameData::Instance().jsonData.PlayerData.gold = 8;  // a change only a save would keep
  // With no reward the burst still has to save. The 8 was set in memory alone, so ReadJson can
  // replace the 999 with 8 only if Fly wrote it to the store.
  Fly(3, 0);
  GameData::Instance().jsonData.PlayerData.gold = 999;
  GameData::Instance().ReadJson();  // back to what the burst saved
  EXPECT_EQ(Gold(), 8);
  Seconds(kWholeBurst + CoinUI::kCountSeconds);
  EXPECT_EQ(recorder.Count(kArrive), 3);
  ASSERT_NE(recorder.First(kFirstArrive), nullptr);
  EXPECT_EQ(recorder.First(kFirstArrive)->m_site, 0);
  EXPECT_EQ(TextOf(counter), "8");
}

TEST_F(CoinTest, RefreshCoinShowsPlainDigitsAndCoinAddCreditsAtOnce) {
  CoinUI* counter = MakeDisplay<CoinUI>("0");
  Frames(2);
  GameData::Instance().AddData(DataType::Gold, 1234567);
  Frames(2);
  EXPECT_EQ(TextOf(counter), "1234567");

  // Unlike a burst, this message has not credited the save beforehand: its receiver adds the 33
  // and then counts up to 1234567 + 33 = 1234600.
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = Constant::Message_CoinAdd;
  msg->m_site = 33;
  Frame::MessageCenter::Instance()->add_message(msg);
  Frames(2);
  EXPECT_EQ(Gold(), 1234600);
  EXPECT_TRUE(counter->counting());
  Seconds(CoinUI::kCountSeconds + 0.1f);
  EXPECT_EQ(TextOf(counter), "1234600");
}

TEST_F(CoinTest, BurstTornDownMidFlightGivesItsAmountBackToTheCounter) {
  SetGold(40);
  CoinUI* counter = MakeDisplay<CoinUI>("0");
  plat::GameObject* layer = engine().scene().CreateObject("FlyParent");
  // The save goes to 100 at once while the counter stays at 40. If the destroyed coins left their
  // 60 in flight, the counter would stay 60 short of the balance.
  Fly(5, 60, layer->transform());
  Seconds(0.5f);
  EXPECT_EQ(CoinFly3D::GoldInFlight(), 60);
  engine().scene().Destroy(layer);
  Frames(3);
  EXPECT_EQ(CoinFly3D::GoldInFlight(), 0);
  GameData::Instance().AddData(DataType::Gold, 0);  // any "RefreshCoin"
  Frames(2);
  EXPECT_EQ(TextOf(counter), "100");
}

TEST_F(CoinTest, SecondDisplayCountsItsOwnNumberOnlyWhenItIsAnInteger) {
  SetGold(70);
  struct Case {
    const char* text;
    const char* halfway;  // nullptr: no count
  };
  // The comma makes "12,000" no integer, so that label is left as it stands, just like "abc". "20"
  // counts from its own number by the 50 of the message up to 70.
  for (const Case& c : {Case{"abc", nullptr}, Case{"12,000", nullptr}, Case{"20", "between"}}) {
    SCOPED_TRACE(c.text);
    Coin* display = MakeDisplay<Coin>("0");
    Frames(1);
    EXPECT_EQ(display->coinText->text(), "70");  // shown at start-up
    display->coinText->SetText(c.text);
    auto msg = std::make_shared<Frame::s_message>();
    msg->m_type = kFirstArrive;
    msg->m_site = 50;
    Frame::MessageCenter::Instance()->add_message(msg);
    Seconds(Coin::kCountSeconds / 2);
    if (!c.halfway) {
      EXPECT_EQ(display->coinText->text(), c.text);
      Seconds(Coin::kCountSeconds);
      EXPECT_EQ(display->coinText->text(), c.text);
    } else {
      const int v = std::stoi(display->coinText->text());
      EXPECT_GT(v, 20);
      EXPECT_LT(v, 70);
      Seconds(Coin::kCountSeconds);
      EXPECT_EQ(display->coinText->text(), "70");  // the balance once counted
    }
    EXPECT_EQ(Gold(), 70);  // this display never adds to the save
    // Removes the display at once, so the next case's message meets just the new one.
    engine().scene().DestroyImmediate(display->gameObject());
  }
}

TEST_F(CoinTest, QuittingDuringTheFlightKeepsTheCoins) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "save.db";
  // The recorder belongs to the fixture and outlives the engine, so it is taken off the bus before
  // each teardown; Boot registers it again.
  Frame::MessageCenter::Instance()->remove_handle(&recorder);
  // The old engine is destroyed first. A direct assignment would construct the new one while the
  // old one still existed.
  engine_.reset();
  engine_ = std::make_unique<plat::Engine>();
  Boot(file);
  SetGold(25);
  MakeDisplay<CoinUI>("0");
  Fly(10, 40);
  Frames(5);
  // No coin has landed yet, so the 65 read after the restart can only come from the credit made at
  // the start of the burst.
  ASSERT_EQ(recorder.Count(kFirstArrive), 0);
  Frame::MessageCenter::Instance()->remove_handle(&recorder);
  engine_->NotifyQuit();
  engine_.reset();

  engine_ = std::make_unique<plat::Engine>();
  Boot(file);
  EXPECT_EQ(Gold(), 65);
}

}  // namespace
