#pragma once

#include <memory>

#include "platform/core/engine.h"

namespace Frame {

// Base of plain singletons (the screen manager). The one instance belongs to the current
// engine, so a fresh engine starts without it. A T with a private constructor befriends
// Singleton<T>.
template <class T>
class Singleton {
 public:
  // Creates T on first use; afterwards the same object. Never null.
  static T* Instance() {
    auto& holder = plat::Engine::Current().Service<Holder>();
    if (!holder.instance) holder.instance.reset(new T());
    return holder.instance.get();
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  struct Holder {
    std::unique_ptr<T> instance;
  };
};

}  // namespace Frame
