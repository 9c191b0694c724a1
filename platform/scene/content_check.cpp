#include "platform/scene/content_check.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/scene/templates.h"

namespace plat {

namespace {
// Parsed templates waiting to be built; a few keep the main thread busy and memory low.
constexpr size_t kMaxReady = 4;
}  // namespace

struct ContentCheck::Parsed {
  std::unique_ptr<Template> parsed;  // null when the file could not be read
  std::string error;
};

struct ContentCheck::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Parsed> ready;
  bool readerDone = false;
  bool stop = false;
  bool threaded = false;  // set before the reader starts

  // Reads every template under assetsDir; touches nothing but this state and the files, so
  // the game may end while it runs.
  void Read(const std::filesystem::path& assetsDir) {
    for (const std::string& path : Resources::ListTemplatesIn(assetsDir)) {
      Parsed item;
      try {
        item.parsed = Resources::ReadTemplateFile(path, Resources::TemplateFileIn(assetsDir, path));
      } catch (const std::exception& e) {
        item.error = e.what();
      }
      std::unique_lock lock(mutex);
      // Without a thread of its own the reader runs to the end and the queue grows instead.
      if (threaded) changed.wait(lock, [this] { return stop || ready.size() < kMaxReady; });
      if (stop) break;
      ready.push_back(std::move(item));
      changed.notify_all();
    }
    std::lock_guard lock(mutex);
    readerDone = true;
    changed.notify_all();
  }
};

ContentCheck::ContentCheck() : shared_(std::make_shared<Shared>()) {}

ContentCheck::~ContentCheck() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->changed.notify_all();
}

void ContentCheck::Start(Resources& resources) {
  if (resources_) return;
  resources_ = &resources;
  shared_->threaded = true;
  try {
    // Detached: a game that ends early does not wait for the file being read.
    std::thread([shared = shared_, dir = resources.assetsDir()] { shared->Read(dir); }).detach();
  } catch (const std::system_error&) {
    // No threads here (a browser built without them): the main thread reads everything now.
    shared_->threaded = false;
    shared_->Read(resources.assetsDir());
  }
}

bool ContentCheck::Take(Parsed& out, bool wait) {
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  if (wait) s.changed.wait(lock, [&s] { return !s.ready.empty() || s.readerDone; });
  if (s.ready.empty()) {
    if (s.readerDone) done_ = true;
    return false;
  }
  out = std::move(s.ready.front());
  s.ready.pop_front();
  s.changed.notify_all();
  return true;
}

void ContentCheck::Check(Parsed& item) {
  ++checked_;
  if (!item.parsed) throw AssetError(item.error);
  resources_->CheckTemplate(*item.parsed);
}

void ContentCheck::Step(std::chrono::microseconds budget) {
  if (!resources_ || done_) return;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + budget;
  Parsed item;
  while (Clock::now() < until && Take(item, false)) Check(item);
}

void ContentCheck::Finish() {
  if (!resources_ || done_) return;
  Parsed item;
  while (Take(item, true)) Check(item);
}

}  // namespace plat
