/*
 * Shared helpers for the tests: log capture, temporary directories, running programs, silent clips
 * and an engine fixture. Most tie a resource to an object's lifetime, so a test cleans up by
 * leaving scope.
 */
#include "tests/support/test_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <random>

namespace testsupport {

LogCapture::LogCapture() {
  // The sink holds this, so it must be replaced before the object goes. Nested captures have to
  // end in reverse order to restore the right sink.
  previous_ = plat::Log::SetCapture(
      [this](plat::LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { plat::Log::SetCapture(std::move(previous_)); }

bool LogCapture::Contains(const std::string& text) const {
  for (const auto& l : lines_) {
    // Matches within a single line; text spread over two lines is not found.
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("olfactra-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

ProgramResult RunProgram(const std::string& commandLine) {
  ProgramResult r;
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
  const int status = pclose(pipe);
  // A program ended by a signal has no exit status and reports -1, as does a failed popen.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::unique_ptr<plat::AudioClip> SilentClip(const std::string& name, double seconds) {
  const size_t frames = static_cast<size_t>(seconds * plat::AudioClip::kSampleRate);
  return std::make_unique<plat::AudioClip>(
      name, frames, [frames] { return std::vector<int16_t>(frames * plat::AudioClip::kChannels); });
}

EngineTest::EngineTest() {
  plat::Log::SetOutputEnabled(false);
  engine_ = std::make_unique<plat::Engine>();
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
}

}  // namespace testsupport
