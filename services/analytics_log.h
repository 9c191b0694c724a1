#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

// The analytics sink of one run: every event becomes one JSON object on its own line of
// <data-dir>/analytics.jsonl, flushed at once so a crash loses nothing already reported.
// Lives as an engine service (AnalyticsLog::Current()), so each run starts its own.
class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static AnalyticsLog& Current();

  // Appends to file (made if missing, readable by its owner only). Until opened, and while not
  // recording, events only advance the sequence.
  void Open(const std::filesystem::path& file);
  bool isOpen() const { return out_.is_open(); }
  // Without the player's consent nothing is written, and the file is not even made; with it,
  // the file given to Open is opened. Recording is on unless switched off.
  void SetRecording(bool on);
  bool recording() const { return recording_; }
  const std::filesystem::path& path() const { return path_; }

  // Writes {"seq": n, "time": ms, ...fields} as one line. A failed write is logged once.
  void Append(const nlohmann::ordered_json& fields);
  int64_t lastSeq() const { return seq_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  int64_t seq_ = 0;
  bool failureLogged_ = false;
  bool recording_ = true;
};
