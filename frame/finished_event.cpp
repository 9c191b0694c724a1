/*
 * Keeps subscriptions under increasing ids in a shared list, and raises them from a snapshot so
 * that handlers may change the list meanwhile.
 */
#include "frame/finished_event.h"

#include <algorithm>

namespace Frame {

FinishedEvent::FinishedEvent() : list_(std::make_shared<List>()) {}

FinishedToken FinishedEvent::Add(FinishedHandler handler) {
  // An empty handler gets the zero token, which Remove matches to nothing since ids start at 1.
  if (!handler) return {};
  const uint64_t id = list_->nextId++;
  list_->entries.push_back({id, std::make_shared<FinishedHandler>(std::move(handler))});
  return FinishedToken{id};
}

void FinishedEvent::Remove(FinishedToken token) {
  std::erase_if(list_->entries, [&](const Entry& e) { return e.id == token.id; });
}

void FinishedEvent::Clear() { list_->entries.clear(); }

bool FinishedEvent::Empty() const { return list_->entries.empty(); }

size_t FinishedEvent::Count() const { return list_->entries.size(); }

void FinishedEvent::Raise(bool manual) const {
  // Handlers may add or remove subscriptions, or drop the last owner of this list.
  std::shared_ptr<List> keep = list_;
  // The copied entries share ownership of their handlers, so one that removes itself stays alive
  // until it returns.
  std::vector<Entry> snapshot = keep->entries;
  for (const Entry& e : snapshot) {
    auto& live = keep->entries;
    const bool stillThere =
        std::any_of(live.begin(), live.end(), [&](const Entry& x) { return x.id == e.id; });
    if (stillThere) (*e.handler)(manual);
  }
}

}  // namespace Frame
