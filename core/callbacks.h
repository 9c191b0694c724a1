#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

// A multicast list of handlers. A handler is known by its target object and its operation,
// so the same pair can be taken out again: removing takes out the last equal handler.
template <class... Args>
class Multicast {
 public:
  using Fn = std::function<void(Args...)>;

  // A member function of an object.
  template <class T>
  void Add(T* target, void (T::*op)(Args...)) {
    handlers_.push_back({target, KeyOf(op), [target, op](Args... a) { (target->*op)(a...); }});
  }
  template <class T>
  void Remove(T* target, void (T::*op)(Args...)) {
    RemoveKey(target, KeyOf(op));
  }
  // Any callable, known by an explicit key (often the owner's address).
  void Add(const void* key, Fn fn) { handlers_.push_back({key, {}, std::move(fn)}); }
  void Remove(const void* key) { RemoveKey(key, {}); }

  // Calls every handler in the order they were added; a handler may add or remove others.
  void Invoke(Args... args) const {
    const auto copy = handlers_;
    for (const auto& h : copy) h.fn(args...);
  }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  using OpKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Handler {
    const void* target;
    OpKey op;
    Fn fn;
  };
  template <class M>
  static OpKey KeyOf(M op) {
    static_assert(sizeof(M) <= sizeof(OpKey));
    OpKey k{};
    std::memcpy(k.data(), &op, sizeof(M));
    return k;
  }
  void RemoveKey(const void* target, const OpKey& op) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->target == target && it->op == op) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  std::vector<Handler> handlers_;
};

using VoidCallback = Multicast<>;
using BoolCallback = Multicast<bool>;
