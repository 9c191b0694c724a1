/*
 * Runs small coroutines on the engine's scheduler and checks which frame each of their steps falls
 * in. The routines report through pointers to the test's locals, so a test can start one, advance
 * time with Frames and compare. The later tests end a routine early, through its owner or its
 * handle, and check that it takes no further step.
 */
#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

class RoutineTest : public testsupport::EngineTest {};

// Adds steps + 1 in all. With 3 steps the counter reads 1 at the start, 2 after one frame and 4
// after three, when the routine ends.
Routine Count(int* counter, int steps) {
  for (int i = 0; i < steps; ++i) {
    ++*counter;
    co_await NextFrame{};
  }
  ++*counter;
}

Routine AfterSeconds(float s, bool* done) {
  co_await WaitSeconds{s};
  *done = true;
}

Routine Outer(std::vector<int>* order) {
  order->push_back(1);
  co_await [](std::vector<int>* o) -> Routine {
    o->push_back(2);
    co_await NextFrame{};
    o->push_back(3);
  }(order);
  order->push_back(4);
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepAFrame) {
  int counter = 0;
  engine().scheduler().Start(Count(&counter, 3));
  EXPECT_EQ(counter, 1);
  Frames(1);
  EXPECT_EQ(counter, 2);
  Frames(5);
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(engine().scheduler().Count(), 0u);
}

TEST_F(RoutineTest, SecondsAreGameTime) {
  bool done = false;
  engine().scheduler().Start(AfterSeconds(0.5f, &done));
  Frames(29);  // 0.483 s
  EXPECT_FALSE(done);
  Frames(1);  // 0.5 s
  EXPECT_TRUE(done);

  done = false;
  // At half speed 0.5 s of game time takes 60 frames, hence 45 and then 15 more.
  engine().time().timeScale = 0.5f;
  engine().scheduler().Start(AfterSeconds(0.5f, &done));
  Frames(45);
  EXPECT_FALSE(done) << "half speed: 45 frames are only 0.375 s of game time";
  Frames(15);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  std::vector<int> order;
  engine().scheduler().Start(Outer(&order));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, OwnerDestroyedOrDisabledEndsItsRoutines) {
  GameObject* o = engine().scene().CreateObject("o");
  Component* c = o->AddComponent<Component>();
  int counter = 0;
  c->StartCoroutine(Count(&counter, 100));
  Frames(2);
  EXPECT_EQ(counter, 3);
  // Disabling ends the routine instead of pausing it: the scheduler is empty, and enabling the
  // object again needs a new StartCoroutine.
  o->SetActive(false);
  Frames(3);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(engine().scheduler().Count(), 0u);

  o->SetActive(true);
  RoutineHandle h = c->StartCoroutine(Count(&counter, 100));
  EXPECT_TRUE(engine().scheduler().IsRunning(h));
  engine().scene().Destroy(o);
  Frames(2);
  EXPECT_FALSE(engine().scheduler().IsRunning(h));
}

TEST_F(RoutineTest, StopEndsARoutineBeforeItsNextStep) {
  bool done = false;
  RoutineHandle h = engine().scheduler().Start(AfterSeconds(0.1f, &done));
  engine().scheduler().Stop(h);
  Frames(20);
  EXPECT_FALSE(done);
}

}  // namespace
