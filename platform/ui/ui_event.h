#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace plat {

// A multicast list of handlers, as a button's onClick. Handlers may add or remove handlers
// (their own included) while the list is being raised; ones added then run from the next raise.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Handler handler) {
    const int id = ++nextId_;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  bool RemoveListener(int id) {
    for (auto& e : entries_) {
      if (e.id == id && e.handler) {
        e.handler.reset();
        Compact();
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.handler.reset();
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e.handler ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++raising_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
      // A copy of the pointer keeps the handler alive if it removes itself.
      std::shared_ptr<Handler> h = entries_[i].handler;
      if (h) (*h)(args...);
    }
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> handler;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> entries_;
  int nextId_ = 0;
  int raising_ = 0;
};

}  // namespace plat
