#include "platform/scene/content_check.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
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
  bool threaded = false;           // set before the reader starts
  std::vector<std::string> paths;  // the reader's own
  size_t next = 0;
  bool listed = false;

  // Reads the next template under assetsDir; false once there are no more (or the check was
  // stopped). Touches nothing but this state and the files, so the game may end meanwhile.
  bool ReadOne(const std::filesystem::path& assetsDir) {
    if (!listed) {
      paths = Resources::ListTemplatesIn(assetsDir);
      listed = true;
    }
    if (next < paths.size()) {
      const std::string& path = paths[next++];
      Parsed item;
      try {
        item.parsed = Resources::ReadTemplateFile(path, Resources::TemplateFileIn(assetsDir, path));
      } catch (const std::exception& e) {
        item.error = e.what();
      }
      std::unique_lock lock(mutex);
      // Read between frames instead, the reader never waits: the queue grows.
      if (threaded) changed.wait(lock, [this] { return stop || ready.size() < kMaxReady; });
      if (!stop) {
        ready.push_back(std::move(item));
        changed.notify_all();
        if (next < paths.size()) return true;
      }
    }
    std::lock_guard lock(mutex);
    readerDone = true;
    changed.notify_all();
    return false;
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

void ContentCheck::Start(Resources& resources, BackgroundWork::Mode mode) {
  if (resources_) return;
  resources_ = &resources;
  shared_->threaded = mode == BackgroundWork::Mode::Thread;
  // One file a piece; a game that ends early waits for the file being read at most.
  reader_ = BackgroundWork::InSteps(
      [shared = shared_, dir = resources.assetsDir()] { return shared->ReadOne(dir); }, mode);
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
  if (!shared_->threaded) reader_.Wait();  // what was to be read between frames, now
  Parsed item;
  while (Take(item, true)) Check(item);
}

}  // namespace plat
