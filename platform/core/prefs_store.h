#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace plat {

// The key-value preference store: one SQLite table, one transaction per write.
class PrefsStore {
 public:
  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens (creating if needed) the database file; false with a reason on failure. When the
  // environment names a file in OLFACTRA_PREFS_JOURNAL, every write is also noted there, one
  // line before it ("begin KEY HASH") and one once it is committed ("done KEY HASH"), HASH being
  // the 64-bit FNV-1a of the value in hex: the kill test checks the store against it.
  bool Open(const std::filesystem::path& file, std::string* error = nullptr);
  // An in-memory store, for tests and tools.
  bool OpenInMemory();
  bool IsOpen() const { return db_ != nullptr; }
  void Close();

  std::optional<std::string> GetString(const std::string& key) const;
  bool SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const { return GetString(key).has_value(); }
  bool DeleteKey(const std::string& key);
  // Every key that starts with prefix, in key order.
  std::vector<std::string> Keys(const std::string& prefix) const;
  // The first key (in key order) that starts with prefix and holds exactly value, if any.
  std::optional<std::string> FindKeyWithValue(const std::string& prefix,
                                              const std::string& value) const;
  const std::string& lastError() const { return lastError_; }

 private:
  bool Exec(const char* sql);
  // The keys starting with prefix (and holding value, when given), in key order.
  std::vector<std::string> KeysWhere(const std::string& prefix, const std::string* value,
                                     bool firstOnly) const;
  void Journal(const char* what, const std::string& key, const std::string& value) const;

  sqlite3* db_ = nullptr;
  int journal_ = -1;  // the journal file, when asked for
  mutable std::string lastError_;
};

}  // namespace plat
