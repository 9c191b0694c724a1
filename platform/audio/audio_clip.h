#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// A named sound: 16-bit interleaved PCM. Its length is known from the start, while the samples
// may be made on first use, so a silent backend never pays for synthesis.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  using Generator = std::function<std::vector<int16_t>()>;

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

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  size_t frames_;
  Generator generator_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> ready_{false};
  mutable std::vector<int16_t> samples_;
};

}  // namespace plat
