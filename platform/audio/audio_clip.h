#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/sample_stream.h"

namespace plat {

// A named sound: 16-bit interleaved PCM. Its length is known from the start, while the samples
// may be made on first use, so a silent backend never pays for synthesis. A long clip may be
// streamed instead: players then ask it for a stream that makes the samples as they play.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  using Generator = std::function<std::vector<int16_t>()>;
  using StreamOpener = std::function<std::unique_ptr<SampleStream>()>;

  // A clip whose samples are already here; a trailing partial frame is dropped.
  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kSampleRate,
            int channels = kChannels);
  // A clip of `frames` frames whose samples `generator` makes on first request.
  AudioClip(std::string name, size_t frames, Generator generator, int sampleRate = kSampleRate,
            int channels = kChannels);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  size_t FrameCount() const { return frames_; }
  double Length() const { return static_cast<double>(frames_) / sampleRate_; }

  // True once the samples exist; never makes them.
  bool HasSamples() const { return ready_.load(std::memory_order_acquire); }
  // Makes the samples on first call (safe from any thread); always FrameCount() * Channels() long.
  const std::vector<int16_t>& Samples() const;

  // Makes the clip a streamed one: `prepare` readies what its streams share (run once, on
  // whichever thread first needs it), then `open` makes each stream. Samples() still gives the
  // whole clip, for tools and tests.
  void StreamWith(std::function<void()> prepare, StreamOpener open);
  bool Streams() const { return static_cast<bool>(open_); }
  // Readies the clip to play: its samples, or what its streams need. Safe from any thread.
  void Prepare() const;
  // True once the clip can start without making anything first; never makes it.
  bool Prepared() const {
    return Streams() ? streamReady_.load(std::memory_order_acquire) : HasSamples();
  }
  // A new stream from the clip's first frame (prepared first when it is not yet); nullptr for a
  // clip that is not streamed.
  std::unique_ptr<SampleStream> OpenStream() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  size_t frames_;
  Generator generator_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> ready_{false};
  mutable std::vector<int16_t> samples_;
  std::function<void()> prepare_;
  StreamOpener open_;
  mutable std::once_flag streamOnce_;
  mutable std::atomic<bool> streamReady_{false};
};

}  // namespace plat
