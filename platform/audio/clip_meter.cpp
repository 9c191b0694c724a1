/*
 * Measures a clip's loudness, peak, offset and spread of energy over frequency. Building a meter
 * sends both channels through the weighting filters and keeps only a running sum of squares, so
 * Energy can answer for any window with a few subtractions. MaxWindow and Integrated divide those
 * energies into mean squares, which Loudness turns into LUFS. MeasureClip starts from 16-bit
 * samples and joins the meter's readings with its own sums, a 300 Hz high-pass and the spectrum
 * from EnergyBelow, all three taken from the unweighted samples.
 */
#include "platform/audio/clip_meter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/audio/synth_blocks.h"

namespace plat {
namespace {

using Section = synth::PreciseBiquad;

// The K-weighting's two stages, from their analogue prototypes at any sample rate.
Section Shelf(int rate) {
  constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  // Ordered b0, b1, b2, a1, a2, all divided by a0. The gain works out as 1 at 0 Hz and vh, about
  // 1.58, at half the sample rate, so only the treble is raised.
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Section LowCut(int rate) {
  constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  // The numerator sums to zero, which removes a constant offset. It is not divided by a0, so the
  // gain at half the sample rate is a0 rather than 1: about 1.005 at 48 kHz.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// A mean square of 1 reads -0.691 and 0.1 reads -10.691; zero never reaches the logarithm.
double Loudness(double meanSquare) {
  return meanSquare > 0.0
             ? std::max(-0.691 + 10.0 * std::log10(meanSquare), LoudnessMeter::kSilence)
             : LoudnessMeter::kSilence;
}

// In-place, unscaled radix-2 transform. The size must be a power of two, or the halving and
// doubling below do not cover the array.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // j runs through the indices in bit-reversed order (4, 2, 6, 1, 5, 3, 7 for n = 8). Swapping
  // only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

}  // namespace

LoudnessMeter::LoudnessMeter(std::span<const float> left, std::span<const float> right,
                             int sampleRate, bool loop)
    : sampleRate_(sampleRate), loop_(loop) {
  const size_t n = std::min(left.size(), right.size());
  Section shelf[2] = {Shelf(sampleRate), Shelf(sampleRate)};
  Section cut[2] = {LowCut(sampleRate), LowCut(sampleRate)};
  // Each call advances that channel's filters, so samples must go through in time order and the
  // channels cannot share a filter.
  auto weigh = [&](int ch, float x) { return cut[ch].Process(shelf[ch].Process(x)); };
  // A loop's filters start in the state its own end leaves them in.
  if (loop) {
    for (size_t i = 0; i < n; ++i) {
      weigh(0, left[i]);
      weigh(1, right[i]);
    }
  }
  // Entry i is the energy of the frames before i, so a stretch's energy is the difference of two
  // entries, and entry 0 must be zero.
  cumulative_.assign(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double l = weigh(0, left[i]);
    const double r = weigh(1, right[i]);
    cumulative_[i + 1] = cumulative_[i] + l * l + r * r;
  }
}

LoudnessMeter LoudnessMeter::FromPcm(std::span<const int16_t> samples, int sampleRate, bool loop) {
  // An odd last sample has no partner and is dropped.
  const size_t n = samples.size() / 2;
  std::vector<float> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    left[i] = samples[2 * i] / 32768.0f;
    right[i] = samples[2 * i + 1] / 32768.0f;
  }
  return LoudnessMeter(left, right, sampleRate, loop);
}

double LoudnessMeter::Energy(int64_t first, int64_t count) const {
  const auto n = static_cast<int64_t>(cumulative_.size()) - 1;
  if (n <= 0 || count <= 0) return 0.0;
  auto prefix = [&](int64_t end) {  // energy of [0, end), end within [0, n]
    return cumulative_[static_cast<size_t>(std::clamp<int64_t>(end, 0, n))];
  };
  if (!loop_) return prefix(first + count) - prefix(first);
  const double total = cumulative_.back();
  // Whole turns first, then the part up to the loop's end, then the part after the wrap. With n =
  // 10, first = -3 and count = 25: start is 7, two turns give 20 frames, the tail gives 3 and the
  // beginning 2.
  int64_t start = first % n;
  if (start < 0) start += n;
  double sum = total * static_cast<double>(count / n);
  int64_t rest = count % n;
  const int64_t tail = std::min(rest, n - start);
  sum += prefix(start + tail) - prefix(start);
  rest -= tail;
  sum += prefix(rest);
  return sum;
}

double LoudnessMeter::MaxWindow(double seconds) const {
  const auto n = static_cast<int64_t>(cumulative_.size()) - 1;
  const auto window = std::max<int64_t>(1, std::llround(seconds * sampleRate_));
  const auto step = std::max<int64_t>(1, sampleRate_ / 10);
  double best = 0.0;
  // A one-shot is met by windows sliding in from the silence before it and out after it.
  const int64_t from = loop_ ? 0 : step - window;
  for (int64_t first = from; first < n; first += step) best = std::max(best, Energy(first, window));
  // The stepped windows land on frame 0 only if the window is a multiple of the step, so the one
  // starting with the clip is tried as well.
  if (!loop_) best = std::max(best, Energy(0, window));
  // The divisor is the full window even for a shorter one-shot: a steady 0.1 s sound in a 0.4 s
  // window reads about 6 dB under its own level.
  return Loudness(best / static_cast<double>(window));
}

double LoudnessMeter::Integrated() const {
  const auto n = static_cast<int64_t>(cumulative_.size()) - 1;
  const auto block = std::llround(kMomentarySeconds * sampleRate_);
  // Blocks overlap by three quarters: one second at 48 kHz gives 7 blocks of 19200 frames, 4800
  // apart.
  const int64_t hop = block / 4;
  std::vector<double> blocks;
  // A clip shorter than a block still gets one, filled out with silence or, for a loop, with its
  // repeats.
  const int64_t span = std::max<int64_t>(n, block);
  for (int64_t first = 0; first + block <= span; first += hop)
    blocks.push_back(Energy(first, block) / static_cast<double>(block));
  // Averages the mean squares, not their LUFS values; 0 means that no block passed the gate.
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double z : blocks) {
      if (Loudness(z) > gate) {
        sum += z;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return kSilence;
  // The second gate follows the first result: a first mean of -20 LUFS drops blocks at or below
  // -30.
  return Loudness(gatedMean(Loudness(absolute) - 10.0));
}

std::vector<double> EnergyBelow(std::span<const float> left, std::span<const float> right,
                                int sampleRate, std::span<const double> hz) {
  std::vector<double> below(hz.size(), 0.0);
  const size_t n = std::min(left.size(), right.size());
  if (n == 0) return below;
  const size_t size = std::bit_ceil(n);
  double total = 0.0;
  for (std::span<const float> channel : {left, right}) {
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < n; ++i) a[i] = channel[i];
    Fft(a);
    // Real input: bins above half the size mirror those below.
    for (size_t k = 0; k <= size / 2; ++k) {
      // The first and the middle bin have no mirror image, so they count once.
      const double weight = (k == 0 || k == size / 2) ? 1.0 : 2.0;
      const double e = weight * std::norm(a[k]);
      total += e;
      // 48000 frames at 48 kHz are padded to 65536, making bins about 0.73 Hz apart; below 30 Hz
      // then means bins 0 to 40.
      const double f = static_cast<double>(k) * sampleRate / static_cast<double>(size);
      for (size_t i = 0; i < hz.size(); ++i)
        if (f < hz[i]) below[i] += e;
    }
  }
  for (double& b : below) b = total > 0.0 ? b / total : 0.0;
  return below;
}

double PowerDb(double power) {
  return power > 0.0 ? std::max(10.0 * std::log10(power), LoudnessMeter::kSilence)
                     : LoudnessMeter::kSilence;
}

// Squaring first doubles the decibels, as an amplitude needs: 0.5 becomes 0.25, about -6 dB.
double AmplitudeDb(double amplitude) { return PowerDb(amplitude * amplitude); }

ClipLevels MeasureClip(std::span<const int16_t> samples, int sampleRate, bool loop) {
  const size_t n = samples.size() / 2;
  std::vector<float> left(n), right(n);
  double peak = 0.0, sumLeft = 0.0, sumRight = 0.0, energy = 0.0, highEnergy = 0.0;
  Section high[2] = {Section::Highpass(300.0, std::numbers::sqrt2 / 2.0, sampleRate),
                     Section::Highpass(300.0, std::numbers::sqrt2 / 2.0, sampleRate)};
  for (size_t i = 0; i < n; ++i) {
    left[i] = samples[2 * i] / 32768.0f;
    right[i] = samples[2 * i + 1] / 32768.0f;
    peak = std::max({peak, std::fabs(double(left[i])), std::fabs(double(right[i]))});
    sumLeft += left[i];
    sumRight += right[i];
    energy += double(left[i]) * left[i] + double(right[i]) * right[i];
    const double hl = high[0].Process(left[i]);
    const double hr = high[1].Process(right[i]);
    highEnergy += hl * hl + hr * hr;
  }
  ClipLevels levels;
  // An empty clip keeps the struct's defaults, 0.0 in every field, and never reaches the division
  // by n.
  if (n == 0) return levels;
  levels.peakDb = AmplitudeDb(peak);
  levels.dc = std::max(std::fabs(sumLeft), std::fabs(sumRight)) / static_cast<double>(n);
  constexpr double kBands[] = {30.0, 200.0};
  const std::vector<double> below = EnergyBelow(left, right, sampleRate, kBands);
  levels.below30 = below[0];
  levels.below200 = below[1];
  // A ratio of energies, so the clip's own level cancels out; a silent clip reads as no change.
  levels.highPass300Db = energy > 0.0 ? PowerDb(highEnergy / energy) : 0.0;
  const LoudnessMeter meter(left, right, sampleRate, loop);
  levels.momentary = meter.MaxMomentary();
  levels.shortTerm = meter.MaxShortTerm();
  levels.integrated = meter.Integrated();
  return levels;
}

}  // namespace plat
