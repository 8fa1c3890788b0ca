/*
 * Stores preferences as rows of key, type tag and value in one SQLite file per suite. A suite name
 * becomes a file name, the file is opened and checked, and a damaged one is moved aside under a
 * lock before a fresh one is made. Reads and writes then go through short-lived prepared
 * statements on the suite's one connection. Suites that open are kept by name, and the standard
 * suite falls back to memory when its file cannot be opened.
 */
#include "platform/sqlite_preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

namespace fumblo {
namespace {

// Stored type tags; the value column holds the matching SQLite type.
enum Kind : int { kBool = 0, kInt = 1, kDouble = 2, kString = 3, kBytes = 4, kBoolMap = 5, kIntMap = 6 };

// How long one statement waits for a lock; kOpenPatience instead bounds the repeated attempts to
// open the file.
constexpr int kBusyTimeoutMs = 1500;
constexpr auto kOpenPatience = std::chrono::seconds(2);
constexpr auto kOpenRetryPause = std::chrono::milliseconds(20);
constexpr size_t kMaxNameLength = 200;

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which callers test through operator bool; finalizing null
  // does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string text(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its byte count, so the count is that of the UTF-8 form. Using the
  // count keeps zero bytes inside a string, and SQL NULL becomes an empty string.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Reads a whole map or nothing: {"a":true,"b":1} read as a BoolMap gives nothing, not just "a".
template <class Map>
std::optional<PreferenceValue> parseMap(const std::string& json) {
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so fails the next test.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  Map out;
  for (const auto& [key, value] : parsed.items()) {
    if constexpr (std::is_same_v<Map, BoolMap>) {
      if (!value.is_boolean()) return std::nullopt;
      out.emplace(key, value.template get<bool>());
    } else {
      if (!value.is_number_integer()) return std::nullopt;
      out.emplace(key, value.template get<int64_t>());
    }
  }
  return out;
}

// Only a directory made here gets its mode set; an existing one keeps its own. The last test turns
// down a path that is a plain file.
bool ensurePrivateDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  if (!std::filesystem::exists(directory, ec)) {
    std::filesystem::create_directories(directory, ec);
    if (ec) return false;
    ::chmod(directory.c_str(), 0700);
  }
  return std::filesystem::is_directory(directory, ec);
}

// Other codes, such as a busy database, do not count as damage, so they never cause a file to be
// moved aside.
bool isDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// "<file>.damaged-20261215-131500": sorts by time next to the file it was.
std::filesystem::path asideName(const std::filesystem::path& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path aside = path;
  aside += std::string(".damaged-") + stamp;
  // A rename would replace an existing file, so a second damaged copy within the same second gets
  // "-2", the next "-3".
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = path;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}

// Holds an exclusive lock on "<file>.lock" while it lives, so that only one
// program at a time looks at a damaged file and moves it aside.
class RepairLock {
 public:
  explicit RepairLock(const std::filesystem::path& path) {
    std::filesystem::path lock = path;
    lock += ".lock";
    // The lock has its own file because the database itself gets renamed, and a lock on it would
    // move along with it. O_CLOEXEC keeps a program started meanwhile from inheriting the
    // descriptor and holding the lock on.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~RepairLock() {
    // Closing the descriptor releases the lock; the lock file itself stays.
    if (fd_ >= 0) ::close(fd_);
  }
  RepairLock(const RepairLock&) = delete;
  RepairLock& operator=(const RepairLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

// Makes one attempt. A null result with damaged set means the file's content is bad and may be
// moved aside; null without it means the failure may pass or has another cause, and the file must
// be left alone.
std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::openAsIs(const std::filesystem::path& path,
                                                                       bool& damaged) {
  damaged = false;
  // Create the file ourselves so it is private from its first byte.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  ::close(fd);
  sqlite3* db = nullptr;
  // SQLite usually hands back a handle even when opening fails, so the error code can be read from
  // it and it still has to be closed.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
      SQLITE_OK) {
    damaged = isDamage(sqlite3_errcode(db));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL lets a reader see the newest commit while another process writes.
  Statement wal(db, "PRAGMA journal_mode=WAL");
  if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) {
    damaged = isDamage(sqlite3_errcode(db));
    sqlite3_close(db);
    return nullptr;
  }
  // A truncated or scribbled file may still open: its pages tell.
  bool healthy = false;
  {
    Statement check(db, "PRAGMA quick_check");
    // A sound database answers with the single row "ok"; a row with other text describes a fault
    // in the pages. No row at all counts as damage only if the error code says so, since a lock
    // can cause that too.
    const int step = check ? sqlite3_step(check.get()) : SQLITE_ERROR;
    healthy = step == SQLITE_ROW && text(check.get(), 0) == "ok";
    if (!healthy) damaged = step == SQLITE_ROW || isDamage(sqlite3_errcode(db));
  }
  if (!healthy) {
    sqlite3_close(db);
    return nullptr;
  }
  auto suite = prepare(db);
  if (!suite) damaged = false;  // prepare closed it; a later run will look again
  return suite;
}

std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::open(const std::filesystem::path& path) {
  bool damaged = false;
  // Two programs opening a new file at once can find it locked in ways
  // SQLite's busy wait does not cover (one is still making it a WAL
  // database): such a failure passes in moments, so it is tried again
  // rather than given up for a store that keeps nothing.
  const auto giveUp = std::chrono::steady_clock::now() + kOpenPatience;
  // The deadline is tested after an attempt, so at least one is made. Damage ends the loop at
  // once, because waiting does not mend it.
  for (;;) {
    if (auto suite = openAsIs(path, damaged)) return suite;
    if (damaged || std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(kOpenRetryPause);
  }
  if (!damaged) return nullptr;
  // Held until the function returns, so the next program to get the lock finds the fresh file
  // already in place.
  const RepairLock lock(path);
  // Another program may have repaired it while this one waited for the lock.
  if (auto suite = openAsIs(path, damaged)) return suite;
  if (!damaged) return nullptr;
  const std::filesystem::path aside = asideName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) return nullptr;
  // Both files belong to the old database: a write-ahead log left behind would stand beside a
  // fresh file it does not match. Errors are passed over, as either file may not exist.
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path from = path, to = aside;
    from += companion;
    to += companion;
    std::filesystem::rename(from, to, ec);
  }
  std::cerr << "fumblo: " << path.string() << " was damaged; it is kept as " << aside.string()
            << " and a fresh file takes its place\n";
  return openAsIs(path, damaged);
}

// IMMEDIATE takes the write lock before body reads, so what it read cannot change before it
// writes. In a nested call the inner BEGIN fails, so the inner body simply joins the outer
// transaction, which alone commits.
void SqlitePreferenceSuite::transact(const std::function<void()>& body) {
  const bool began = exec(db_, "BEGIN IMMEDIATE");
  body();  // without a transaction (the store stayed locked) it still runs
  // A failed commit can leave the transaction open; rolling back frees the connection for later
  // calls.
  if (began && !exec(db_, "COMMIT")) exec(db_, "ROLLBACK");
}

// The data lives as long as this connection and is shared with no other.
std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::inMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return prepare(db);
}

