/*
 * Hands out slot numbers for live pointers and reuses released ones, last released first, so a
 * handle can be checked by index and generation.
 */
#include "platform/scene/ref.h"

namespace plat {

std::vector<SlotTable::Slot>& SlotTable::Slots() {
  // Slot 0 stays empty so a zero handle is always none.
  static std::vector<Slot> slots(1);
  return slots;
}

std::vector<uint32_t>& SlotTable::FreeList() {
  static std::vector<uint32_t> freeList;
  return freeList;
}

uint32_t SlotTable::Acquire(void* ptr) {
  auto& slots = Slots();
  auto& freeList = FreeList();
  if (!freeList.empty()) {
    uint32_t index = freeList.back();
    freeList.pop_back();
    slots[index].ptr = ptr;
    return index;
  }
  slots.push_back(Slot{ptr, 1});
  return static_cast<uint32_t>(slots.size() - 1);
}

void SlotTable::Release(uint32_t index) {
  Slot& s = Slots()[index];
  s.ptr = nullptr;
  // Handles from the old owner keep the old number, so they fail Lookup after reuse.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  FreeList().push_back(index);
}

}  // namespace plat
