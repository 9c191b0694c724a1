// Renders the game's clips through its own synthesis code, optionally writes them as WAV
// files, and prints what they measure: peak, DC, low-frequency energy, what a small speaker
// keeps (a 300 Hz high-pass), loudness, the level where a held sound is stopped, and what the
// music stream costs per device buffer.
//
//   olfactra_sound_clips [--wav DIR] [--only NAME]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/sound_catalogue.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_meter.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/stop_fade.h"
#include "platform/audio/wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = plat::AudioClip::kSampleRate;
constexpr size_t kDeviceBlock = 1024;

const char* GroupName(Frame::SoundGroup group) {
  using G = Frame::SoundGroup;
  switch (group) {
    case G::Tap:
      return "tap";
    case G::Reward:
      return "reward";
    case G::Transition:
      return "transition";
    case G::Impact:
      return "impact";
    case G::Drip:
      return "drip";
    case G::Held:
      return "held";
    case G::Spray:
      return "spray";
    case G::Voice:
      return "voice";
    case G::Bed:
      return "bed";
    case G::Music:
      return "music";
  }
  return "?";
}

std::string Target(Frame::SoundGroup group) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", Frame::SoundCatalogue::Loudness(group));
  return text;
}

double RmsDb(const std::vector<int16_t>& s, size_t firstFrame, size_t frames) {
  double sum = 0.0;
  size_t count = 0;
  for (size_t f = firstFrame; f < firstFrame + frames && 2 * f + 1 < s.size(); ++f) {
    for (int ch = 0; ch < 2; ++ch) {
      const double v = s[2 * f + ch] / 32768.0;
      sum += v * v;
      ++count;
    }
  }
  return plat::PowerDb(count ? sum / count : 0.0);
}

// The largest jump between neighbouring samples, dBFS: a cut shows as a big one at the end.
double LastStepDb(const std::vector<int16_t>& s) {
  if (s.size() < 2) return plat::LoudnessMeter::kSilence;
  return plat::AmplitudeDb(std::max(std::abs(s[s.size() - 2]), std::abs(s[s.size() - 1])) /
                           32768.0);
}

// What is heard when a playing clip is stopped `at` seconds in: the clip up to there, then
// what it goes on giving through the fade a stopped voice gets, then nothing.
std::vector<int16_t> Stopped(const plat::AudioClip& clip, bool loop, double at) {
  const std::vector<int16_t>& samples = clip.Samples();
  const size_t frames = clip.FrameCount();
  const size_t stop = static_cast<size_t>(at * kRate);
  plat::StopFade fade(kRate, 2);
  std::vector<int16_t> heard((stop + fade.Frames()) * 2, 0);
  for (size_t f = 0; f < stop + fade.Frames(); ++f) {
    if (f >= frames && !loop) break;
    heard[2 * f] = samples[2 * (f % frames)];
    heard[2 * f + 1] = samples[2 * (f % frames) + 1];
  }
  fade.Apply(heard.data() + 2 * stop, fade.Frames());
  return heard;
}

void PrintStop(const char* what, const std::vector<int16_t>& heard, double at) {
  const size_t stopFrame = static_cast<size_t>(at * kRate);
  const size_t tenMs = kRate / 100;
  const double before = RmsDb(heard, stopFrame - tenMs, tenMs);
  const size_t end = heard.size() / 2;
  std::printf(
      "%-34s stop at %5.2f s: level before %6.1f dBFS, last 10 ms %6.1f dBFS, "
      "%5.1f ms after the stop, last sample %6.1f dBFS\n",
      what, at, before, RmsDb(heard, end - tenMs, tenMs),
      1000.0 * (static_cast<double>(end) - stopFrame) / kRate, LastStepDb(heard));
}

void Stops(const plat::SoundLibrary& library, const fs::path& wavDir) {
  std::printf("\nHeld sounds stopped part-way:\n");
  const plat::AudioClip& pour = *library.Get("Pour");
  const std::vector<int16_t> pourHeard = Stopped(pour, false, 2.0);
  PrintStop("Pour", pourHeard, 2.0);
  // The grind stops whenever the finger lifts: the loudest moment to stop it is the worst.
  const plat::AudioClip& grind = *library.Get("Grind");
  double worstAt = 0.05, worst = -1e9;
  for (double at = 0.05; at < grind.Length(); at += 0.05) {
    const double level =
        RmsDb(grind.Samples(), static_cast<size_t>(at * kRate) - kRate / 100, kRate / 100);
    if (level > worst) {
      worst = level;
      worstAt = at;
    }
  }
  const std::vector<int16_t> grindHeard = Stopped(grind, true, worstAt);
  PrintStop("Grind (loudest stop point)", grindHeard, worstAt);
  if (wavDir.empty()) return;
  plat::WriteWav(wavDir / "Pour stopped.wav", plat::AudioClip("Pour stopped", pourHeard));
  plat::WriteWav(wavDir / "Grind stopped.wav", plat::AudioClip("Grind stopped", grindHeard));
}

