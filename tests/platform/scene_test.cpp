/*
 * Exercises the scene through a live engine: component hooks, deferred destruction, weak handles,
 * lookup, transforms and application events. Tests build objects, advance with Frames and then
 * read either the shared journal that Probe writes or the counters it keeps. Two delays shape the
 * expected values: Start waits for a frame after the component is added, and Destroy takes effect
 * when the next frame ends.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// Records the hooks it receives, in order, into a shared journal.
class Probe : public Component {
 public:
  OLF_COMPONENT(Probe)
  explicit Probe(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;

 private:
  // Puts the object's name before the hook, as in "a:Awake", so one journal can serve several
  // objects. A null journal records nothing, which suits probes used just for their counters.
  void Note(const char* what) {
    if (journal_) journal_->push_back(name() + ":" + what);
  }
  // Borrowed, and still written to by OnDisable and OnDestroy, so it has to outlive the component.
  std::vector<std::string>* journal_;
};

class SceneTest : public testsupport::EngineTest {
 protected:
  // The engine goes first: its tear-down still reports to the journal.
  ~SceneTest() override { engine_.reset(); }
  Scene& scene() { return engine().scene(); }
  // A derived member is destroyed before the base's engine_, so without the reset in the
  // destructor the last hooks would write to a dead vector.
  std::vector<std::string> journal;
};

TEST_F(SceneTest, LifecycleHooksRunInOrder) {
  GameObject* o = scene().CreateObject("a");
  Probe* p = o->AddComponent<Probe>(&journal);
  // Awake and OnEnable run inside AddComponent because the object is already active; no frame has
  // passed yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  Frames(1);
  EXPECT_EQ(journal.back(), "a:Start");
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(p->lateUpdates, 1);
  o->SetActive(false);
  EXPECT_EQ(journal.back(), "a:OnDisable");
  Frames(2);
  EXPECT_EQ(p->updates, 1) << "an inactive object gets no updates";
  o->SetActive(true);
  EXPECT_EQ(journal.back(), "a:OnEnable");
  scene().Destroy(o);
  EXPECT_EQ(journal.back(), "a:OnEnable") << "destruction waits for the end of the frame";
  Frames(1);
  // The frame that destroys the object appends two entries, so OnDisable is the last but one.
  EXPECT_EQ(journal[journal.size() - 2], "a:OnDisable");
  EXPECT_EQ(journal.back(), "a:OnDestroy");
}

TEST_F(SceneTest, FixedUpdateRunsAtFiftyHertzOfGameTime) {
  Probe* p = scene().CreateObject("a")->AddComponent<Probe>();
  Frames(1);  // Start
  // The first frame may already have run a fixed step. Clearing the count makes the next 60 frames
  // stand alone: one second in steps of 0.02 s gives 50.
  p->fixedUpdates = 0;
  Frames(60);  // one second
  EXPECT_EQ(p->fixedUpdates, 50);
  engine().time().timeScale = 0.0f;
  Frames(30);
  EXPECT_EQ(p->fixedUpdates, 50) << "a stopped clock runs no fixed steps";
}

TEST_F(SceneTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  GameObject* parent = scene().CreateObject("p");
  parent->SetActive(false);
  GameObject* child = scene().CreateObject("c", parent->transform());
  // The child's own flag is on, but its parent is off, so adding the component runs no hook until
  // the parent is enabled.
  child->AddComponent<Probe>(&journal);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneTest, HandlesToDestroyedThingsReadAsNone) {
  GameObject* o = scene().CreateObject("a");
  GameObject* child = scene().CreateObject("b", o->transform());
  Ref<GameObject> ref = o;
  Ref<GameObject> childRef = child;
  Ref<Probe> probe = child->AddComponent<Probe>();
  scene().Destroy(o);
  // Destroy only queues the object, so the handle stays valid until the frame has run.
  EXPECT_TRUE(ref.Alive());
  Frames(1);
  EXPECT_FALSE(ref.Alive());
  EXPECT_FALSE(childRef.Alive()) << "children go with their parent";
  EXPECT_FALSE(probe.Alive());
  EXPECT_EQ(probe.Get(), nullptr);
  // A new object may reuse the slot; the old handle still reads as none.
  GameObject* again = scene().CreateObject("c");
  EXPECT_FALSE(ref.Alive());
  EXPECT_EQ(Ref<GameObject>(again).Get(), again);
}

TEST_F(SceneTest, FindByNameAndPathAndSiblingOrder) {
  GameObject* canvas = scene().CreateObject("Canvas");
  GameObject* a = scene().CreateObject("A", canvas->transform());
  GameObject* b = scene().CreateObject("B", canvas->transform());
  GameObject* deep = scene().CreateObject("Coin", b->transform());
  EXPECT_EQ(scene().Find("Coin"), deep);
  EXPECT_EQ(scene().Find("Canvas/B/Coin"), deep);
  // Transform::Find starts below the transform it is called on, so the path leaves out "Canvas".
  EXPECT_EQ(canvas->transform()->Find("B/Coin"), deep->transform());
  EXPECT_EQ(scene().Find("Canvas/Nope"), nullptr);
  // Turning off B is enough to hide Coin from Find, although Coin's own flag stays on.
  b->SetActive(false);
  EXPECT_EQ(scene().Find("Coin"), nullptr) << "find by name skips inactive objects";
  EXPECT_EQ(scene().FindIncludingInactive("Coin"), deep);

  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(canvas->transform()->GetChild(0), b->transform());
  EXPECT_EQ(canvas->transform()->GetChild(1), a->transform());
  EXPECT_EQ(deep->Path(), "Canvas/B/Coin");
}

TEST_F(SceneTest, WorldTransformsFollowTheParent) {
  GameObject* p = scene().CreateObject("p");
  p->transform()->SetLocalPosition({1, 2, 3});
  p->transform()->SetLocalEulerAngles({0, 90, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  GameObject* c = scene().CreateObject("c", p->transform());
  c->transform()->SetLocalPosition({0, 0, 1});
  // The child's offset of 1 along Z becomes 2 along X after the parent's scale and turn. Adding
  // the parent's (1, 2, 3) gives (3, 2, 3).
  Vec3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 3.0f, 1e-4f);  // +Z turned 90 degrees about Y is +X, scaled by 2
  EXPECT_NEAR(w.y, 2.0f, 1e-4f);
  EXPECT_NEAR(w.z, 3.0f, 1e-4f);
  p->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(c->transform()->position().x, 2.0f, 1e-4f) << "a moved parent moves its child";

  // Re-parenting keeps the world position unless told otherwise.
  GameObject* other = scene().CreateObject("o");
  other->transform()->SetLocalPosition({10, 0, 0});
  Vec3 before = c->transform()->position();
  c->transform()->SetParent(other->transform(), true);
  EXPECT_NEAR(glm::length(c->transform()->position() - before), 0.0f, 1e-4f);
  // The world position (2, 0, 0) under a parent at (10, 0, 0) makes the local one (-8, 0, 0), and
  // the 90 degree turn becomes local too. The next SetParent keeps these numbers, so the object
  // moves in the world.
  Vec3 local = c->transform()->localPosition();
  c->transform()->SetParent(p->transform(), false);
  EXPECT_EQ(c->transform()->localPosition(), local) << "without world stay the local values stay";
  EXPECT_NEAR(c->transform()->localEulerAngles().y, 90.0f, 1e-2f) << "the world turn was kept";
}

TEST_F(SceneTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    Probe* spawned = nullptr;
    void Update() override {
      // The null check limits this to one spawn; a second would replace the pointer the test
      // reads.
      if (!spawned) spawned = engine().scene().CreateObject("child")->AddComponent<Probe>();
    }
  };
  auto* s = scene().CreateObject("s")->AddComponent<Spawner>();
  Frames(1);  // Start and first Update of s, which spawns
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(s->spawned->updates, 0);
  Frames(1);
  EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(SceneTest, QuitAndPauseReachActiveComponents) {
  struct AppProbe : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* a = scene().CreateObject("a")->AddComponent<AppProbe>();
  engine().NotifyPause(true);
  engine().NotifyFocus(false);
  engine().NotifyQuit();
  // The repeated call checks that quit is delivered once: the expected list holds a single "quit".
  engine().NotifyQuit();
  EXPECT_EQ(a->seen, (std::vector<std::string>{"pause", "blur", "quit"}));
}

}  // namespace
