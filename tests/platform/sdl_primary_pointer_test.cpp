/*
 * Feeds sequences of pointer events to a PrimaryPointer and checks which ones it lets through. The
 * filter remembers which pointer is down between Accept calls, so the order of events in a case
 * matters as much as the events themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/primary_pointer.h"

using plat::PointerEvent;
using plat::PrimaryPointer;

namespace {

using Type = PointerEvent::Type;

// The positions are arbitrary, because the test compares only the accepted flags.
PointerEvent Mouse(Type type) { return {type, {1, 2}, false, 0}; }
PointerEvent Finger(Type type, int64_t id) { return {type, {3, 4}, true, id}; }

}  // namespace

TEST(PrimaryPointerTest, OnlyThePointerDownFirstDrivesTheGameUntilItLifts) {
  struct Case {
    std::string name;
    std::vector<PointerEvent> events;
    std::vector<bool> accepted;
  };
  // The two lists run in step, one flag per event. In the second case finger 2's release is
  // refused because its press was; its next press comes with nothing down and is accepted.
  const Case cases[] = {
      {"a second finger's tap while the first is down",
       {Finger(Type::Press, 1), Finger(Type::Press, 2), Finger(Type::Move, 2),
        Finger(Type::Release, 2), Finger(Type::Move, 1), Finger(Type::Release, 1)},
       {true, false, false, false, true, true}},
      {"the second finger lifts last and then taps on its own",
       {Finger(Type::Press, 1), Finger(Type::Press, 2), Finger(Type::Release, 1),
        Finger(Type::Release, 2), Finger(Type::Press, 2), Finger(Type::Release, 2)},
       {true, false, true, false, true, true}},
      {"the mouse while a finger is down, and a finger while the mouse is held",
       {Finger(Type::Press, 7), Mouse(Type::Press), Mouse(Type::Move), Mouse(Type::Release),
        Finger(Type::Release, 7), Mouse(Type::Press), Finger(Type::Press, 8),
        Finger(Type::Release, 8), Mouse(Type::Release)},
       {true, false, false, false, true, true, false, false, true}},
      {"the mouse points with no button down, not a finger that is not down",
       {Mouse(Type::Move), Finger(Type::Move, 3), Finger(Type::Release, 3)},
       {true, false, false}},
  };
  for (const Case& c : cases) {
    // A new filter for each case keeps a pointer left down in one from blocking the next.
    PrimaryPointer primary;
    std::vector<bool> got;
    for (const PointerEvent& e : c.events) got.push_back(primary.Accept(e));
    EXPECT_EQ(got, c.accepted) << c.name;
  }
}
