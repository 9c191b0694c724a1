#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

// Loudness after the broadcast meters' K-weighting (a high shelf near 1.7 kHz and a high-pass
// near 38 Hz): the mean square of each channel summed, as LUFS. A one-shot is metered as if
// played once in silence; a loop as if it played on round and round.
class LoudnessMeter {
 public:
  static constexpr double kMomentarySeconds = 0.4;
  static constexpr double kShortTermSeconds = 3.0;
  // Nothing at all reads as this.
  static constexpr double kSilence = -120.0;

  // Interleaved stereo in full-scale units (1 = the largest 16-bit sample).
  LoudnessMeter(std::span<const float> left, std::span<const float> right, int sampleRate,
                bool loop);
  // Interleaved 16-bit stereo.
  static LoudnessMeter FromPcm(std::span<const int16_t> samples, int sampleRate, bool loop);

  // The loudest window of that length, stepping a tenth of a second.
  double MaxWindow(double seconds) const;
  double MaxMomentary() const { return MaxWindow(kMomentarySeconds); }
  double MaxShortTerm() const { return MaxWindow(kShortTermSeconds); }
  // The whole clip's gated loudness (0.4 s blocks, absolute gate -70, relative gate -10).
  double Integrated() const;

 private:
  // Sum of K-weighted squares of both channels over [first, first + count), wrapping for loops
  // and reading silence outside a one-shot.
  double Energy(int64_t first, int64_t count) const;

  std::vector<double> cumulative_;  // running sum of K-weighted squares, one more than frames
  int sampleRate_;
  bool loop_;
};

// What the sound tool and the clip tests read from a clip's samples.
struct ClipLevels {
  double peakDb = 0.0;         // largest sample, dBFS
  double dc = 0.0;             // largest channel mean, full scale = 1
  double below30 = 0.0;        // fraction of the energy below 30 Hz
  double below200 = 0.0;       // fraction of the energy below 200 Hz
  double highPass300Db = 0.0;  // change of level through a second-order 300 Hz high-pass
  double momentary = 0.0;      // loudest 0.4 s, LUFS
  double shortTerm = 0.0;      // loudest 3 s, LUFS
  double integrated = 0.0;     // LUFS
};

// Interleaved 16-bit stereo.
ClipLevels MeasureClip(std::span<const int16_t> samples, int sampleRate, bool loop);

// The fraction of a signal's energy below each of `hz`, from its spectrum (zero-padded FFT).
std::vector<double> EnergyBelow(std::span<const float> left, std::span<const float> right,
                                int sampleRate, std::span<const double> hz);

// dB of `x` relative to full scale for a power ratio or an amplitude, floored at kSilence.
double PowerDb(double power);
double AmplitudeDb(double amplitude);

}  // namespace plat
