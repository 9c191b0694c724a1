/*
 * Checks two kinds of singleton: a plain one kept once per engine, and a component that lives on
 * an object in the scene. Instance() of the second kind returns its stored component, else one
 * found in the scene, else a new one on a named object under SingletonParent. Once the type's quit
 * flag is set, it returns only a stored component that still exists. The tests walk through these
 * steps, running a frame after Destroy so that the object is really gone.
 */
#include "frame/singleton.h"

#include <gtest/gtest.h>

#include "frame/message_center.h"
#include "frame/singleton_mono.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

// A scene singleton in the global namespace, named like the level controller.
class ProbeControl : public Frame::SingletonMono<ProbeControl> {
 public:
  OLF_COMPONENT(ProbeControl)
};

namespace frametest {

// A namespaced singleton: its object is named with "." between the names.
class Bell : public Frame::SingletonMono<Bell> {
 public:
  OLF_COMPONENT(Bell)
};

struct Counter {
  int value = 0;
};

class SingletonTest : public testsupport::EngineTest {
 protected:
  plat::Scene& scene() { return engine().scene(); }
};

TEST_F(SingletonTest, PlainSingletonIsOnePerEngine) {
  Counter* first = Frame::Singleton<Counter>::Instance();
  first->value = 7;
  EXPECT_EQ(Frame::Singleton<Counter>::Instance(), first);
  {
    // The new engine becomes current, so Instance() inside the block yields a separate Counter
    // that starts at 0; the 7 is seen again after the block ends.
    plat::Engine other;
    EXPECT_EQ(Frame::Singleton<Counter>::Instance()->value, 0) << "a fresh engine starts afresh";
  }
  EXPECT_EQ(Frame::Singleton<Counter>::Instance()->value, 7);
}

TEST_F(SingletonTest, CreatesTheHolderAndANamedObjectUnderIt) {
  Frame::MessageCenter* bus = Frame::MessageCenter::Instance();
  ProbeControl* control = ProbeControl::Instance();
  Bell* bell = Bell::Instance();
  ASSERT_NE(bus, nullptr);
  ASSERT_NE(control, nullptr);
  ASSERT_NE(bell, nullptr);
  plat::GameObject* holder = scene().Find("SingletonParent");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->parent(), nullptr);
  EXPECT_EQ(scene().Find("SingletonParent/Frame.MessageCenter"), bus->gameObject());
  EXPECT_EQ(scene().Find("SingletonParent/ProbeControl"), control->gameObject());
  EXPECT_EQ(scene().Find("SingletonParent/frametest.Bell"), bell->gameObject());
  // Three singleton objects plus the shared holder make four.
  EXPECT_EQ(scene().objectCount(), 4u) << "one holder for every singleton";
  EXPECT_EQ(Frame::MessageCenter::Instance(), bus);
  EXPECT_EQ(ProbeControl::parent(), holder);
}

TEST_F(SingletonTest, FindsAComponentAlreadyInTheScene) {
  plat::GameObject* level = scene().CreateObject("Level");
  auto* existing =
      scene().CreateObject("Controller", level->transform())->AddComponent<ProbeControl>();
  // Level and Controller are already counted here. The call below may add the holder, but no
  // object for the singleton itself, because the component it finds stays on Controller.
  const size_t before = scene().objectCount();
  EXPECT_EQ(ProbeControl::Instance(), existing);
  EXPECT_EQ(scene().objectCount(), before + 1) << "only the holder is made";
  EXPECT_NE(scene().Find("SingletonParent"), nullptr);
  EXPECT_EQ(scene().Find("SingletonParent/ProbeControl"), nullptr);
}

TEST_F(SingletonTest, AGoneInstanceIsReplaced) {
  ProbeControl* first = ProbeControl::Instance();
  scene().Destroy(first->gameObject());
  Frames(1);
  ProbeControl* second = ProbeControl::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->name(), "ProbeControl");
  EXPECT_EQ(scene().FindObjectsOfType<ProbeControl>().size(), 1u);

  // The holder itself is looked up again when it is gone.
  scene().Destroy(scene().Find("SingletonParent"));
  Frames(1);
  EXPECT_NE(ProbeControl::Instance(), nullptr);
  EXPECT_NE(scene().Find("SingletonParent/ProbeControl"), nullptr);
}

TEST_F(SingletonTest, WhileQuittingNeitherSearchesNorCreates) {
  ProbeControl* stored = ProbeControl::Instance();
  EXPECT_FALSE(ProbeControl::applicationIsQuitting());
  engine().NotifyQuit();
  EXPECT_TRUE(ProbeControl::applicationIsQuitting());
  EXPECT_EQ(ProbeControl::Instance(), stored);

  // With the quit flag set, a component that is gone is not replaced, and a type that had none
  // gets none, so the object count must stay as it is.
  scene().Destroy(stored->gameObject());
  Frames(1);
  const size_t before = scene().objectCount();
  EXPECT_EQ(ProbeControl::Instance(), nullptr) << "the stored one is gone";
  EXPECT_EQ(Bell::Instance(), nullptr) << "never made, and not made now";
  EXPECT_EQ(scene().objectCount(), before);
}

TEST_F(SingletonTest, TheQuitNotificationSetsTheFlag) {
  ProbeControl::Instance();
  // Calls the components' quit handler directly, without NotifyQuit, to show that the handler
  // alone sets the type's flag while the engine itself is not quitting.
  engine().scene().ForEachActiveComponent([](plat::Component& c) { c.OnApplicationQuit(); });
  EXPECT_FALSE(engine().quitting());
  EXPECT_TRUE(ProbeControl::applicationIsQuitting());
  EXPECT_FALSE(Bell::applicationIsQuitting()) << "each singleton type has its own flag";
}

}  // namespace frametest
