/*
 * Runs particle systems inside a test engine and checks their counts, states and the draw batches
 * made from them. A test configures a system through its public fields, steps the engine by whole
 * frames of 1/60 s, then reads the particles back. Collisions with objects go through a query
 * function that the test installs in the particle world service. The last test builds its system
 * from a JSON template in a second engine with its own asset folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/anim/anim_components.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/particle_world.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// Counts the particle collisions its object is told about.
class Catcher : public Component {
 public:
  OLF_COMPONENT(Catcher)
  std::vector<std::string> from;
  // Keeps every call in order, duplicates included, so comparing the list checks the number of
  // messages as well as the sender.
  void OnParticleCollision(GameObject* other) override { from.push_back(other->name()); }
};

class ParticlesTest : public testsupport::EngineTest {
 protected:
  // A system that emits only what a test asks for, with particles that live long.
  ParticleSystem* MakeSystem(const char* name = "Fx", Transform* parent = nullptr) {
    GameObject* o = engine().scene().CreateObject(name, parent);
    // The object is switched off while its fields are set. It starts to play when it is activated
    // below, and by then it must already have its final settings.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 100.0f;
    ps->startSpeed = 0.0f;
    ps->shape = ParticleShape::Point;
    // A fixed seed makes the random draws the same on every run.
    ps->randomSeed = 7;
    o->SetActive(true);  // plays on awake
    return ps;
  }
};

TEST_F(ParticlesTest, EmitsAtItsRateAndInBursts) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 10.0f;
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 10);
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 20);

  ParticleSystem* burst = MakeSystem("Burst");
  // Each burst is time, count, cycles and interval. The second one emits 3 at 0.5 s and 3 more at
  // 0.75 s, so one loop gives 5 + 3 + 3 = 11.
  burst->bursts = {{0.0f, 5, 1, 0.0f}, {0.5f, 3, 2, 0.25f}};
  burst->duration = 1.0f;
  // Puts the clock back to 0, so the burst at time 0 falls in the next frame.
  burst->Restart();
  Frames(1);
  EXPECT_EQ(burst->particleCount(), 5);
  Frames(45);  // 0.77 s: the second burst and its first repeat
  EXPECT_EQ(burst->particleCount(), 11);
  Frames(60);  // a looping system bursts again each cycle
  EXPECT_EQ(burst->particleCount(), 22);

  // Four seconds at 10 a second would give 40 particles; the cap holds the count at 25.
  ps->maxParticles = 25;
  ps->Restart();
  Frames(240);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticlesTest, ParticlesDieAfterTheirLifetimeAndAOnceSystemStops) {
  ParticleSystem* ps = MakeSystem();
  ps->looping = false;
  ps->duration = 0.2f;
  ps->startLifetime = FloatRange(0.5f);
  ps->bursts = {{0.0f, 4, 1, 0.0f}};
  ps->Restart();
  // Emission ends after 12 frames, but particles born at the start live for 30. At frame 28 the
  // system therefore still plays without emitting, and by frame 32 the last particle is gone and
  // it has stopped by itself.
  Frames(28);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());  // past its duration
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticlesTest, RestartClearsAndStopLetsTheLivingFinish) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 30.0f;
  Frames(30);
  EXPECT_EQ(ps->particleCount(), 15);
  ps->Restart();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->time(), 0.0f);
  EXPECT_TRUE(ps->isPlaying());
  Frames(30);
  EXPECT_EQ(ps->particleCount(), 15);

  // An explicit stop ends isPlaying at once, even with 15 particles alive, unlike a system that
  // runs out by itself and plays until its last particle dies.
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Frames(30);
  EXPECT_EQ(ps->particleCount(), 15);  // no new ones, the old ones live on
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);

  // Hiding the object clears it; showing it again restarts a play-on-awake system.
  ps->Play();
  Frames(30);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticlesTest, PlayStopAndClearReachChildSystems) {
  ParticleSystem* root = MakeSystem("Pour");
  ParticleSystem* child = MakeSystem("Liquid", root->transform());
  // Both systems began to play when they were activated. Stopping them first means that the
  // child's later particles can only come from the root's Play.
  root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child->isPlaying());
  child->rateOverTime = 60.0f;
  root->Play();
  Frames(10);
  EXPECT_EQ(child->particleCount(), 10);
  // With false the call stays on the root; without an argument it also reaches the children.
  root->Clear(false);
  EXPECT_EQ(child->particleCount(), 10);
  root->Clear();
  EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticlesTest, StartColourAppliesToNewParticlesOnly) {
  ParticleSystem* ps = MakeSystem();
  // Sixty a second is one particle per frame, so three frames before the change and three after it
  // give three of each colour.
  ps->rateOverTime = 60.0f;
  Frames(3);
  const Color red(0.9f, 0.1f, 0.1f, 1.0f);
  ps->startColor = red;
  Frames(3);
  ASSERT_EQ(ps->particleCount(), 6);
  int white = 0, reds = 0;
  for (const ParticleState& p : ps->particles()) {
    if (p.color == Color(1.0f)) ++white;
    if (p.color == red) ++reds;
  }
  EXPECT_EQ(white, 3);
  EXPECT_EQ(reds, 3);

  // Colour and size over the lifetime shape what is drawn, not what is kept.
  ps->colorOverLifetime.keys = {{0.0f, Color(1.0f)}, {1.0f, Color(1, 1, 1, 0)}};
  ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  ps->startLifetime = 1.0f;
  ps->startSize = 0.2f;
  ps->Restart();
  // Set before the next frame runs, so the single particle from Emit is the only one alive when
  // the batches are built.
  ps->rateOverTime = 0.0f;
  ps->Emit(1);
  // Half of the 1 s lifetime: alpha is 1 * 0.5 and size is 0.2 * 0.5 = 0.1, while red stays at the
  // start colour's 0.9.
  Frames(30);
  DrawList list;
  AppendParticles(engine().scene(), list);
  ASSERT_EQ(list.particles.size(), 1u);
  ASSERT_EQ(list.particles[0].particles.size(), 1u);
  const Particle& drawn = list.particles[0].particles[0];
  EXPECT_NEAR(drawn.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(drawn.color.r, 0.9f, 1e-3f);
  EXPECT_NEAR(drawn.size, 0.1f, 1e-3f);
}

TEST_F(ParticlesTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
  ParticleSystem* local = MakeSystem("Local");
  ParticleSystem* world = MakeSystem("World");
  world->simulationSpace = SimulationSpace::World;
  local->Emit(1);
  world->Emit(1);
  // Both objects move after emitting. The local particle is drawn at the new place, and the world
  // one stays at the origin where it was born.
  local->transform()->SetPosition(Vec3(5, 0, 0));
  world->transform()->SetPosition(Vec3(5, 0, 0));
  Frames(1);
  DrawList list;
  AppendParticles(engine().scene(), list);
  ASSERT_EQ(list.particles.size(), 1u);  // same texture and blending: one batch
  ASSERT_EQ(list.particles[0].particles.size(), 2u);
  EXPECT_EQ(list.particles[0].particles[0].position, Vec3(5, 0, 0));
  EXPECT_EQ(list.particles[0].particles[1].position, Vec3(0, 0, 0));
  world->additive = true;
  // AppendParticles adds to what the list already holds, so the list must be emptied before a
  // second count.
  list.Clear();
  AppendParticles(engine().scene(), list);
  EXPECT_EQ(list.particles.size(), 2u);
}

TEST_F(ParticlesTest, GravityAndAFloorPlane) {
  ParticleSystem* ps = MakeSystem();
  ps->transform()->SetPosition(Vec3(0, 1, 0));
  ps->gravityModifier = 1.0f;
  ps->collisionEnabled = true;
  // The plane is a point and a normal in world space, so this is the floor at y = 0 although the
  // particles are kept in local space.
  ps->collisionPlanes = {{Vec3(0), Vec3(0, 1, 0)}};
  ps->bounce = 0.0f;
  ps->Emit(1);
  Frames(15);
  EXPECT_LT(ps->particles()[0].position.y, 0.0f);  // local space: fallen below the emitter
  Frames(120);
  // The emitter stands at y = 1, so a local y of -1 means the particle lies on the floor.
  const float worldY = ps->particles()[0].position.y + 1.0f;
  EXPECT_NEAR(worldY, 0.0f, 1e-3f);  // resting on the floor
}

TEST_F(ParticlesTest, CollisionsWithObjectsTellBothSidesOncePerFrame) {
  GameObject* target = engine().scene().CreateObject("ShuiDi");
  auto* targetCatcher = target->AddComponent<Catcher>();
  ParticleSystem* ps = MakeSystem("Liquid");
  auto* ownCatcher = ps->gameObject()->AddComponent<Catcher>();
  ps->transform()->SetPosition(Vec3(0, 1, 0));
  ps->gravityModifier = 1.0f;
  ps->collisionEnabled = true;
  ps->collideWithObjects = true;
  ps->sendCollisionMessages = true;
  ps->lifetimeLoss = 1.0f;  // a drop that lands is gone
  // What the physics layer will answer: a trigger volume below y = 0.2.
  engine().Service<ParticleWorld>().collisionQuery = [&](const Vec3& a, const Vec3& b, int,
                                                         ParticleHit& hit) {
    // Answers only for the step that crosses the surface going down. A step from 0.25 to 0.18 hits
    // at 0.2; one that ends above it or starts below it does not.
    if (b.y > 0.2f || a.y < 0.2f) return false;
    hit = ParticleHit{target, Vec3(b.x, 0.2f, b.z), Vec3(0, 1, 0)};
    return true;
  };
  // Three drops leave the same point at zero speed and land together, yet each side hears of it
  // once.
  ps->Emit(3);
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(targetCatcher->from, (std::vector<std::string>{"Liquid"}));
  EXPECT_EQ(ownCatcher->from, (std::vector<std::string>{"ShuiDi"}));
}

TEST_F(ParticlesTest, TemplateFieldsConfigureTheSystem) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "prefabs");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the engine reads it.
  std::ofstream(dir.path() / "prefabs" / "Spark.json") << R"({
    "name": "Spark",
    "components": [{"type": "ParticleSystem", "duration": 1, "looping": false,
      "startLifetime": [0.5, 1], "startColor": ["#F2C14E", "#FFFFFF"], "startSize": 0.1,
      "startSpeed": 0, "simulationSpace": "World", "emission": {"rateOverTime": 0,
        "bursts": [{"time": 0, "count": 12}]},
      "shape": {"type": "Sphere", "radius": 0.2},
      "colorOverLifetime": [[0, "#FFFFFFFF"], [1, "#FFFFFF00"]],
      "sizeOverLifetime": [[0, 1], [1, 0]],
      "collision": {"planes": [{"normal": [0, 1, 0]}], "bounce": 0.3},
      "renderer": {"additive": true}}]
  })";
  EngineOptions o;
  o.assetsDir = dir.path();
  Engine other(o);
  // Done before Instantiate, so that the type name "ParticleSystem" in the template can be
  // resolved.
  RegisterAnimComponents(other.components());
  GameObject* spark = other.resources().Instantiate("Prefabs/Spark", nullptr);
  auto* ps = spark->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->looping);
  EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
  EXPECT_TRUE(ps->additive);
  // The template has no separate switch for this; giving a "collision" block turns collision on.
  EXPECT_TRUE(ps->collisionEnabled);
  other.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(ps->particleCount(), 12);
  // Start speed is 0 and the object sits at the origin, so the distance from the origin is still
  // the spawn offset within the sphere. The two-number lifetime is a range.
  for (const ParticleState& p : ps->particles()) {
    EXPECT_LE(glm::length(p.position), 0.2f + 1e-4f);
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.0f);
  }

  // An unknown shape name must fail the load instead of falling back on a default shape.
  std::ofstream(dir.path() / "prefabs" / "Bad.json")
      << R"({"name": "Bad", "components": [{"type": "ParticleSystem", "shape": {"type": "Star"}}]})";
  EXPECT_THROW(other.resources().Instantiate("Prefabs/Bad", nullptr), AssetError);
}

}  // namespace
