/*
 * Runs one particle effect on the CPU: template fields set it up, and each Update feeds the frame
 * time to Step. Step turns elapsed time into emission windows, EmitWindow turns a window into rate
 * and burst spawns through EmitOne, and Integrate then moves, collides and removes particles.
 * AppendTo only reads the result, converted to world space. The playing, emitting and paused flags
 * steer Step, and Play, Stop and Pause change them through ForEach. While enabled, the component
 * is listed in the ParticleWorld and has to take itself off again before it goes away.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/anim/particle_world.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"

namespace plat {
namespace {

using nlohmann::json;
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;

// One nested object of the template, read like a component's fields.
class Section {
 public:
  // Keeps a reference to the JSON, which therefore has to outlive the section. Keys that are asked
  // for go into used_, and Finish, called last, rejects what is left over, so a misspelt field
  // fails instead of being ignored.
  Section(const json& j, std::string name) : j_(j), name_(std::move(name)) {
    if (!j_.is_object()) throw std::invalid_argument("\"" + name_ + "\" is an object");
  }
  template <class T>
  bool Get(const char* key, T& out) {
    auto it = j_.find(key);
    if (it == j_.end()) return false;
    used_.emplace_back(key);
    try {
      ReadValue(*it, out);
    } catch (const std::exception& e) {
      // Adds the path, as in "burst.count: ...", because ReadValue isn't given the field's name.
      throw std::invalid_argument(name_ + "." + key + ": " + e.what());
    }
    return true;
  }
  const json* Raw(const char* key) {
    auto it = j_.find(key);
    if (it == j_.end()) return nullptr;
    used_.emplace_back(key);
    return &*it;
  }
  void Finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) {
        throw std::invalid_argument(name_ + ": unknown field \"" + it.key() + "\"");
      }
    }
  }

 private:
  const json& j_;
  std::string name_;
  std::vector<std::string> used_;
};

void ReadEmission(Section s, ParticleSystem& ps) {
  s.Get("rateOverTime", ps.rateOverTime);
  if (const json* list = s.Raw("bursts")) {
    if (!list->is_array()) throw std::invalid_argument("emission.bursts is a list");
    // A given list replaces the bursts already there; without the key they stay.
    ps.bursts.clear();
    for (const auto& bj : *list) {
      Section b(bj, "burst");
      ParticleBurst burst;
      b.Get("time", burst.time);
      b.Get("count", burst.count);
      b.Get("cycles", burst.cycles);
      b.Get("interval", burst.interval);
      b.Finish();
      ps.bursts.push_back(burst);
    }
  }
  s.Finish();
}

void ReadShape(Section s, ParticleSystem& ps) {
  std::string type;
  if (s.Get("type", type)) {
    if (type == "Point") {
      ps.shape = ParticleShape::Point;
    } else if (type == "Sphere") {
      ps.shape = ParticleShape::Sphere;
    } else if (type == "Cone") {
      ps.shape = ParticleShape::Cone;
    } else if (type == "Box") {
      ps.shape = ParticleShape::Box;
    } else {
      throw std::invalid_argument("shape.type is Point, Sphere, Cone or Box");
    }
  }
  s.Get("radius", ps.shapeRadius);
  s.Get("angle", ps.shapeAngle);
  s.Get("size", ps.shapeSize);
  s.Get("direction", ps.shapeDirection);
  s.Finish();
}

void ReadCollision(Section s, ParticleSystem& ps) {
  // Writing a collision section turns collisions on. This has to come before the read of
  // "enabled", which can turn them off again.
  ps.collisionEnabled = true;
  if (const json* list = s.Raw("planes")) {
    if (!list->is_array()) throw std::invalid_argument("collision.planes is a list");
    ps.collisionPlanes.clear();
    for (const auto& pj : *list) {
      Section p(pj, "plane");
      ParticlePlane plane;
      p.Get("point", plane.point);
      p.Get("normal", plane.normal);
      p.Finish();
      // Zero length is caught first because normalising would divide by it. Integrate needs a unit
      // normal, since it takes the dot product as a distance.
      if (glm::length(plane.normal) <= 0.0f) throw std::invalid_argument("a plane needs a normal");
      plane.normal = glm::normalize(plane.normal);
      ps.collisionPlanes.push_back(plane);
    }
  }
  s.Get("enabled", ps.collisionEnabled);
  s.Get("objects", ps.collideWithObjects);
  s.Get("layerMask", ps.collisionLayerMask);
  s.Get("bounce", ps.bounce);
  s.Get("dampen", ps.dampen);
  s.Get("lifetimeLoss", ps.lifetimeLoss);
  s.Get("radius", ps.collisionRadius);
  s.Get("sendCollisionMessages", ps.sendCollisionMessages);
  s.Finish();
}

void ReadRenderer(Section s, ParticleSystem& ps) {
  s.Get("additive", ps.additive);
  s.Get("sprite", ps.sprite);
  s.Finish();
}

// Even over the sphere: a uniform height z and a uniform angle give equal areas equal chances. For
// z = 0.6 the ring radius is 0.8. The max keeps rounding from putting a negative number under the
// root.
Vec3 RandomUnit(ParticleRng& rng) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float z = 2.0f * u(rng) - 1.0f;
  const float phi = kTwoPi * u(rng);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

}  // namespace

void ParticleSystem::Deserialize(FieldReader& f) {
  f.Get("duration", duration);
  f.Get("looping", looping);
  f.Get("playOnAwake", playOnAwake);
  f.Get("maxParticles", maxParticles);
  f.Get("startDelay", startDelay);
  f.Get("startLifetime", startLifetime);
  f.Get("startSpeed", startSpeed);
  f.Get("startSize", startSize);
  f.Get("startRotation", startRotation);
  f.Get("startColor", startColor);
  f.Get("gravityModifier", gravityModifier);
  f.Get("drag", drag);
  f.Get("useUnscaledTime", useUnscaledTime);
  int seed = 0;
  // A negative seed wraps, so -1 becomes 4294967295. Zero means no fixed seed, see Rng.
  if (f.Get("randomSeed", seed)) randomSeed = static_cast<uint32_t>(seed);
  std::string space;
  if (f.Get("simulationSpace", space)) {
    if (space != "Local" && space != "World") f.Fail("simulationSpace is \"Local\" or \"World\"");
    simulationSpace = space == "World" ? SimulationSpace::World : SimulationSpace::Local;
  }
  f.Get("colorOverLifetime", colorOverLifetime);
  try {
    if (const json* j = f.Raw("sizeOverLifetime")) sizeOverLifetime = AnimationCurve::FromJson(*j);
    if (const json* j = f.Raw("emission")) ReadEmission(Section(*j, "emission"), *this);
    if (const json* j = f.Raw("shape")) ReadShape(Section(*j, "shape"), *this);
    if (const json* j = f.Raw("collision")) ReadCollision(Section(*j, "collision"), *this);
    if (const json* j = f.Raw("renderer")) ReadRenderer(Section(*j, "renderer"), *this);
  } catch (const std::exception& e) {
    f.Fail(e.what());
  }
}

ParticleSystem::~ParticleSystem() { Unlist(); }

// Clearing world_ makes later calls do nothing, which matters because OnDisable, OnDestroy and the
// destructor all come here.
void ParticleSystem::Unlist() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

void ParticleSystem::OnEnable() {
  world_ = &engine().Service<ParticleWorld>();
  world_->Add(this);
  if (playOnAwake) {
    // PlaySelf only resumes a paused system and ignores one that is emitting, so the flags are
    // reset first to get a real start.
    particles_.clear();
    playing_ = false;
    paused_ = false;
    PlaySelf();
  }
}

void ParticleSystem::OnDisable() {
  particles_.clear();
  playing_ = emitting_ = paused_ = false;
  Unlist();
}

void ParticleSystem::OnDestroy() { Unlist(); }

void ParticleSystem::Update() {
  const Time& t = engine().time();
  Step(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

// A paused system resumes where it was, and one still emitting is left alone. A one-shot that has
// finished emitting but still has live particles starts again from time 0 and keeps those
// particles.
void ParticleSystem::PlaySelf() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0.0;
  delayLeft_ = startDelay;
  emitAccumulator_ = 0.0;
  freshPlay_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    ps.playing_ = ps.emitting_ = ps.paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // An idle system isn't paused, because the next Play would then only lift the pause and start
    // nothing.
    if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // Stop also clears paused_; without that PlaySelf would merely resume and leave the clock
    // where it was.
    ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps.PlaySelf();
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    if (restart) {
      ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
      ps.PlaySelf();
    }
    // Step returns at once while paused, so the pause is lifted for the run and set again
    // afterwards.
    ps.paused_ = false;
    // Slices of at most 1/30 s keep motion and collisions close to normal play: t = 0.05 runs as
    // 1/30 and then about 1/60.
    for (float left = t; left > 0.0f; left -= 1.0f / 30.0f) ps.Step(std::min(left, 1.0f / 30.0f));
    if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
  });
}

// Seeds on the first draw only, so a later change of randomSeed has no effect and Restart
// continues the sequence. Without a fixed seed, the engine's seed is combined with a number from
// the ParticleWorld.
ParticleRng& ParticleSystem::Rng() {
  if (!seeded_) {
    seeded_ = true;
    const uint64_t base = engine().options().seed;
    rng_.seed(randomSeed ? randomSeed
                         : static_cast<uint32_t>(base * 2654435761u) +
                               engine().Service<ParticleWorld>().NextSeed());
  }
  return rng_;
}

void ParticleSystem::Emit(int count) {
  const Mat4& toWorld = transform()->localToWorldMatrix();
  for (int i = 0; i < count; ++i) EmitOne(toWorld);
}

void ParticleSystem::EmitOne(const Mat4& toWorld) {
  // At the limit new particles are dropped, not queued for later.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  ParticleRng& rng = Rng();
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float axisLength = glm::length(shapeDirection);
  const Vec3 axis = axisLength > 0.0f ? shapeDirection / axisLength : Vec3(0, 1, 0);
  Vec3 pos(0.0f), dir = axis;
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Sphere:
      dir = RandomUnit(rng);
      // The cube root spreads points evenly through the volume instead of crowding the centre: a
      // draw of 0.125 lands at half the radius.
      pos = dir * shapeRadius * std::cbrt(u(rng));
      break;
    case ParticleShape::Cone: {
      // The helper must not be parallel to the axis, or the cross product would be zero and could
      // not be normalised.
      const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
      const Vec3 t1 = glm::normalize(glm::cross(axis, helper));
      const Vec3 t2 = glm::cross(axis, t1);
      const float phi = kTwoPi * u(rng);
      const Vec3 radial = std::cos(phi) * t1 + std::sin(phi) * t2;
      const float share = std::sqrt(u(rng));  // of the base radius, even over the disc
      pos = radial * (shapeRadius * share);
      // The tilt grows with the distance from the axis: at angle 25, a particle halfway out leaves
      // at 12.5 degrees and one on the rim at 25. With no radius every particle starts at the tip,
      // so the tilt is drawn on its own.
      const float tilt = glm::radians(shapeAngle) * (shapeRadius > 0.0f ? share : u(rng));
      dir = glm::normalize(axis * std::cos(tilt) + radial * std::sin(tilt));
      break;
    }
    case ParticleShape::Box:
      pos = (Vec3(u(rng), u(rng), u(rng)) - 0.5f) * shapeSize;
      break;
  }
  ParticleState p;
  // The lower bound keeps the division by lifetime in AppendTo defined.
  p.lifetime = std::max(1e-4f, startLifetime.Pick(rng));
  p.size = startSize.Pick(rng);
  p.color = startColor.Pick(rng);
  p.rotation = glm::radians(startRotation.Pick(rng));
  const Vec3 velocity = dir * startSpeed.Pick(rng);
  // World particles are placed once, at birth, and then no longer follow the object. Their
  // velocity takes the rotation only, so the object's scale doesn't change their speed.
  if (simulationSpace == SimulationSpace::World) {
    p.position = Vec3(toWorld * Vec4(pos, 1.0f));
    p.velocity = transform()->rotation() * velocity;
  } else {
    p.position = pos;
    p.velocity = velocity;
  }
  particles_.push_back(p);
}

// Spawns what falls between from and to on the system's clock. The end is inclusive and the start
// normally exclusive, so a burst on the border of two successive windows fires once; includeFrom
// admits the start for a fresh play or a new loop.
void ParticleSystem::EmitWindow(double from, double to, bool includeFrom) {
  const Mat4& toWorld = transform()->localToWorldMatrix();
  emitAccumulator_ += std::max(0.0f, rateOverTime) * (to - from);
  // The fraction is carried over: 10 per second at 60 steps per second adds about 0.167 a step, so
  // one spawns every sixth step. The small tolerance lets a sum just short of 1 count, and the max
  // below removes the slight negative remainder this can leave.
  const int n = static_cast<int>(std::floor(emitAccumulator_ + 1e-6));
  emitAccumulator_ = std::max(0.0, emitAccumulator_ - n);
  for (int i = 0; i < n; ++i) EmitOne(toWorld);
  for (const ParticleBurst& b : bursts) {
    for (int c = 0; c < std::max(1, b.cycles); ++c) {
      // For time 0, cycles 3 and interval 0.5 the burst fires at 0, 0.5 and 1.
      const double at = b.time + static_cast<double>(c) * b.interval;
      if ((includeFrom ? at >= from : at > from) && at <= to) {
        for (int i = 0; i < b.count; ++i) EmitOne(toWorld);
      }
    }
  }
}

void ParticleSystem::Step(float dt) {
  if (paused_ || dt <= 0.0f) return;
  if (playing_ && emitting_) {
    double t = dt;
    if (delayLeft_ > 0.0) {
      delayLeft_ -= t;
      // Time left after the delay ends goes to emission: with 0.5 left and a step of 0.6, 0.1
      // remains.
      t = delayLeft_ > 0.0 ? 0.0 : -delayLeft_;
      if (delayLeft_ < 0.0) delayLeft_ = 0.0;
    }
    if (delayLeft_ <= 0.0 && (t > 0.0 || freshPlay_)) {
      double from = time_;
      double to = time_ + t;
      bool include = freshPlay_;
      freshPlay_ = false;
      if (looping && duration > 0.0f) {
        // Splits a step at each loop end. With duration 5, going from 4.9 by 0.3 gives a window up
        // to 5 and another from 0 to 0.2, so bursts at both ends fire. At most eight loops are
        // emitted per step; the fmod below drops further whole ones.
        for (int wraps = 0; to >= duration && wraps < 8; ++wraps) {
          EmitWindow(from, duration, include);
          from = 0.0;
          to -= duration;
          include = true;
        }
        to = std::fmod(to, static_cast<double>(duration));
        EmitWindow(from, to, include);
      } else {
        to = std::min(to, static_cast<double>(duration));
        EmitWindow(from, to, include);
        if (to >= duration) emitting_ = false;
      }
      time_ = to;
    }
  }
  // Runs even when nothing plays, so particles live on after Stop. Coming after emission, it also
  // moves and ages the newborn by the full dt.
  Integrate(dt, transform()->localToWorldMatrix());
  // A one-shot counts as playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Integrate(float dt, const Mat4& toWorld) {
  if (particles_.empty()) return;
  const bool local = simulationSpace == SimulationSpace::Local;
  Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local velocities turn with the object, so gravity is rotated back to keep pointing down in the
  // world.
  if (local) gravity = glm::inverse(transform()->rotation()) * gravity;
  // A system that is not enabled has no world_ but can still be stepped, for instance by Simulate.
  ParticleWorld* world = world_ ? world_ : engine().FindService<ParticleWorld>();
  const bool objects = collideWithObjects && world && world->collisionQuery;
  const bool collide = collisionEnabled && (!collisionPlanes.empty() || objects);
  const Mat4 toLocal = local && collide ? glm::inverse(toWorld) : Mat4(1.0f);
  // Drag 0.5 with dt 0.1 keeps 0.95 of the velocity. The clamp stops a large drag or step from
  // reversing it.
  const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  std::vector<Ref<GameObject>> hits;

  for (size_t i = 0; i < particles_.size();) {
    ParticleState& p = particles_[i];
    p.age += dt;
    if (p.age < p.lifetime) {
      p.velocity = (p.velocity + gravity * dt) * keep;
      const Vec3 old = p.position;
      p.position += p.velocity * dt;
      if (collide) {
        Vec3 wOld = local ? Vec3(toWorld * Vec4(old, 1.0f)) : old;
        Vec3 wNew = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        Vec3 wVel = local ? glm::mat3(toWorld) * p.velocity : p.velocity;
        bool hit = false;
        Vec3 normal(0.0f);
        for (const ParticlePlane& plane : collisionPlanes) {
          // Signed distance to the plane less the radius. With a floor at 0, radius 0.1 and a
          // particle at -0.2, d is -0.3 and the particle is moved up to 0.1. Those already moving
          // away are left alone, so they don't bounce twice.
          const float d = glm::dot(wNew - plane.point, plane.normal) - collisionRadius;
          if (d < 0.0f && glm::dot(wVel, plane.normal) < 0.0f) {
            wNew -= plane.normal * d;
            normal = plane.normal;
            hit = true;
            break;
          }
        }
        ParticleHit h;
        // Objects are queried only if no plane was hit, along the path of this step.
        if (!hit && objects && world->collisionQuery(wOld, wNew, collisionLayerMask, h) &&
            h.object) {
          wNew = h.point;
          normal = h.normal;
          hit = true;
          if (std::find(hits.begin(), hits.end(), Ref<GameObject>(h.object)) == hits.end()) {
            hits.emplace_back(h.object);
          }
        }
        if (hit) {
          if (glm::dot(normal, normal) > 0.0f) {
            const Vec3 vn = glm::dot(wVel, normal) * normal;
            // Dampen slows the part along the surface and bounce flips the part along the normal:
            // on a floor with bounce 0.5 and dampen 0, (2, -4, 0) becomes (2, 2, 0).
            wVel = (wVel - vn) * (1.0f - dampen) - vn * bounce;
          } else {
            wVel = Vec3(0.0f);
          }
          // Has to precede the age test below, so that a loss of 1 removes the particle in this
          // very step.
          p.age += p.lifetime * lifetimeLoss;
          p.position = local ? Vec3(toLocal * Vec4(wNew, 1.0f)) : wNew;
          p.velocity = local ? glm::mat3(toLocal) * wVel : wVel;
        }
      }
    }
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which avoids shifting the rest but changes their order. i
      // stays put because the one moved in has not been stepped yet.
      p = particles_.back();
      particles_.pop_back();
    } else {
      ++i;
    }
  }

  if (!sendCollisionMessages) return;
  // Handlers run after the loop because they may emit or clear, which would invalidate the
  // particle being worked on.
  for (const Ref<GameObject>& ref : hits) {
    GameObject* other = ref.Get();
    if (!other) continue;
    auto tell = [](GameObject* receiver, GameObject* about) {
      std::vector<Ref<Component>> listeners;
      // The listeners are copied first, as a handler may add or remove components; each is tested
      // again before its call.
      for (const auto& c : receiver->components()) listeners.emplace_back(c.get());
      for (const Ref<Component>& c : listeners) {
        if (c && c->isActiveAndEnabled()) c->OnParticleCollision(about);
      }
    };
    tell(gameObject(), other);
    // Looked up again because the first round of handlers may have destroyed the other object.
    if (GameObject* still = ref.Get()) tell(still, gameObject());
  }
}

void ParticleSystem::AppendTo(ParticleBatch& batch) const {
  const Mat4& toWorld = transform()->localToWorldMatrix();
  const bool local = simulationSpace == SimulationSpace::Local;
  // Quad size follows the x scale alone, in both simulation spaces.
  const float scale = std::fabs(transform()->lossyScale().x);
  for (const ParticleState& p : particles_) {
    const float life = p.age / p.lifetime;
    Particle q;
    q.position = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
    q.size = p.size * scale * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
    q.color = colorOverLifetime.keys.empty() ? p.color : p.color * colorOverLifetime.Evaluate(life);
    q.rotation = p.rotation;
    batch.particles.push_back(q);
  }
}

}  // namespace plat
