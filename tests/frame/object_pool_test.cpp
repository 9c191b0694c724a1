/*
 * Checks the object pool against a running engine and a small template written to a temporary
 * directory. The fixture builds the engine first and then fetches the pool that belongs to it, so
 * each test begins with no idle objects. The tests follow one loop: Create takes an idle object
 * for the key or instantiates the template, and Recycle deactivates the object and queues it under
 * the key held in its PoolTag. Around that loop they cover repeated recycles, destroyed objects,
 * delays, prefilling and a second engine.
 */
#include "frame/object_pool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

using Frame::ObjectPool;
using Frame::PoolTag;

constexpr const char* kDollar = "Prefabs/UI/Dollar";

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    plat::Log::SetOutputEnabled(false);
    Write("UI/Dollar.json", R"({"name": "Dollar", "active": true,
        "transform": {"position": [1, 2, 3]}, "components": [],
        "children": [{"name": "Icon"}]})");
    plat::EngineOptions options;
    options.assetsDir = dir.path();
    engine = std::make_unique<plat::Engine>(options);
    pool = ObjectPool::Instance();
    canvas = Make("Canvas");
    other = Make("Other");
    // The offset makes a kept world position differ from a kept local one: an object at world (5,
    // 6, 7) needs a local x of -95 under this parent.
    other->transform()->SetPosition(plat::Vec3(100, 0, 0));
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir.path() / "prefabs" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  plat::Transform* Make(const std::string& name) {
    return engine->scene().CreateObject(name)->transform();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60.0f);
  }

  // Members are destroyed in reverse order, so the engine goes before the log capture and before
  // the directory its assets come from.
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<plat::Engine> engine;
  ObjectPool* pool = nullptr;
  plat::Transform* canvas = nullptr;
  plat::Transform* other = nullptr;
};

TEST_F(ObjectPoolTest, ANewCopyIsTaggedAndPlacedAsTheTemplateSays) {
  plat::GameObject* coin = pool->Create(kDollar, canvas);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "Dollar");
  EXPECT_EQ(coin->transform()->parent(), canvas);
  EXPECT_EQ(coin->transform()->localPosition(), plat::Vec3(1, 2, 3));
  EXPECT_TRUE(coin->activeSelf());
  ASSERT_NE(coin->GetComponent<PoolTag>(), nullptr);
  EXPECT_EQ(coin->GetComponent<PoolTag>()->path, kDollar);
  EXPECT_EQ(ObjectPool::Instance(), pool);
}

TEST_F(ObjectPoolTest, RecycledObjectsComeBackFirstInFirstOut) {
  plat::GameObject* a = pool->Create(kDollar, canvas);
  plat::GameObject* b = pool->Create(kDollar, canvas);
  a->transform()->SetPosition(plat::Vec3(5, 6, 7));
  pool->Recycle(a);
  pool->Recycle(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), canvas) << "an idle object stays where it was";
  EXPECT_EQ(pool->IdleCount(kDollar), 2u);

  EXPECT_EQ(pool->Create(kDollar, other), a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), other);
  EXPECT_EQ(a->transform()->position(), plat::Vec3(5, 6, 7)) << "world position is kept";
  EXPECT_EQ(pool->Create(kDollar, other), b);
  plat::GameObject* c = pool->Create(kDollar, other);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST_F(ObjectPoolTest, ASecondRecycleNeverHandsOneObjectOutTwice) {
  plat::GameObject* a = pool->Create(kDollar, canvas);
  pool->Recycle(a);
  pool->Recycle(a);
  // Neither a repeated Recycle nor a list naming one object twice may queue it again; with two
  // entries, the next two Create calls would hand the same object to two users.
  pool->RecycleObjs({a, a});
  EXPECT_EQ(pool->IdleCount(kDollar), 1u);
  EXPECT_EQ(pool->Create(kDollar, canvas), a);
  EXPECT_NE(pool->Create(kDollar, canvas), a);

  pool->Recycle(a);  // out again, so it may come back
  EXPECT_EQ(pool->IdleCount(kDollar), 1u);
}

TEST_F(ObjectPoolTest, FailuresAreLoggedAndChangeNothing) {
  EXPECT_EQ(pool->Create("Prefabs/UI/Nope", canvas), nullptr);
  EXPECT_TRUE(log.Contains("预设读取失败:Prefabs/UI/Nope"));
  EXPECT_EQ(pool->Create(static_cast<const plat::Template*>(nullptr), canvas), nullptr);
  EXPECT_EQ(log.lines().back(), "预设读取失败:");

  pool->Recycle(nullptr);
  EXPECT_TRUE(log.Contains("回收失败，对象为空！"));

  plat::GameObject* stranger = engine->scene().CreateObject("Stranger");
  pool->Recycle(stranger);
  EXPECT_TRUE(log.Contains("回收失败，标识丢失！"));
  // Without a tag there is no key to queue the object under, so it is refused, left active, and no
  // queue is made for it.
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(pool->pools.empty());
}

