/*
 * Writes a clip to a temporary file, reads the bytes back and compares the RIFF header fields and
 * samples at fixed offsets, then checks that an unusable path is reported as failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/wav_file.h"

namespace {

// Bytes pass through uint8_t so that a negative char does not sign-extend over the higher bytes.
// The top byte is widened before the shift by 24, which could otherwise reach the sign bit of an
// int.
uint32_t Le32(const std::vector<char>& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::vector<char>& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

TEST(WriteWav, WritesAPlayablePcmFileWithTheClipsSamples) {
  const std::vector<int16_t> samples = {0, 0, 1000, -1000, 32767, -32768, -1, 1};
  plat::AudioClip clip("probe", samples);
  const auto path = std::filesystem::temp_directory_path() / "olfactra_audio_wav_test.wav";
  ASSERT_TRUE(plat::WriteWav(path, clip));
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  // 44 header bytes plus two per sample: 8 samples make 60 bytes, so offset 4 must hold 52 and
  // offset 40 must hold 16.
  ASSERT_EQ(b.size(), 44u + samples.size() * 2);
  EXPECT_EQ(std::string(b.data(), 4), "RIFF");
  EXPECT_EQ(Le32(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(Le16(b, 20), 1);  // PCM
  EXPECT_EQ(Le16(b, 22), 2);
  EXPECT_EQ(Le32(b, 24), 44100u);
  // Byte rate: two channels of two bytes make 4 bytes per frame.
  EXPECT_EQ(Le32(b, 28), 44100u * 4);
  EXPECT_EQ(Le16(b, 34), 16);
  EXPECT_EQ(std::string(b.data() + 36, 4), "data");
  EXPECT_EQ(Le32(b, 40), samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(static_cast<int16_t>(Le16(b, 44 + 2 * i)), samples[i]) << i;
}

TEST(WriteWav, FailsForAnUnwritablePath) {
  plat::AudioClip clip("probe", std::vector<int16_t>(8, 0));
  EXPECT_FALSE(plat::WriteWav("/nonexistent-dir/clip.wav", clip));
}

}  // namespace
