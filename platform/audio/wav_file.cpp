/*
 * Writes a 44-byte header and then the clip's interleaved samples in a single forward pass, with
 * sizes worked out beforehand so that nothing has to be patched afterwards.
 */
#include "platform/audio/wav_file.h"

#include <cstdint>
#include <fstream>

namespace plat {
namespace {

void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {char(v & 0xff), char(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Asked for once the file is open, so a bad path returns before any samples are needed.
  const std::vector<int16_t>& samples = clip.Samples();
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(clip.Channels());
  const uint32_t rate = static_cast<uint32_t>(clip.SampleRate());
  out.write("RIFF", 4);
  // Counts what follows the first 8 bytes: 100 samples make 200 data bytes, 236 here and a
  // 244-byte file.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second; 44100 Hz stereo gives 176400.
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  // Little-endian on every target we build for; written sample by sample to be sure.
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace plat
