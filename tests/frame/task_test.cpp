/*
 * Checks tasks that run a coroutine frame by frame and report its end through Finished, with a
 * flag that is false when the routine ended by itself and true after a plain stop. A manager
 * component in the scene drives them, so a task goes on without a handle to it, and its first step
 * does not run in the frame that made it. The callback of a plain stop and the hold of a pause
 * come only when the current wait is over, which is why the tests count frames. A forced stop
 * silences the callback altogether.
 */
#include "frame/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame/utils.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

namespace {

using Frame::Task;
using Frame::Utils;

// Every call of a task's callback, as the manual flag it was given.
struct Calls {
  std::vector<bool> manual;
  // The handler keeps a pointer to this object, so a Calls must outlive the tasks it listens to.
  Frame::FinishedHandler Handler() {
    return [this](bool m) { manual.push_back(m); };
  }
};

class TaskTest : public testsupport::EngineTest {};

plat::Routine MarkFrame(int* frame) {
  *frame = plat::Engine::Current().time().frameCount;
  co_return;
}

// Starts tasks from inside a frame, as game components do.
class TaskStarter : public plat::Component {
 public:
  Calls* calls = nullptr;
  int createdInFrame = -1;
  int firstStepInFrame = -1;
  std::shared_ptr<Task> delay, marker;
  void Update() override {
    if (delay) return;
    createdInFrame = engine().time().frameCount;
    delay = std::make_shared<Task>(Utils::Delay(0.0f), nullptr, true);
    delay->Finished += calls->Handler();
    marker = std::make_shared<Task>(MarkFrame(&firstStepInFrame), nullptr, true);
  }
};

TEST_F(TaskTest, NothingRunsInTheFrameThatMadeTheTask) {
  Calls calls;
  auto* starter = engine().scene().CreateObject("starter")->AddComponent<TaskStarter>();
  starter->calls = &calls;
  Frames(1);
  ASSERT_TRUE(starter->delay);
  EXPECT_TRUE(calls.manual.empty()) << "Delay(0) called back in the frame that created it";
  EXPECT_EQ(starter->firstStepInFrame, -1) << "the routine's first step ran in its creation frame";
  Frames(3);
  EXPECT_EQ(calls.manual, std::vector<bool>{false});
  EXPECT_EQ(starter->firstStepInFrame, starter->createdInFrame + 1);

  // Made between frames: still not before the next frame has run.
  Calls outside;
  auto task = std::make_shared<Task>(Utils::Delay(0.0f), nullptr, true);
  task->Finished += outside.Handler();
  EXPECT_TRUE(outside.manual.empty());
  Frames(3);
  EXPECT_EQ(outside.manual, std::vector<bool>{false});
}

TEST_F(TaskTest, DelayCallsBackOnceAfterOneFramePlusItsSeconds) {
  Calls calls;
  auto task = std::make_shared<Task>(Utils::Delay(1.5f), nullptr, true);
  task->Finished += calls.Handler();
  EXPECT_TRUE(task->Running());
  Frames(90);  // 1.5 s, but the delay began one frame in
  EXPECT_TRUE(calls.manual.empty());
  // One frame to start plus 1.5 x 60 = 90 frames of waiting puts the callback in frame 91.
  Frames(1);
  EXPECT_EQ(calls.manual, std::vector<bool>{false});
  EXPECT_FALSE(task->Running());
  Frames(120);
  EXPECT_EQ(calls.manual.size(), 1u) << "a task calls back at most once";
  task->Stop(true);  // stopping a finished task changes nothing
  task->Stop(false);
  Frames(5);
  EXPECT_EQ(calls.manual.size(), 1u);
}

TEST_F(TaskTest, ForcedStopMeansNeverCalled) {
  Calls calls;
  auto task = std::make_shared<Task>(Utils::Delay(0.5f), nullptr, true);
  task->Finished += calls.Handler();
  Frames(10);
  task->Stop(true);
  Frames(120);
  EXPECT_TRUE(calls.manual.empty());
  EXPECT_FALSE(task->Running());

  // Stopped by force before its first frame, too.
  auto early = std::make_shared<Task>(Utils::Delay(0.0f), nullptr, true);
  early->Finished += calls.Handler();
  early->Stop(true);
  Frames(5);
  EXPECT_TRUE(calls.manual.empty());
}

TEST_F(TaskTest, PlainStopCallsBackManualOnceTheCurrentWaitIsOver) {
  Calls calls;
  auto task = std::make_shared<Task>(Utils::Delay(1.0f), nullptr, true);
  task->Finished += calls.Handler();
  Frames(10);
  task->Stop(false);
  EXPECT_FALSE(task->Running());
  Frames(45);  // the delay's wait ends at 61/60 s
  EXPECT_TRUE(calls.manual.empty()) << "the wrapper only notices the stop when it resumes";
  // So far 10 + 45 = 55 frames have run and the wait ends at frame 61; these ten lead past it, to
  // frame 65.
  Frames(10);
  EXPECT_EQ(calls.manual, std::vector<bool>{true});
}

plat::Routine Steps(std::vector<int>* marks) {
  co_await plat::WaitSeconds{0.5f};
  marks->push_back(1);
  co_await plat::NextFrame{};
  marks->push_back(2);
}

TEST_F(TaskTest, PauseHoldsTheNextStepButNotTheRunningWait) {
  std::vector<int> marks;
  Calls calls;
  auto task = std::make_shared<Task>(Steps(&marks), nullptr, true);
  task->Finished += calls.Handler();
  Frames(12);  // 0.2 s: the half-second wait is running
  // The 0.5 s wait keeps counting while the task is paused and is over by about frame 31, well
  // before frame 72; only the step behind it is held back.
  task->Pause();
  EXPECT_TRUE(task->Paused());
  Frames(60);  // the wait ran out during the pause
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(task->Running());
  task->Unpause();
  Frames(1);
  EXPECT_EQ(marks, std::vector<int>{1}) << "the held step runs at the first frame after Unpause";
  Frames(3);
  EXPECT_EQ(marks, (std::vector<int>{1, 2}));
  EXPECT_EQ(calls.manual, std::vector<bool>{false});
}

TEST_F(TaskTest, NotStartedUntilStartAndRunsOnlyOnce) {
  Calls calls;
  auto task = std::make_shared<Task>(Utils::Delay(0.0f), nullptr, false);
  task->Finished += calls.Handler();
  Frames(5);
  EXPECT_FALSE(task->Running());
  EXPECT_TRUE(calls.manual.empty());
  task->Start();
  // The second Start must not run the routine again, or the callback list would hold two entries.
  task->Start();
  Frames(5);
  EXPECT_EQ(calls.manual, std::vector<bool>{false});
}

plat::Routine WithNested(std::vector<int>* marks) {
  marks->push_back(1);
  // The pointer is passed as a parameter and so copied into the nested coroutine's own frame,
  // which then does not depend on the lambda object. The outer routine goes on to 3 only when the
  // inner one has ended.
  co_await [](std::vector<int>* m) -> plat::Routine {
    co_await plat::WaitSeconds{0.1f};
    m->push_back(2);
  }(marks);
  marks->push_back(3);
}

TEST_F(TaskTest, NestedRoutinesRunToTheirEndInsideATask) {
  std::vector<int> marks;
  Calls calls;
  auto task = std::make_shared<Task>(WithNested(&marks), nullptr, true);
  task->Finished += calls.Handler();
  Frames(1);
  EXPECT_EQ(marks, std::vector<int>{1});
  Frames(10);
  EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(calls.manual, std::vector<bool>{false});
}

TEST_F(TaskTest, SubscribersCanBeRemovedAndTheTaskOutlivesItsHandle) {
  Calls kept, removed;
  int shorthand = 0;
  {
    // The only handle ends with this block, before a frame has run, so the callbacks seen later
    // come from tasks that nothing in the test holds any more.
    auto task = std::make_shared<Task>(Utils::Delay(0.1f), nullptr, true);
    task->Finished += kept.Handler();
    // Assignments group from the right: the handler is added first, and the token this returns,
    // which -= needs, is then stored.
    Frame::FinishedToken token = task->Finished += removed.Handler();
    task->Finished -= token;
    Task::After(0.1f, [&] { ++shorthand; });  // not kept at all
  }
  Frames(20);
  EXPECT_EQ(kept.manual, std::vector<bool>{false});
  EXPECT_TRUE(removed.manual.empty());
  EXPECT_EQ(shorthand, 1);

  std::shared_ptr<Task> cancelled = Task::After(0.1f, [&] { ++shorthand; });
  // Cancel takes the field itself and leaves it empty, so a second Cancel on the same field finds
  // nothing to do.
  Task::Cancel(cancelled);
  EXPECT_FALSE(cancelled);
  Task::Cancel(cancelled);  // an empty field is fine
  Frames(20);
  EXPECT_EQ(shorthand, 1);
}

TEST_F(TaskTest, AHandlerMayRemoveALaterOneOfTheSameCall) {
  Calls second;
  auto task = std::make_shared<Task>(Utils::Delay(0.0f), nullptr, true);
  Frame::FinishedToken secondToken;
  // secondToken is captured by reference and still blank here; the next line fills it before a
  // frame can run the handler. The removal must count within the call already under way, so
  // walking a copy of the list made beforehand would not be enough.
  task->Finished += [&](bool) { task->Finished -= secondToken; };
  secondToken = task->Finished += second.Handler();
  Frames(5);
  EXPECT_TRUE(second.manual.empty());
}

TEST_F(TaskTest, ACallbackCanChainTheNextDelay) {
  std::vector<int> frames;
  std::shared_ptr<Task> next;
  auto first = Task::After(0.0f, [&] {
    frames.push_back(engine().time().frameCount);
    // Made while the first task is calling back, the new one starts in a later frame, so the
    // second recorded number must be greater.
    next = Task::After(0.0f, [&] { frames.push_back(engine().time().frameCount); });
  });
  Frames(10);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_GT(frames[1], frames[0]);
}

TEST_F(TaskTest, StopTaskStopsTheTasksOfOneObject) {
  plat::GameObject* owner = engine().scene().CreateObject("owner");
  Calls owned, other;
  auto a = std::make_shared<Task>(Utils::Delay(0.2f), owner, true);
  auto b = std::make_shared<Task>(Utils::Delay(0.2f), owner, true);
  auto c = std::make_shared<Task>(Utils::Delay(0.2f), nullptr, true);
  for (auto* t : {a.get(), b.get()}) t->Finished += owned.Handler();
  c->Finished += other.Handler();
  EXPECT_EQ(Frame::TaskManager::tasks().at(owner).size(), 2u);
  // The owner's entry is dropped at once, but the callbacks come later, when the 0.2 s waits run
  // out; c has no owner and ends by itself, hence its false.
  Frame::TaskManager::StopTask(owner);
  EXPECT_FALSE(Frame::TaskManager::tasks().contains(owner));
  Frame::TaskManager::StopTask(owner);  // nothing registered any more
  Frames(30);
  EXPECT_EQ(owned.manual, (std::vector<bool>{true, true}));
  EXPECT_EQ(other.manual, std::vector<bool>{false});
}

TEST_F(TaskTest, OneManagerObjectDrivesEveryTask) {
  auto a = Task::After(0.1f, nullptr);
  auto b = Task::After(0.1f, nullptr);
  Frame::TaskManager* manager = Frame::TaskManager::singleton();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject()->name(), "TaskManager");
  EXPECT_EQ(engine().scene().FindObjectsOfType<Frame::TaskManager>().size(), 1u);

  // Once the manager's object is gone, a stop does nothing and its routines are gone.
  Calls calls;
  a->Finished += calls.Handler();
  engine().scene().Destroy(manager->gameObject());
  Frames(1);
  // A stop needs the manager: with that gone, the task's stopped flag stays false, and the wait,
  // lost with the manager's routines, leads to no callback.
  a->Stop(false);
  EXPECT_FALSE(a->task->stopped);
  Frames(20);
  EXPECT_TRUE(calls.manual.empty());
}

}  // namespace
