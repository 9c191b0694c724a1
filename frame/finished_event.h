#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Frame {

// Told when a timed task ends: manual is true when it was stopped, false when it ran out.
using FinishedHandler = std::function<void(bool manual)>;

// Identifies one subscription of a FinishedEvent, for removing it again.
struct FinishedToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const FinishedToken&) const = default;
};

// A multicast list of FinishedHandler. Copies share one list, so a raiser can keep the
// list alive after its owner is gone.
class FinishedEvent {
 public:
  FinishedEvent();

  FinishedToken Add(FinishedHandler handler);
  void Remove(FinishedToken token);
  FinishedToken operator+=(FinishedHandler handler) { return Add(std::move(handler)); }
  void operator-=(FinishedToken token) { Remove(token); }

  void Clear();
  bool Empty() const;
  size_t Count() const;
  // Calls every handler subscribed when the call began, in subscription order; a handler
  // removed by an earlier one in the same call is skipped.
  void Raise(bool manual) const;

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<FinishedHandler> handler;
  };
  struct List {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
  };
  std::shared_ptr<List> list_;
};

}  // namespace Frame
