#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace Frame {

// "Frame::MessageCenter" -> "Frame.MessageCenter", from the compiler's type name.
std::string FullTypeNameOf(const std::type_info& type);

namespace detail {
template <class T>
concept HasFullTypeName = requires {
  { T::FullTypeName() } -> std::convertible_to<std::string>;
};
}  // namespace detail

// Base of scene singletons: a component found in the scene or made on first use under the
// holder object "SingletonParent". T may give `static std::string FullTypeName()` to name
// its object; otherwise the object is named after T's namespace-qualified name with ".".
// A T that overrides OnApplicationQuit calls SingletonMono<T>::OnApplicationQuit too.
template <class T>
class SingletonMono : public plat::Component {
 public:
  // Null only while quitting, when the stored component is already gone.
  static T* Instance() {
    plat::Engine& engine = plat::Engine::Current();
    State& s = engine.Service<State>();
    if (s.applicationIsQuitting || engine.quitting()) return s.instance.Get();
    plat::Scene& scene = engine.scene();
    plat::GameObject* holder = s.parent.Get();
    if (!holder || holder->destroyPending() || !holder->activeInHierarchy() ||
        holder->name() != kParentName) {
      holder = scene.Find(kParentName);
      if (!holder) holder = scene.CreateObject(kParentName);
      s.parent = holder;
    }
    T* current = s.instance.Get();
    if (!current || current->gameObject()->destroyPending()) {
      current = scene.FindObjectOfType<T>();
      if (!current) {
        plat::GameObject* obj = scene.CreateObject(ObjectName(), holder->transform());
        current = obj->AddComponent<T>();
      }
      s.instance = current;
    }
    return current;
  }

  // The stored component (none until first use, or once destroyed).
  static T* instance() { return plat::Engine::Current().Service<State>().instance.Get(); }
  // The holder object "SingletonParent" as last looked up.
  static plat::GameObject* parent() {
    return plat::Engine::Current().Service<State>().parent.Get();
  }
  static bool applicationIsQuitting() {
    plat::Engine& engine = plat::Engine::Current();
    return engine.Service<State>().applicationIsQuitting || engine.quitting();
  }

  static std::string ObjectName() {
    if constexpr (detail::HasFullTypeName<T>) {
      return std::string(T::FullTypeName());
    } else {
      return FullTypeNameOf(typeid(T));
    }
  }

  void OnApplicationQuit() override {
    engine().template Service<State>().applicationIsQuitting = true;
  }

 private:
  static constexpr const char* kParentName = "SingletonParent";
  struct State {
    plat::Ref<T> instance;
    plat::Ref<plat::GameObject> parent;
    bool applicationIsQuitting = false;
  };
};

}  // namespace Frame