TEST_F(ObjectPoolTest, ADestroyedIdleObjectCostsItsWholeQueue) {
  plat::Transform* holder = Make("Holder");
  plat::GameObject* dead = pool->Create(kDollar, holder);
  plat::GameObject* alive = pool->Create(kDollar, canvas);
  pool->Recycle(dead);
  pool->Recycle(alive);
  // The queue now holds dead, then alive. Destroying the holder takes its child dead along, and
  // the frame lets the destruction happen.
  engine->scene().Destroy(holder->gameObject());
  Frames(1);

  plat::GameObject* fresh = pool->Create(kDollar, canvas);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, alive) << "the queue behind the dead entry is forgotten";
  EXPECT_EQ(pool->IdleCount(kDollar), 0u);
  EXPECT_FALSE(alive->activeSelf());

  pool->Recycle(alive);  // forgotten, so it can be queued again
  EXPECT_EQ(pool->Create(kDollar, canvas), alive);
}

TEST_F(ObjectPoolTest, AnObjectAboutToBeDestroyedIsNotHandedOut) {
  plat::GameObject* a = pool->Create(kDollar, canvas);
  pool->Recycle(a);
  engine->scene().Destroy(a);
  // No frame has run since Destroy, so the pool must recognise an object that is only marked for
  // destruction, not just one already gone.
  plat::GameObject* b = pool->Create(kDollar, canvas);
  EXPECT_NE(b, a);
}

TEST_F(ObjectPoolTest, DelayedRecycle) {
  plat::GameObject* a = pool->Create(kDollar, canvas);
  pool->Recycle(a, 0.5f);
  // At 60 frames a second 0.5 s is 30 frames: after 20 the object is still out, after 40 it is
  // back.
  Frames(20);
  EXPECT_TRUE(a->activeSelf());
  Frames(20);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->IdleCount(kDollar), 1u);

  // Destroyed before the delay ran out: nothing happens, nothing is logged.
  plat::GameObject* b = pool->Create(kDollar, canvas);
  // Create took the only idle object, so b is a again and the idle count is 0 here; a recycle that
  // still went through would make it 1.
  pool->Recycle(b, 0.5f);
  engine->scene().Destroy(b);
  log.Clear();
  Frames(60);
  EXPECT_EQ(pool->IdleCount(kDollar), 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ObjectPoolTest, ATemplateGivenDirectlyIsKeyedByItsName) {
  // The template's own name "Dollar" becomes the key, while a Create by path uses
  // "Prefabs/UI/Dollar", so one template feeds two separate queues.
  const plat::Template* t = engine->resources().LoadTemplate(kDollar);
  ASSERT_NE(t, nullptr);
  plat::GameObject* a = pool->Create(t, canvas);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetComponent<PoolTag>()->path, "Dollar");
  pool->Recycle(a);
  EXPECT_EQ(pool->IdleCount("Dollar"), 1u);
  EXPECT_NE(pool->Create(kDollar, canvas), a) << "another key";
  EXPECT_EQ(pool->Create(t, other), a);
}

TEST_F(ObjectPoolTest, PoolInitMakesSeparateIdleObjects) {
  pool->PoolInit(kDollar, 3, canvas);
  EXPECT_EQ(pool->IdleCount(kDollar), 3u);
  EXPECT_EQ(canvas->childCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(canvas->GetChild(i)->gameObject()->activeSelf());

  pool->Clear();
  EXPECT_EQ(pool->IdleCount(kDollar), 0u);
  EXPECT_EQ(canvas->childCount(), 3) << "cleared objects are left where they are";
  pool->Create(kDollar, canvas);
  EXPECT_EQ(canvas->childCount(), 4);
}

TEST_F(ObjectPoolTest, EachEngineHasItsOwnPool) {
  pool->Recycle(pool->Create(kDollar, canvas));
  {
    // Constructing a second engine makes it the current one, and its destruction at the end of the
    // block brings the first engine and its pool back.
    plat::Engine second;
    EXPECT_NE(ObjectPool::Instance(), pool);
    EXPECT_TRUE(ObjectPool::Instance()->pools.empty());
  }
  EXPECT_EQ(ObjectPool::Instance(), pool);
}

}  // namespace
