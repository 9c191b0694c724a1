#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace plat {

// The key-value preference store: one SQLite table, one transaction per write. In the browser
// each write is also handed on to IndexedDB, where the page keeps the data folder.
class PrefsStore {
 public:
  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens (creating if needed) the database file; false with a reason on failure.
  bool Open(const std::filesystem::path& file, std::string* error = nullptr);
  // An in-memory store, for tests and tools.
  bool OpenInMemory();
  bool IsOpen() const { return db_ != nullptr; }
  void Close();

  std::optional<std::string> GetString(const std::string& key) const;
  bool SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const { return GetString(key).has_value(); }
  bool DeleteKey(const std::string& key);
  const std::string& lastError() const { return lastError_; }

 private:
  bool Exec(const char* sql);
  // After each write that went through.
  void Committed();

  sqlite3* db_ = nullptr;
  bool onDisk_ = false;  // a file, not an in-memory store
  mutable std::string lastError_;
};

}  // namespace plat
