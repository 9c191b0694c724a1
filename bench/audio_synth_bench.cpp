#include <benchmark/benchmark.h>

#include <vector>

#include "frame/sound_catalogue.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/sound_library.h"

namespace {

// What a first play costs when nothing was prepared: one synthesis of the named clip.
void BM_SynthesiseClip(benchmark::State& state, const char* name) {
  const Frame::SoundRecipe* recipe = Frame::SoundCatalogue::Find(name);
  for (auto _ : state) benchmark::DoNotOptimize(Frame::SoundCatalogue::Render(*recipe).data());
  state.SetLabel(name);
}
BENCHMARK_CAPTURE(BM_SynthesiseClip, select_click, "Select_Click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, pour, "Pour")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, main_music, "Music 01main")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, game_music, "Music 02game")->Unit(benchmark::kMillisecond);

// What a streamed music loop costs before it can start: its notes and its peak.
void BM_ScoreMusic(benchmark::State& state, const char* name) {
  const Frame::SoundRecipe* recipe = Frame::SoundCatalogue::Find(name);
  for (auto _ : state) benchmark::DoNotOptimize(Frame::SoundCatalogue::Score(*recipe).get());
  state.SetLabel(name);
}
BENCHMARK_CAPTURE(BM_ScoreMusic, main_music, "Music 01main")->Unit(benchmark::kMillisecond);

// What the sound thread spends on one device buffer (1024 frames) of streamed music.
void BM_StreamMusicBuffer(benchmark::State& state) {
  const auto score = Frame::SoundCatalogue::Score(*Frame::SoundCatalogue::Find("Music 02game"));
  auto stream = score->Open();
  std::vector<int16_t> buffer(1024 * 2);
  for (auto _ : state) {
    stream->Read(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_StreamMusicBuffer)->Unit(benchmark::kMicrosecond);

// Start-up cost of the catalogue itself: it must not synthesise anything.
void BM_BuildLibrary(benchmark::State& state) {
  for (auto _ : state) {
    auto library = Frame::SoundCatalogue::MakeLibrary();
    benchmark::DoNotOptimize(library->Get("bling"));
  }
}
BENCHMARK(BM_BuildLibrary)->Unit(benchmark::kMicrosecond);

// A headless frame with a few sounds playing.
void BM_NullAudioFrame(benchmark::State& state) {
  auto library = Frame::SoundCatalogue::MakeLibrary();
  plat::NullAudio audio;
  const plat::AudioClip& click = *library->Get("Select_Click");
  audio.Play(*library->Get("Music 01main"), 1.0f, true);
  for (auto _ : state) {
    audio.Play(click, 1.0f, false);
    audio.Advance(1.0 / 60.0);
  }
}
BENCHMARK(BM_NullAudioFrame);

}  // namespace
