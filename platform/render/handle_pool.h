#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

// Hands out ids of {index, generation} for renderer resources, so a freed id never reaches a
// slot that has been reused for something else. 0 is never issued.
template <class T>
class HandlePool {
 public:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

  uint32_t Add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.live = true;
    return (s.generation << kIndexBits) | (index + 1);
  }

  T* Get(uint32_t id) {
    const uint32_t index = (id & kIndexMask);
    if (index == 0 || index > slots_.size()) return nullptr;
    Slot& s = slots_[index - 1];
    return s.live && s.generation == (id >> kIndexBits) ? &s.value : nullptr;
  }

  // Returns false for an id that is stale or was never issued.
  bool Remove(uint32_t id, T* removed = nullptr) {
    T* value = Get(id);
    if (!value) return false;
    const uint32_t index = (id & kIndexMask) - 1;
    Slot& s = slots_[index];
    if (removed) *removed = std::move(s.value);
    s.value = T{};
    s.live = false;
    s.generation = (s.generation + 1) & ((1u << (32 - kIndexBits)) - 1);
    free_.push_back(index);
    return true;
  }

  size_t Size() const { return slots_.size() - free_.size(); }

  template <class F>
  void ForEach(F&& f) {
    for (Slot& s : slots_) {
      if (s.live) f(s.value);
    }
  }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 0;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace plat
