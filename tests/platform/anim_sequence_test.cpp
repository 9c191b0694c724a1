/*
 * Builds timelines of tweens, pauses and callbacks and checks what has happened after a given
 * number of frames at 1/60 s each. The fixture supplies a coin to move and a shared event log,
 * which shows the order of callbacks as well as their number. Nothing advances until Frames is
 * called, so a sequence can be fully built first. Later tests end sequences early, by a kill, by a
 * destroyed target, or from inside their own callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/tweens.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

class SequenceTest : public testsupport::EngineTest {
 protected:
  SequenceTest() {
    coin = engine().scene().CreateObject("Coin");
    t = coin->transform();
  }
  GameObject* coin;
  Transform* t;
  std::vector<std::string> events;
};

TEST_F(SequenceTest, PlaysItsItemsInOrderWithIntervalsBetween) {
  // A coin flight: out to a burst point, a pause, then on to the counter.
  plat::Sequence seq =
      Tweens::Sequence()
          .Append(Tweens::Move(t, Vec3(0, 2, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            events.push_back("burst");
          }))
          .AppendInterval(0.25f)
          .AppendCallback([&] { events.push_back("pause over"); })
          .Append(Tweens::Move(t, Vec3(4, 2, 0), 0.5f)
                      .SetEase(Ease::Linear)
                      .OnStart([&] { events.push_back("flight"); })
                      .OnComplete([&] { events.push_back("arrive"); }))
          .OnComplete([&] { events.push_back("done"); });
  // 0.5 + 0.25 + 0.5; the callback takes up no time.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Frames(15);
  EXPECT_NEAR(t->position().y, 1.0f, 1e-3f);
  Frames(24);  // 0.65 s: in the pause, the first move has finished
  EXPECT_EQ(t->position(), Vec3(0, 2, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"burst"}));
  // A finished item leaves the coin alone, and the next one starts from where it is.
  t->SetPosition(Vec3(1, 2, 0));
  // Now at 0.7 s, still inside the pause that ends at 0.75 s, so nothing may write the position.
  Frames(3);
  EXPECT_EQ(t->position(), Vec3(1, 2, 0));
  // The second move began at 0.75 s from x = 1, so halfway to 4 is 2.5. Had it taken its start
  // when the sequence was built, x would differ.
  Frames(18);  // 1.0 s: half of the second move
  EXPECT_NEAR(t->position().x, 2.5f, 1e-3f);
  EXPECT_EQ(t->position().y, 2.0f);
  Frames(16);
  EXPECT_EQ(t->position(), Vec3(4, 2, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"burst", "pause over", "flight", "arrive", "done"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(TweenManager::Of(engine()).ActiveCount(), 0);
}

TEST_F(SequenceTest, JoinRunsWithTheLastItemAndInsertPlacesAtATime) {
  float a = 0, b = 0, c = 0;
  Tweens::Sequence()
      .Append(Tweens::Value(0, 1, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear))
      .Join(Tweens::Value(0, 1, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear))
      .Insert(0.25f, Tweens::Value(0, 1, 0.5f, [&](float v) { c = v; }).SetEase(Ease::Linear))
      .InsertCallback(0.1f, [&] { events.push_back("early"); });
  // Join starts b together with a at 0, so at 0.15 s they stand at 0.15/0.5 and 0.15/1.0. The
  // inserted tween waits for 0.25 s, while the callback placed at 0.1 s has fired although it was
  // added last.
  Frames(9);  // 0.15 s
  EXPECT_NEAR(a, 0.3f, 1e-3f);
  EXPECT_NEAR(b, 0.15f, 1e-3f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"early"}));
  // a has ended, and c has run 0.25 s of its 0.5 s.
  Frames(21);  // 0.5 s
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  EXPECT_NEAR(c, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
  float v = -1;
  int calls = 0, done = 0;
  Tweens::Sequence()
      .Append(Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3)
      .OnComplete([&] { ++done; });
  Frames(36);  // 0.6 s: the second pass restarted the value
  EXPECT_NEAR(v, 0.2f, 1e-3f);
  EXPECT_EQ(calls, 1);
  // 1.6 s in all, past the three passes of 0.5 s. The timeline callback ran once per pass, but
  // completion is reported once for the whole sequence.
  Frames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(v, 1.0f);

  // A yoyo sequence plays its items backwards on the way back.
  float w = -1;
  Tweens::Sequence()
      .Append(Tweens::Value(0, 1, 0.5f, [&](float x) { w = x; }).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // At 0.75 s the way back is half done, so the value is 0.5 again; at 1.0 s it is exactly at its
  // start.
  Frames(45);
  EXPECT_NEAR(w, 0.5f, 1e-3f);
  Frames(15);
  EXPECT_EQ(w, 0.0f);
}

TEST_F(SequenceTest, KillByTargetAndDestroyedTargetsEndTheSequence) {
  int done = 0, kills = 0;
  TweenHandle flight = Tweens::Sequence()
                           .Append(Tweens::Scale(t, 1.5f, 0.3f))
                           .Append(Tweens::Move(t, Vec3(1, 1, 1), 0.7f))
                           .OnComplete([&] { ++done; })
                           .OnKill([&] { ++kills; });
  Frames(5);
  // The tweens were made on the transform, yet killing by its object finds them. The result counts
  // the sequence once, not its two items.
  EXPECT_EQ(Tweens::Kill(coin), 1);  // the sequence holds tweens on the coin
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(flight.IsActive());

  GameObject* key = engine().scene().CreateObject("Key");
  plat::Sequence keySeq = Tweens::Sequence()
                              .Append(Tweens::Scale(key->transform(), 1.0f, 0.3f))
                              .AppendCallback([&] { ++done; })
                              .OnKill([&] { ++kills; });
  Frames(5);
  // Losing the target ends the sequence silently: the later callback does not run, and neither
  // does OnKill, so kills stays at 1.
  engine().scene().Destroy(key);
  Frames(60);
  EXPECT_FALSE(keySeq.IsActive());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(SequenceTest, CallbacksMayKillTheirOwnSequenceOrStartNewTweens) {
  int later = 0;
  // Declared before it is assigned so that the callback can capture it. The callback first runs
  // inside Frames, when the assignment is done.
  plat::Sequence seq;
  seq = Tweens::Sequence()
            .AppendCallback([&] {
              events.push_back("first");
              // This tween is started during the sequence's own update and does not belong to it,
              // so it outlives the kill on the next line and fires 0.1 s later.
              Tweens::DelayedCall(0.1f, [&] { ++later; });
              seq.Kill();
            })
            .AppendInterval(0.5f)
            .AppendCallback([&] { events.push_back("never"); });
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"first"}));
  EXPECT_EQ(later, 1);
}

}  // namespace
