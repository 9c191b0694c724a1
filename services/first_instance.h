#pragma once

#include "platform/core/engine.h"
#include "platform/scene/ref.h"

// The first component of type T created in this run, as the service components' static
// Instance: a later one does not replace it, and a destroyed one reads as none.
template <class T>
class FirstInstance {
 public:
  static T* Get() { return Slot().Get(); }
  // Claims the slot for candidate if it is empty (or its holder is gone).
  static void Claim(T* candidate) {
    plat::Ref<T>& slot = Slot();
    if (!slot.Get()) slot = candidate;
  }

 private:
  struct Holder {
    plat::Ref<T> ref;
  };
  static plat::Ref<T>& Slot() { return plat::Engine::Current().Service<Holder>().ref; }
};
