/*
 * Feeds queued presses, moves, releases and keys to Input and checks what each frame sees. Queued
 * events show up only after BeginFrame, which also ends the down and up states of the frame
 * before.
 */
#include <gtest/gtest.h>

#include "platform/core/input.h"

using plat::Input;

TEST(InputTest, AQuickTapIsDownInOneFrameAndUpInTheNext) {
  Input in;
  in.QueuePress({10, 20});
  in.QueueRelease({10, 20});
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_FALSE(in.GetMouseButtonUp());
  // The release waited in the queue: taken in the same frame as the press, it would have hidden
  // the tap from code that polls.
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_TRUE(in.GetMouseButtonUp());
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonUp());
}

TEST(InputTest, MovesWhileHeldUpdateThePosition) {
  Input in;
  in.QueuePress({0, 0});
  in.BeginFrame();
  in.QueueMove({5, 5});
  // Both moves fall into one frame, and the last one wins.
  in.QueueMove({7, 9});
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), plat::Vec2(7, 9));
  // A release without a position leaves the pointer at (7, 9).
  in.QueueRelease();
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_EQ(in.mousePosition(), plat::Vec2(7, 9));
}

TEST(InputTest, EachQueuedKeyIsDownForOneFrameInTurn) {
  Input in;
  EXPECT_FALSE(in.HasQueuedEvents());
  in.QueueKey(plat::Key::Escape);
  in.QueueKey(plat::Key::Escape);
  EXPECT_TRUE(in.HasQueuedEvents());
  EXPECT_FALSE(in.GetKeyDown(plat::Key::Escape)) << "not before the frame begins";
  // Two presses of one key take two frames, so neither is lost.
  for (int frame = 0; frame < 2; ++frame) {
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(plat::Key::Escape)) << "frame " << frame;
  }
  EXPECT_FALSE(in.HasQueuedEvents());
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(plat::Key::Escape));
}
