#include "platform/core/background_work.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace plat {

struct BackgroundWork::Job {
  std::function<bool()> step;
  std::atomic<bool> done{false};
  std::atomic<bool> stopping{false};

  // False once there is nothing left to run.
  bool RunPiece() {
    if (done.load(std::memory_order_acquire)) return false;
    if (step()) return true;
    done.store(true, std::memory_order_release);
    return false;
  }
};

namespace {

// The sliced work still pending, in the order it started. Only the one game thread runs it.
struct Slices {
  std::vector<std::shared_ptr<BackgroundWork::Job>> pending;
  size_t next = 0;

  void Forget(const BackgroundWork::Job* job) {
    auto it = std::find_if(pending.begin(), pending.end(),
                           [job](const auto& p) { return p.get() == job; });
    if (it == pending.end()) return;
    const size_t at = static_cast<size_t>(it - pending.begin());
    pending.erase(it);
    if (next > at) --next;
  }
};

Slices& TheSlices() {
  static Slices slices;
  return slices;
}

}  // namespace

BackgroundWork::BackgroundWork(std::function<void()> work, Mode mode)
    : BackgroundWork(InSteps(
          [work = std::move(work)] {
            work();
            return false;
          },
          mode)) {}

BackgroundWork BackgroundWork::InSteps(std::function<bool()> step, Mode mode) {
  BackgroundWork w;
  w.job_ = std::make_shared<Job>();
  w.job_->step = std::move(step);
  if (mode == Mode::Slices) {
    TheSlices().pending.push_back(w.job_);
    return w;
  }
  w.thread_ = std::thread([job = w.job_] {
    while (!job->stopping.load(std::memory_order_acquire) && job->RunPiece()) {
    }
  });
  return w;
}

BackgroundWork::~BackgroundWork() { End(); }

BackgroundWork::BackgroundWork(BackgroundWork&& other) noexcept
    : job_(std::move(other.job_)), thread_(std::move(other.thread_)) {}

BackgroundWork& BackgroundWork::operator=(BackgroundWork&& other) noexcept {
  if (this != &other) {
    End();
    job_ = std::move(other.job_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void BackgroundWork::End() {
  if (!job_) return;
  job_->stopping.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
  TheSlices().Forget(job_.get());
  job_.reset();
}

bool BackgroundWork::Done() const { return job_ && job_->done.load(std::memory_order_acquire); }

void BackgroundWork::Wait() {
  if (!job_) return;
  if (thread_.joinable()) {
    thread_.join();
  } else {
    while (job_->RunPiece()) {
    }
  }
  TheSlices().Forget(job_.get());
  job_.reset();
}

int BackgroundWork::RunSlices(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
  Slices& slices = TheSlices();
  int ran = 0;
  while (!slices.pending.empty() && (ran == 0 || Clock::now() < until)) {
    if (slices.next >= slices.pending.size()) slices.next = 0;
    const std::shared_ptr<Job> job = slices.pending[slices.next];  // kept while its piece runs
    ++ran;
    if (job->RunPiece()) {
      ++slices.next;
    } else {
      slices.Forget(job.get());  // by identity: the piece may have started or ended other work
    }
  }
  return ran;
}

bool BackgroundWork::SlicesPending() { return !TheSlices().pending.empty(); }

}  // namespace plat
