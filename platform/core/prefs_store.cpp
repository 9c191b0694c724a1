/*
 * Keeps string preferences in a one-table SQLite database, on disk or in memory. Open or
 * OpenInMemory must succeed before the other calls are of use; each of those prepares, binds,
 * steps and finalizes its own statement, so none outlives its call. Most failures leave their text
 * in lastError_. When an environment variable names a file, writes and deletes also leave a trace
 * there, before and after the statement runs.
 */
#include "platform/core/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"

namespace plat {

PrefsStore::~PrefsStore() { Close(); }

// Can be called repeatedly, since both handles are reset to their closed values. Open and
// OpenInMemory begin with it, so reopening drops the earlier database and journal.
void PrefsStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (journal_ >= 0) ::close(journal_);
  journal_ = -1;
}

// Adds "what key hash" to the journal, or does nothing when there is none. The value appears only
// as a 64-bit hash in 16 hex digits, enough to compare values without storing their text.
void PrefsStore::Journal(const char* what, const std::string& key, const std::string& value) const {
  if (journal_ < 0) return;
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : value) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // 16 hex digits and the closing zero.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  // One write a line, appended: a process killed at any moment leaves whole lines behind.
  const std::string line = std::string(what) + " " + key + " " + digits + "\n";
  // The result is ignored on purpose: a journal that can't be written must not fail the preference
  // write.
  [[maybe_unused]] const ssize_t n = ::write(journal_, line.data(), line.size());
}

bool PrefsStore::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied before being freed.
    lastError_ = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

bool PrefsStore::Open(const std::filesystem::path& file, std::string* error) {
  Close();
  if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it holds the error text, so it
    // is read before Close frees it. A null handle means there was no memory for one.
    lastError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    if (error) *error = lastError_;
    return false;
  }
  // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  if (const char* journal = std::getenv("OLFACTRA_PREFS_JOURNAL"); journal && *journal) {
    // If this fails, journal_ stays below 0 and the store works without a journal.
    journal_ = ::open(journal, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  // WAL keeps a crash mid-write from damaging what was stored before it.
  bool ok = Exec("PRAGMA journal_mode=WAL;") && Exec("PRAGMA synchronous=NORMAL;") &&
            Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
  // The chain stops at its first failure, so lastError_ describes that statement.
  if (!ok) {
    if (error) *error = lastError_;
    Close();
  }
  return ok;
}

// The data lasts only until Close, and no journal is opened.
bool PrefsStore::OpenInMemory() {
  Close();
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return false;
  return Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
}

// A closed store, an absent key and a failed prepare all give nullopt; only the failed prepare
// sets lastError_.
std::optional<std::string> PrefsStore::GetString(const std::string& key) const {
  if (!db_) return std::nullopt;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1;", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    return std::nullopt;
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding doesn't depend on the caller's
  // string.
  sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<std::string> out;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. Using the
    // count rather than the closing zero keeps zero bytes inside a value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return out;
}

// Inserts the key or replaces its value in one statement, so there is no moment when an existing
// key is missing.
bool PrefsStore::SetString(const std::string& key, const std::string& value) {
  if (!db_) {
    lastError_ = "the preference store is not open";
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value;";
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  // One statement outside an explicit transaction is its own transaction, committed on return.
  Journal("begin", key, value);
  // "begin" is already in the journal here, so a begin with neither "done" nor "failed" after it
  // marks a write that was cut short.
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    Log::Error("preference write failed: " + lastError_);
    Journal("failed", key, value);
    return false;
  }
  Journal("done", key, value);
  return true;
}

// Compares the prefix as raw bytes, because prefix.size() counts bytes while substr on text counts
// characters: "é" is one character but two bytes. Case matters and there are no wildcards, so "a_"
// matches "a_1" but not "ab1". An empty prefix matches every key.
std::vector<std::string> PrefsStore::KeysWhere(const std::string& prefix, const std::string* value,
                                               bool firstOnly) const {
  std::vector<std::string> out;
  if (!db_) return out;
  // Bound parameters only: neither text can change what the statement does.
  const std::string sql =
      std::string(
          "SELECT key FROM prefs WHERE substr(CAST(key AS BLOB), 1, ?1) = CAST(?2 AS BLOB)") +
      (value ? " AND value = ?3" : "") + " ORDER BY key" + (firstOnly ? " LIMIT 1;" : ";");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    return out;
  }
  sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(prefix.size()));
  sqlite3_bind_text(stmt, 2, prefix.c_str(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
  // ?3 is in the statement only when a value was given.
  if (value) {
    sqlite3_bind_text(stmt, 3, value->c_str(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return out;
}

std::vector<std::string> PrefsStore::Keys(const std::string& prefix) const {
  return KeysWhere(prefix, nullptr, false);
}

// When several keys hold the value, the first in key order is returned.
std::optional<std::string> PrefsStore::FindKeyWithValue(const std::string& prefix,
                                                        const std::string& value) const {
  std::vector<std::string> keys = KeysWhere(prefix, &value, true);
  if (keys.empty()) return std::nullopt;
  return std::move(keys.front());
}

bool PrefsStore::DeleteKey(const std::string& key) {
  if (!db_) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  Journal("begin-delete", key, "");
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) Journal("deleted", key, "");
  // Deleting a key that isn't there also ends in SQLITE_DONE, so it returns true.
  return rc == SQLITE_DONE;
}

}  // namespace plat