// Takes over db: it is closed here on failure, and otherwise by the suite's destructor.
std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::prepare(sqlite3* db) {
  // The value column has no declared type, so SQLite stores each value as it was bound. The final
  // count reads the table, since CREATE TABLE IF NOT EXISTS accepts an existing one without
  // reading its rows.
  if (!exec(db, "PRAGMA synchronous=NORMAL") ||
      !exec(db,
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") ||
      !exec(db, "SELECT count(*) FROM prefs")) {
    sqlite3_close(db);
    return nullptr;
  }
  return std::shared_ptr<SqlitePreferenceSuite>(new SqlitePreferenceSuite(db));
}

SqlitePreferenceSuite::~SqlitePreferenceSuite() { sqlite3_close(db_); }

// A missing key, an unknown tag and a map that does not parse all read as nothing.
std::optional<PreferenceValue> SqlitePreferenceSuite::object(const std::string& key) const {
  Statement query(db_, "SELECT kind, value FROM prefs WHERE key = ?1");
  if (!query) return std::nullopt;
  sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(query.get()) != SQLITE_ROW) return std::nullopt;
  sqlite3_stmt* row = query.get();
  switch (sqlite3_column_int(row, 0)) {
    case kBool:
      return PreferenceValue(sqlite3_column_int64(row, 1) != 0);
    case kInt:
      return PreferenceValue(static_cast<int64_t>(sqlite3_column_int64(row, 1)));
    case kDouble:
      return PreferenceValue(sqlite3_column_double(row, 1));
    case kString:
      return PreferenceValue(text(row, 1));
    case kBytes: {
      // An empty blob comes back as a null pointer with length 0, which makes an empty range and
      // so empty Bytes.
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(row, 1));
      return PreferenceValue(Bytes(p, p + sqlite3_column_bytes(row, 1)));
    }
    case kBoolMap:
      return parseMap<BoolMap>(text(row, 1));
    case kIntMap:
      return parseMap<IntMap>(text(row, 1));
    default:
      return std::nullopt;
  }
}