// Each buffer's time is the least of three plays, so another process taking the core for a
// moment does not count as the stream's work.
void MusicBlocks() {
  std::printf(
      "\nMusic stream, one %zu-frame device buffer each (budget %.1f ms), least of 3 plays:\n",
      kDeviceBlock, 1000.0 * kDeviceBlock / kRate);
  for (const char* name : {"Music 01main", "Music 02game"}) {
    const auto score = Frame::SoundCatalogue::Score(*Frame::SoundCatalogue::Find(name));
    if (!score) continue;
    // Two passes, so the second meets the loop point the way a long play does.
    const size_t blocks = 2 * score->Frames() / kDeviceBlock;
    std::vector<double> ms(blocks, 1e9);
    size_t mostWork = 0;
    for (int play = 0; play < 3; ++play) {
      plat::synth::MusicStream stream(*score);
      std::vector<int16_t> buffer(kDeviceBlock * 2);
      for (size_t b = 0; b < blocks; ++b) {
        const auto start = std::chrono::steady_clock::now();
        stream.Read(buffer.data(), kDeviceBlock);
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ms[b] = std::min(ms[b], took);
        mostWork = std::max(mostWork, stream.LastBlockWork());
      }
    }
    const size_t worstBlock =
        static_cast<size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    const double worstAt =
        static_cast<double>((worstBlock * kDeviceBlock) % score->Frames()) / kRate;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "%-14s max %6.2f ms (pass %zu, at %5.1f s of %5.1f s), p99 %5.2f ms, median %5.3f ms; "
        "most note frames for one buffer %zu (share %zu)\n",
        name, sorted.back(), worstBlock * kDeviceBlock / score->Frames() + 1, worstAt,
        static_cast<double>(score->Frames()) / kRate, sorted[sorted.size() * 99 / 100],
        sorted[sorted.size() / 2], mostWork, score->WorkShare(kDeviceBlock));
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path wavDir;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--wav" && i + 1 < argc) {
      wavDir = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--wav DIR] [--only NAME]\n", argv[0]);
      return 2;
    }
  }
  if (!wavDir.empty()) fs::create_directories(wavDir);
  const auto owned = Frame::SoundCatalogue::MakeLibrary();
  const plat::SoundLibrary& library = *owned;
  std::printf("%-24s %-10s %6s %7s %8s %6s %6s %7s %7s %7s %7s %7s\n", "clip", "group", "secs",
              "peak", "dc", "<30Hz", "<200Hz", "hp300", "target", "moment", "short", "integr");
  for (const auto& clip : library.Clips()) {
    if (!only.empty() && clip->Name() != only) continue;
    const Frame::SoundRecipe* recipe = Frame::SoundCatalogue::Find(clip->Name());
    if (!recipe) continue;
    const plat::ClipLevels l = plat::MeasureClip(clip->Samples(), clip->SampleRate(), recipe->loop);
    const bool music = recipe->group == Frame::SoundGroup::Music;
    std::printf("%-24s %-10s %6.2f %7.1f %8.5f %5.1f%% %5.1f%% %7.1f %7s %7.1f %7.1f %7.1f\n",
                clip->Name().c_str(), GroupName(recipe->group), clip->Length(), l.peakDb, l.dc,
                100.0 * l.below30, 100.0 * l.below200, l.highPass300Db,
                music ? "peak" : Target(recipe->group).c_str(), l.momentary, l.shortTerm,
                l.integrated);
    if (!wavDir.empty() && !plat::WriteWav(wavDir / (clip->Name() + ".wav"), *clip)) {
      std::fprintf(stderr, "cannot write %s\n", (wavDir / (clip->Name() + ".wav")).c_str());
      return 1;
    }
  }
  if (only.empty()) {
    Stops(library, wavDir);
    MusicBlocks();
  }
  return 0;
}
