/*
 * Turns events into numbered JSON lines at the end of one file. The path and the recording switch
 * are independent: Open remembers the path even while recording is off, and switching it on later
 * opens that path. Append takes its number before it looks at the stream, so unwritten events
 * leave gaps in seq.
 */
#include "services/analytics_log.h"

#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

AnalyticsLog& AnalyticsLog::Current() { return plat::Engine::Current().Service<AnalyticsLog>(); }

void AnalyticsLog::Open(const std::filesystem::path& file) {
  // Opening a stream that is already open fails, so a second Open closes the first file.
  if (out_.is_open()) out_.close();
  path_ = file;
  failureLogged_ = false;
  if (!recording_) return;
  out_.open(file, std::ios::app);
  if (!out_) {
    plat::Log::Error("analytics: cannot open " + file.string() + "; events are not recorded");
    failureLogged_ = true;
    return;
  }
  // What the player does is theirs: the file is for their own account on this machine only.
  std::error_code ec;
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
}

void AnalyticsLog::SetRecording(bool on) {
  if (on == recording_) return;
  recording_ = on;
  if (!on) {
    if (out_.is_open()) out_.close();
    return;
  }
  if (!path_.empty()) Open(path_);
}

void AnalyticsLog::Append(const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["seq"] = ++seq_;
  line["time"] = Frame::GameSystem::MsTime();
  for (const auto& [key, value] : fields.items()) line[key] = value;
  if (!out_.is_open()) return;
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
  if (!out_ && !failureLogged_) {
    failureLogged_ = true;
    plat::Log::Error("analytics: writing " + path_.string() + " failed; later events may be lost");
  }
  // Without this the stream would stay in its error state and refuse all later events.
  if (!out_) out_.clear();
}
