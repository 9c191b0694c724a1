/*
 * Makes a clip's samples or its stream set-up once, however many threads ask. Each path pairs a
 * once flag, which makes late callers wait for the first, with an atomic flag that answers whether
 * the work is done without starting it.
 */
#include "platform/audio/audio_clip.h"

#include <utility>

namespace plat {

// frames_ is declared before samples_, so the argument's size is read before the move empties it.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      channels_(channels > 0 ? channels : kChannels),
      frames_(samples.size() / channels_),
      samples_(std::move(samples)) {
  // Keeps whole frames only: 5 stereo samples give 2 frames, so 4 samples stay.
  samples_.resize(frames_ * channels_);
  // Spends the flag, so Samples() never enters its lambda for a clip filled here.
  std::call_once(once_, [] {});
  ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, size_t frames, Generator generator, int sampleRate,
                     int channels)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      channels_(channels > 0 ? channels : kChannels),
      frames_(frames),
      generator_(std::move(generator)) {}

const std::vector<int16_t>& AudioClip::Samples() const {
  std::call_once(once_, [this] {
    if (generator_) samples_ = generator_();
    // The declared length is a promise to every backend: pad or trim to it.
    samples_.resize(frames_ * channels_, 0);
    ready_.store(true, std::memory_order_release);
  });
  return samples_;
}

void AudioClip::StreamWith(std::function<void()> prepare, StreamOpener open) {
  prepare_ = std::move(prepare);
  open_ = std::move(open);
}

void AudioClip::Prepare() const {
  if (!Streams()) {
    Samples();
    return;
  }
  std::call_once(streamOnce_, [this] {
    if (prepare_) prepare_();
    streamReady_.store(true, std::memory_order_release);
  });
}

std::unique_ptr<SampleStream> AudioClip::OpenStream() const {
  if (!Streams()) return nullptr;
  Prepare();
  return open_();
}

}  // namespace plat
