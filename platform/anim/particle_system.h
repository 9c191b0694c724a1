#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/anim/particle_modules.h"
#include "platform/render/draw_list.h"
#include "platform/scene/component.h"

namespace plat {

class ParticleWorld;

enum class SimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleState {
  Vec3 position{0.0f};  // in the system's space (see simulationSpace)
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color{1.0f};
  float rotation = 0.0f;  // radians
};

// A CPU particle effect drawn as camera-facing quads.
// Template fields (all optional):
//   "duration" 5, "looping" true, "playOnAwake" true, "maxParticles" 1000, "startDelay" 0,
//   "startLifetime" 5, "startSpeed" 5, "startSize" 1, "startRotation" 0 (degrees),
//   "startColor" "#FFFFFF" — each number may be [min, max], the colour a pair of colours,
//   "gravityModifier" 0 (times 9.81 down), "drag" 0 (speed lost per second, fraction),
//   "simulationSpace" "Local" | "World", "useUnscaledTime" false, "randomSeed" 0 (0: any),
//   "emission": {"rateOverTime": 10, "bursts": [{"time": 0, "count": 20, "cycles": 1,
//                "interval": 0.01}]},
//   "shape": {"type": "Point" | "Sphere" | "Cone" | "Box", "radius": 1, "angle": 25,
//             "size": [1, 1, 1], "direction": [0, 1, 0]} — emission along "direction" in the
//             object's space; a sphere emits outwards,
//   "colorOverLifetime": [[0, "#FFFFFFFF"], [1, "#FFFFFF00"]],
//   "sizeOverLifetime": [[0, 1], [1, 0]] (a curve, see AnimationCurve),
//   "collision": {"planes": [{"point": [0, 0, 0], "normal": [0, 1, 0]}], "objects": false,
//                 "layerMask": -1, "bounce": 0.5, "dampen": 0, "lifetimeLoss": 0,
//                 "radius": 0, "sendCollisionMessages": false},
//   "renderer": {"additive": false, "sprite": ""}.
// Collisions with objects go through ParticleWorld::collisionQuery, which the physics layer
// fills in; a hit tells OnParticleCollision(hit object) to this object's components and
// OnParticleCollision(this object) to the hit object's components, once a frame per object.
// Play, Stop, Clear and Restart act on the systems of child objects too, unless told not to.
// Activating the object restarts a playOnAwake system; deactivating it clears its particles.
class ParticleSystem : public Component {
 public:
  OLF_COMPONENT(ParticleSystem)

  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 1000;
  float startDelay = 0.0f;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  FloatRange startRotation{0.0f};  // degrees
  ColorRange startColor;           // new particles only; `ps->startColor = colour;` works
  float gravityModifier = 0.0f;
  float drag = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;
  uint32_t randomSeed = 0;

  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;

  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;  // degrees
  Vec3 shapeSize{1.0f};
  Vec3 shapeDirection{0.0f, 1.0f, 0.0f};

  Gradient colorOverLifetime;       // empty: no change
  AnimationCurve sizeOverLifetime;  // empty: no change

  bool collisionEnabled = false;
  std::vector<ParticlePlane> collisionPlanes;
  bool collideWithObjects = false;
  int collisionLayerMask = -1;
  float bounce = 0.5f;
  float dampen = 0.0f;
  float lifetimeLoss = 0.0f;
  float collisionRadius = 0.0f;
  bool sendCollisionMessages = false;

  bool additive = false;
  std::string sprite;
  TextureId texture = 0;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Stop, clear and play from the start.
  void Restart(bool withChildren = true);
  // Fast-forwards by t seconds (restart: from a cleared start) and leaves it paused.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return static_cast<float>(time_); }
  const std::vector<ParticleState>& particles() const { return particles_; }

  // One simulation step of dt seconds (Update calls it with the frame's time).
  void Step(float dt);
  // Adds the live particles in world space.
  void AppendTo(ParticleBatch& batch) const;

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  ~ParticleSystem() override;

 private:
  template <class Fn>
  void ForEach(bool withChildren, Fn fn);
  void PlaySelf();
  void EmitWindow(double from, double to, bool includeFrom);
  void EmitOne(const Mat4& toWorld);
  void Integrate(float dt, const Mat4& toWorld);
  ParticleRng& Rng();
  void Unlist();

  std::vector<ParticleState> particles_;
  double time_ = 0.0;
  double delayLeft_ = 0.0;
  double emitAccumulator_ = 0.0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool freshPlay_ = false;  // bursts at time 0 still to fire
  bool seeded_ = false;
  ParticleRng rng_;
  ParticleWorld* world_ = nullptr;  // where it is listed while enabled
};

}  // namespace plat
