/*
 * Checks that the callback lists call their handlers in the order they were added, pass on their
 * argument, and allow removal by target and method, even from inside a running handler.
 */
#include <gtest/gtest.h>

#include "core/callbacks.h"

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void Ping() { log->push_back(name + ".Ping"); }
  void Pong() { log->push_back(name + ".Pong"); }
  void Flag(bool b) { log->push_back(name + (b ? ".on" : ".off")); }
};

TEST(CallbacksTest, RaisesInOrderAndRemovesTheLastEqualHandler) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  VoidCallback cb;
  EXPECT_TRUE(cb.empty());
  cb.Invoke();  // nothing registered: nothing happens
  cb.Add(&a, &Listener::Ping);
  cb.Add(&b, &Listener::Ping);
  cb.Add(&a, &Listener::Pong);
  cb.Add(&a, &Listener::Ping);
  cb.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Ping", "b.Ping", "a.Pong", "a.Ping"}));

  log.clear();
  // Both target and method must match, and the search takes the latest match, so the first a.Ping
  // keeps its place at the front.
  cb.Remove(&a, &Listener::Ping);  // the last a.Ping goes
  cb.Remove(&b, &Listener::Pong);  // not registered: nothing
  cb.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Ping", "b.Ping", "a.Pong"}));
}

TEST(CallbacksTest, BoolHandlersGetTheFlag) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  BoolCallback cb;
  cb.Add(&a, &Listener::Flag);
  cb.Invoke(true);
  cb.Invoke(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a.on", "a.off"}));
}

TEST(CallbacksTest, AHandlerMayRemoveItselfWhileRaised) {
  VoidCallback cb;
  int calls = 0;
  int key = 0;
  // A lambda cannot be compared, so the address of key identifies it for removal. Invoke has to
  // cope with its list shrinking during the call, and the second Invoke finds nothing to run.
  cb.Add(&key, [&] {
    ++calls;
    cb.Remove(&key);
  });
  cb.Invoke();
  cb.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