// Tag and value are replaced in one statement, so a key can change type without its new value
// being read under the old tag.
void SqlitePreferenceSuite::set(const std::string& key, const PreferenceValue& value) {
  Statement upsert(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  if (!upsert) return;
  sqlite3_stmt* s = upsert.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::string json;  // kept alive until the step for the map kinds
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          sqlite3_bind_int(s, 2, kBool);
          sqlite3_bind_int64(s, 3, v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          sqlite3_bind_int(s, 2, kInt);
          sqlite3_bind_int64(s, 3, v);
        } else if constexpr (std::is_same_v<T, double>) {
          sqlite3_bind_int(s, 2, kDouble);
          sqlite3_bind_double(s, 3, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          sqlite3_bind_int(s, 2, kString);
          sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        } else if constexpr (std::is_same_v<T, Bytes>) {
          sqlite3_bind_int(s, 2, kBytes);
          sqlite3_bind_blob(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        } else {
          // Both map kinds are stored as JSON text, so the tag is what tells them apart: an empty
          // map is "{}" in either case.
          sqlite3_bind_int(s, 2, std::is_same_v<T, BoolMap> ? kBoolMap : kIntMap);
          json = nlohmann::json(v).dump();
          sqlite3_bind_text(s, 3, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
        }
      },
      value);
  sqlite3_step(s);
}

void SqlitePreferenceSuite::remove(const std::string& key) {
  Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!erase) return;
  sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(erase.get());
}

std::vector<std::string> SqlitePreferenceSuite::keys() const {
  std::vector<std::string> out;
  Statement query(db_, "SELECT key FROM prefs ORDER BY key");
  if (!query) return out;
  while (sqlite3_step(query.get()) == SQLITE_ROW) out.push_back(text(query.get(), 0));
  return out;
}

// Escapes bytes outside the plain set as % and two hex digits: ".a/b" becomes "%2Ea%2Fb.sqlite".
// As % is itself escaped, two different names cannot give the same file name, and no slash can
// lead out of the directory.
std::optional<std::string> suiteFileName(const std::string& suiteName) {
  if (suiteName.empty() || suiteName.size() > kMaxNameLength) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < suiteName.size(); ++i) {
    // Made unsigned because a byte above 127 could be negative as a char and would then index kHex
    // out of range.
    const auto c = static_cast<unsigned char>(suiteName[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || (c == '.' && i > 0);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out + ".sqlite";
}

// Empty variables count as unset, and a relative XDG_DATA_HOME is skipped. With only HOME=/home/u
// set, the result is /home/u/.local/share/fumblo; without HOME it is relative to the working
// directory.
std::filesystem::path defaultDataDirectory() {
  if (const char* dir = std::getenv("FUMBLO_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "fumblo";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local/share/fumblo";
}

SqlitePreferences::SqlitePreferences(std::filesystem::path directory,
                                     std::optional<std::string> bundleIdentifier,
                                     std::string appGroupIdentifier)
    : directory_(std::move(directory)),
      bundleIdentifier_(std::move(bundleIdentifier)),
      appGroupIdentifier_(std::move(appGroupIdentifier)) {}

// The choice is made once: after a fallback to memory, later calls keep that store and do not try
// the file again, so values already set stay visible.
std::shared_ptr<PreferenceSuite> SqlitePreferences::standard() {
  if (!standard_) {
    standard_ = suite(bundleIdentifier_.value_or("fumblo"));
    if (!standard_) standard_ = SqlitePreferenceSuite::inMemory();
  }
  return standard_;
}

// Asking again for an open name returns the same suite and connection. A failure is not
// remembered, so the next call tries again.
std::shared_ptr<PreferenceSuite> SqlitePreferences::suite(const std::string& name) {
  if (const auto open = suites_.find(name); open != suites_.end()) return open->second;
  const auto file = suiteFileName(name);
  if (!file || !ensurePrivateDirectory(directory_)) return nullptr;
  auto opened = SqlitePreferenceSuite::open(directory_ / *file);
  if (opened) suites_.emplace(name, opened);
  return opened;
}

}  // namespace fumblo
