#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace testsupport {

// Records every log line while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  plat::Log::Sink previous_;
};

// A directory that is removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a program printed (stdout and stderr) and its exit status (-1 if it did not exit).
struct ProgramResult {
  int status = -1;
  std::string output;
};
// Runs a shell command line and collects what it printed.
ProgramResult RunProgram(const std::string& commandLine);

// A clip that only has a length: the silent backend never asks for its samples.
std::unique_ptr<plat::AudioClip> SilentClip(const std::string& name, double seconds);

// A fresh engine for each test, with the log kept off the console.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  plat::Engine& engine() { return *engine_; }
  // Runs n frames of 1/60 s each.
  void Frames(int n, float dt = 1.0f / 60.0f);

  LogCapture log;
  std::unique_ptr<plat::Engine> engine_;
};

}  // namespace testsupport
