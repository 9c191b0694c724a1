#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/music_stream.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/stereo_buffer.h"

namespace Frame {

// Clips heard side by side that should sound equally loud: each group has one loudness.
enum class SoundGroup { Tap, Reward, Transition, Impact, Drip, Held, Spray, Voice, Bed, Music };

// How one of the game's clips is made: its length is fixed here, so it is known before any
// synthesis.
struct SoundRecipe {
  std::string_view name;
  double seconds;
  bool loop;  // made to repeat seamlessly: the last frame runs into the first
  SoundGroup group;
  void (*render)(plat::synth::StereoBuffer& out, plat::synth::Rng& rng, int variant);
  int variant;
};

// Every sound the game names, and how each is turned into 16-bit stereo samples.
class SoundCatalogue {
 public:
  static std::span<const SoundRecipe> Recipes();
  static const SoundRecipe* Find(std::string_view name);
  static size_t FrameCount(const SoundRecipe& recipe);
  // The loudness of a group's clips: LUFS of their loudest 0.4 s (the music is set by peak).
  static double Loudness(SoundGroup group);
  // Deterministic: the same recipe always gives the same samples.
  static std::vector<int16_t> Render(const SoundRecipe& recipe);
  // True for the music loops, which are played from their notes instead of their samples.
  static bool Streams(const SoundRecipe& recipe);
  // The notes of a streamed recipe; its streams give what Render gives, to a sample or so.
  static std::unique_ptr<plat::synth::MusicScore> Score(const SoundRecipe& recipe);

  // A library of every clip, each made on first use (or ahead, when the library is asked to).
  static std::unique_ptr<plat::SoundLibrary> MakeLibrary();
};

}  // namespace Frame
