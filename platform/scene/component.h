#pragma once

#include <string>

#include "platform/scene/ref.h"

namespace plat {

class Collider;
class Engine;
class FieldReader;
class GameObject;
class Routine;
class Transform;
struct Collision;
struct RoutineHandle;

// Base of every behaviour on a scene object. The engine calls the hooks in this order:
// Awake (once, when the object is first active), OnEnable, Start (once, before the first
// Update), Update / FixedUpdate / LateUpdate while active and enabled, OnDisable, OnDestroy.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  const std::string& name() const;

  // Timed routines run on this component; they end when it is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  virtual const char* TypeName() const { return "Component"; }

  // Reads the fields a template gives this component; unknown fields are an error.
  virtual void Deserialize(FieldReader& fields);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnParticleCollision(GameObject* other) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyPending_ = false;
  size_t liveIndex_ = 0;  // place in the scene's update list
};

}  // namespace plat

// Declares the type name a component is known by in templates and scene dumps.
#define OLF_COMPONENT(Type) \
  const char* TypeName() const override { return #Type; }
