#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// Every scene object and component owns a slot; a slot's generation changes when its owner
// dies, so a handle to a destroyed thing reads as none instead of dangling.
class SlotTable {
 public:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
  };

  static uint32_t Acquire(void* ptr);
  static void Release(uint32_t index);
  static uint32_t Generation(uint32_t index) { return Slots()[index].generation; }
  static void* Lookup(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= Slots().size()) return nullptr;
    const Slot& s = Slots()[index];
    return s.generation == generation ? s.ptr : nullptr;
  }

 private:
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a handle can point to.
class Tracked {
 public:
  Tracked() : slot_(SlotTable::Acquire(this)), generation_(SlotTable::Generation(slot_)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { SlotTable::Release(slot_); }

  uint32_t SlotIndex() const { return slot_; }
  uint32_t SlotGeneration() const { return generation_; }

 private:
  uint32_t slot_;
  uint32_t generation_;
};

// A checked handle: reads as none once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) {
      index_ = target->SlotIndex();
      generation_ = target->SlotGeneration();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return static_cast<T*>(static_cast<Tracked*>(SlotTable::Lookup(index_, generation_))); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() { index_ = 0; generation_ = 0; }

  // Two handles are equal when they were made from the same target (alive or not).
  bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool operator==(std::nullptr_t) const { return !Alive(); }

  uint64_t Key() const { return (uint64_t(index_) << 32) | generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace plat
