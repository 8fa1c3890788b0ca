#include "platform/sqlite_preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/log.h"

namespace fumblo {
namespace {

// The store speaks for whichever program it is in.
const Log kLog;

// Stored type tags; the value column holds the matching SQLite type.
enum Kind : int { kBool = 0, kInt = 1, kDouble = 2, kString = 3, kBytes = 4, kBoolMap = 5, kIntMap = 6 };

constexpr int kBusyTimeoutMs = 1500;
// Compared with the clock between attempts, so an attempt that itself waits on a lock can carry
// the total past this.
constexpr auto kOpenPatience = std::chrono::seconds(2);
constexpr auto kOpenRetryPause = std::chrono::milliseconds(20);
constexpr size_t kMaxNameLength = 200;

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which operator bool reports; finalizing a null statement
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

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string text(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its size, so that the size is that of the UTF-8 form. Using the
  // size keeps embedded zero bytes, and an SQL NULL becomes an empty string.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

template <class Map>
std::optional<PreferenceValue> parseMap(const std::string& json) {
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so ends at the next line.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  Map out;
  for (const auto& [key, value] : parsed.items()) {
    if constexpr (std::is_same_v<Map, BoolMap>) {
      // One entry of the wrong type rejects the whole map: {"a":true,"b":1} read as a BoolMap
      // gives nothing, not a map with only "a".
      if (!value.is_boolean()) return std::nullopt;
      out.emplace(key, value.template get<bool>());
    } else {
      if (!value.is_number_integer()) return std::nullopt;
      out.emplace(key, value.template get<int64_t>());
    }
  }
  return out;
}

// Only a directory made here gets mode 0700; one that already exists keeps the permissions it has.
bool ensurePrivateDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  if (!std::filesystem::exists(directory, ec)) {
    std::filesystem::create_directories(directory, ec);
    if (ec) return false;
    ::chmod(directory.c_str(), 0700);
  }
  return std::filesystem::is_directory(directory, ec);
}

bool isDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Failures that pass by themselves (another program is still setting the
// file up), unlike a file that is read-only, full, refused or damaged.
bool isTransient(int code) {
  // The low byte is the primary result code: SQLITE_BUSY_SNAPSHOT, 517, becomes SQLITE_BUSY, 5.
  // Codes not listed count as passing, so they are retried until the patience runs out.
  switch (code & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOMEM:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return false;
    default:
      return true;
  }
}

std::string symlinkRefusal(const std::filesystem::path& path) {
  return path.string() + " is a symbolic link; the keyboard keeps its data only in plain files and does not " +
         "follow links (put the file itself in its place)";
}

// "<file>.damaged-20261215-131500": sorts by time next to the file it was.
std::filesystem::path asideName(const std::filesystem::path& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path aside = path;
  aside += std::string(".damaged-") + stamp;
  // A rename would replace an existing file, so a second damaged file within the same second gets
  // "-2" at the end, the next one "-3".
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
    // The lock belongs to the open file description, so a child process that inherited the
    // descriptor would go on holding it; O_CLOEXEC prevents that across an exec.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~RepairLock() {
    // Closing the descriptor releases the lock. The lock file itself stays on disk for the next
    // program.
    if (fd_ >= 0) ::close(fd_);
  }
  RepairLock(const RepairLock&) = delete;
  RepairLock& operator=(const RepairLock&) = delete;

 private:
  int fd_ = -1;
};

// A suite whose file could not be opened when it was first asked for. It
// tries the file again whenever it is used (a refused open costs a system
// call or two), so that what its program keeps meanwhile lands once the
// file can be opened. Until then it keeps values in memory for this run, as
// a program's own settings always are, but says that each write was not
// stored. Inside a transaction begun while it was closed it stays closed: a
// write must never land outside the transaction it belongs to.
class LateSuite final : public PreferenceSuite {
 public:
  explicit LateSuite(std::function<std::shared_ptr<PreferenceSuite>()> open) : open_(std::move(open)) {}

  std::optional<PreferenceValue> object(const std::string& key) const override { return current().object(key); }
  bool set(const std::string& key, const PreferenceValue& value) override {
    PreferenceSuite& suite = current();
    // The write runs first, so memory_ holds the value for later reads even though the address
    // check then turns the result into false.
    return suite.set(key, value) && &suite != memory_.get();
  }
  bool remove(const std::string& key) override {
    PreferenceSuite& suite = current();
    return suite.remove(key) && &suite != memory_.get();
  }
  std::vector<std::string> keys() const override { return current().keys(); }
  bool transact(const std::function<void()>& body) override {
    if (opened()) return inner_->transact(body);
    // While this is set, opened() does not try the file, so each read and write in body goes to
    // memory_.
    closedForTransaction_ = true;
    body();
    closedForTransaction_ = false;
    return false;
  }
  bool reachable() const override { return opened(); }

 private:
  bool opened() const {
    // Once opened, inner_ is kept for good. Values held in memory_ are not copied into it, so a
    // caller that was told false has to write them again.
    if (!inner_ && !closedForTransaction_) inner_ = open_();
    return inner_ != nullptr;
  }
  PreferenceSuite& current() const { return opened() ? *inner_ : *memory_; }

  std::function<std::shared_ptr<PreferenceSuite>()> open_;
  mutable std::shared_ptr<PreferenceSuite> inner_;
  std::shared_ptr<SqlitePreferenceSuite> memory_ = SqlitePreferenceSuite::inMemory();
  bool closedForTransaction_ = false;
};

}  // namespace

// The file in its folder's real place: a data folder may be reached through
// symbolic links (a home or ~/.local/share on another disk), and SQLite
// refuses a link anywhere in a path it is told not to follow. Only the
// file's own name is left unresolved, so a link in its place is still refused.
std::filesystem::path inRealFolder(const std::filesystem::path& path) {
  std::error_code ec;
  const auto folder = std::filesystem::canonical(path.parent_path().empty() ? "." : path.parent_path(), ec);
  return ec ? path : folder / path.filename();
}

std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::openAsIs(const std::filesystem::path& given,
                                                                       OpenFailure& failure) {
  failure = {};
  const std::filesystem::path path = inRealFolder(given);
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    failure.why = symlinkRefusal(given);
    return nullptr;
  }
  // Create the file ourselves so it is private from its first byte.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int error = errno;
    failure.why =
        error == ELOOP ? symlinkRefusal(given) : "cannot open " + given.string() + ": " + std::strerror(error);
    return nullptr;
  }
  ::close(fd);
  sqlite3* db = nullptr;
  // Closed with close_v2: a failure can come while a statement is still
  // alive, and a plain close would then leave the connection open for good
  // (a full disk failing every retry would leak one each time).
  const auto fail = [&] {
    const int code = sqlite3_errcode(db);
    failure.damaged = isDamage(code);
    failure.busy = !failure.damaged && isTransient(code);
    failure.why = "cannot open " + given.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    return fail();
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL lets a reader see the newest commit while another process writes.
  {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) return fail();
  }
  // A truncated or scribbled file may still open: its pages tell.
  {
    Statement check(db, "PRAGMA quick_check");
    const int step = check ? sqlite3_step(check.get()) : SQLITE_ERROR;
    if (step != SQLITE_ROW) return fail();
    if (text(check.get(), 0) != "ok") {
      failure.damaged = true;
      failure.why = given.string() + " is damaged";
      sqlite3_close_v2(db);
      return nullptr;
    }
  }
  auto suite = prepare(db, given);
  if (!suite) return fail();
  return suite;
}

std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::open(const std::filesystem::path& path, std::string* why,
                                                                   bool patient) {
  OpenFailure failure;
  // Two programs opening a new file at once can find it locked in ways
  // SQLite's busy wait does not cover (one is still making it a WAL
  // database): such a failure passes in moments, so it is tried again
  // rather than given up for a store that keeps nothing.
  const auto giveUp = std::chrono::steady_clock::now() + (patient ? kOpenPatience : std::chrono::seconds(0));
  for (;;) {
    if (auto suite = openAsIs(path, failure)) return suite;
    if (!failure.busy || std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(kOpenRetryPause);
  }
  const auto fail = [&] {
    if (why) *why = failure.why;
    return nullptr;
  };
  if (!failure.damaged) return fail();
  const RepairLock lock(path);
  // Another program may have repaired it while this one waited for the lock.
  if (auto suite = openAsIs(path, failure)) return suite;
  if (!failure.damaged) return fail();
  const std::filesystem::path aside = asideName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    failure.why = path.string() + " is damaged and cannot be moved aside: " + ec.message();
    return fail();
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path from = path, to = aside;
    from += companion;
    to += companion;
    std::filesystem::rename(from, to, ec);
  }
  kLog(LogCategory::storage, path.string(), " was damaged; it is kept as ", aside.string(),
       " and a fresh file takes its place");
  if (auto suite = openAsIs(path, failure)) return suite;
  return fail();
}

bool SqlitePreferenceSuite::transact(const std::function<void()>& body) {
  // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
  // leaving room for another program's write after body has read.
  const bool began = exec(db_, "BEGIN IMMEDIATE");
  // Copied now, because the statements run by body replace the connection's last error.
  const std::string notBegun = began ? std::string() : sqlite3_errmsg(db_);
  inTransaction_ = true;
  refuseWrites_ = !began;
  writeFailed_ = false;
  wrote_ = false;
  body();  // without a transaction it still reads; its writes fail
  inTransaction_ = false;
  refuseWrites_ = false;
  if (!began) {
    if (writeFailed_) noteWrite(false, notBegun);
    // A body that only read counts as a success even though no transaction began.
    return !writeFailed_;
  }
  // One failed write undoes the whole body, including writes for which set or remove returned
  // true.
  if (writeFailed_) {
    exec(db_, "ROLLBACK");
    return false;
  }
  if (!exec(db_, "COMMIT")) {
    // The message is read before ROLLBACK runs, which would replace it.
    noteWrite(false, sqlite3_errmsg(db_));
    exec(db_, "ROLLBACK");
    return false;
  }
  if (wrote_) noteWrite(true, {});
  return true;
}

std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::inMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  auto suite = prepare(db, {});
  if (!suite) sqlite3_close_v2(db);
  return suite;
}

// Leaves db open on failure, for the caller to read the error from.
std::shared_ptr<SqlitePreferenceSuite> SqlitePreferenceSuite::prepare(sqlite3* db, const std::filesystem::path& path) {
  // The value column has no declared type, so SQLite keeps each value as it was bound. The final
  // count makes SQLite read a table that was already there, so an unusable one fails here and not
  // at the first lookup.
  if (!exec(db, "PRAGMA synchronous=NORMAL") ||
      !exec(db,
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") ||
      !exec(db, "SELECT count(*) FROM prefs")) {
    return nullptr;
  }
  return std::shared_ptr<SqlitePreferenceSuite>(new SqlitePreferenceSuite(db, path));
}

SqlitePreferenceSuite::~SqlitePreferenceSuite() { sqlite3_close_v2(db_); }

bool SqlitePreferenceSuite::finishWrite(sqlite3_stmt* statement) {
  // The statement is not run at all: with no transaction open, SQLite would commit it on its own.
  if (refuseWrites_) {
    writeFailed_ = true;
    return false;
  }
  const bool stored = sqlite3_step(statement) == SQLITE_DONE;
  if (!stored) {
    if (inTransaction_) {
      writeFailed_ = true;
    }
    noteWrite(false, sqlite3_errmsg(db_));
  } else if (inTransaction_) {
    // Success is only noted here, since the commit may still fail; transact reports it afterwards.
    wrote_ = true;
  } else {
    noteWrite(true, {});
  }
  return stored;
}

void SqlitePreferenceSuite::noteWrite(bool stored, const std::string& why) {
  if (path_.empty() || stored != failing_) return;
  failing_ = !stored;
  if (failing_) {
    kLog(LogCategory::storage, "cannot write ", path_.string(), " (", why,
         "); what is not written is kept and written again later");
  } else {
    kLog(LogCategory::storage, path_.string(), " is written again");
  }
}

std::optional<PreferenceValue> SqlitePreferenceSuite::object(const std::string& key) const {
  Statement query(db_, "SELECT kind, value FROM prefs WHERE key = ?1");
  if (!query) return std::nullopt;
  sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(query.get()) != SQLITE_ROW) return std::nullopt;
  sqlite3_stmt* row = query.get();
  // The tag decides, not the SQLite type: an integer 1 reads as true under kBool and as 1 under
  // kInt. An unknown tag reads as absent.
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
      // SQLite returns null for a zero-length blob; with size 0 the range is then empty and gives
      // an empty Bytes.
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

bool SqlitePreferenceSuite::set(const std::string& key, const PreferenceValue& value) {
  Statement upsert(db_,
                   "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  if (!upsert) {
    if (inTransaction_) writeFailed_ = true;
    noteWrite(false, sqlite3_errmsg(db_));
    return false;
  }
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
          sqlite3_bind_int(s, 2, std::is_same_v<T, BoolMap> ? kBoolMap : kIntMap);
          json = nlohmann::json(v).dump();
          sqlite3_bind_text(s, 3, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
        }
      },
      value);
  return finishWrite(s);
}

// Removing a key that is not there still finishes with SQLITE_DONE, so it returns true.
bool SqlitePreferenceSuite::remove(const std::string& key) {
  Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!erase) {
    if (inTransaction_) writeFailed_ = true;
    noteWrite(false, sqlite3_errmsg(db_));
    return false;
  }
  sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return finishWrite(erase.get());
}

std::vector<std::string> SqlitePreferenceSuite::keys() const {
  std::vector<std::string> out;
  Statement query(db_, "SELECT key FROM prefs ORDER BY key");
  if (!query) return out;
  while (sqlite3_step(query.get()) == SQLITE_ROW) out.push_back(text(query.get(), 0));
  return out;
}

std::optional<std::string> suiteFileName(const std::string& suiteName) {
  if (suiteName.empty() || suiteName.size() > kMaxNameLength) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < suiteName.size(); ++i) {
    const auto c = static_cast<unsigned char>(suiteName[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || (c == '.' && i > 0);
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

std::filesystem::path defaultDataDirectory() {
  // A variable that is set but empty counts as unset. This one may be a relative path, while a
  // relative XDG_DATA_HOME is skipped.
  if (const char* dir = std::getenv("FUMBLO_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "fumblo";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local/share/fumblo";
}

SqlitePreferences::SqlitePreferences(std::filesystem::path directory, std::optional<std::string> bundleIdentifier,
                                     std::string appGroupIdentifier)
    : directory_(std::move(directory)),
      bundleIdentifier_(std::move(bundleIdentifier)),
      appGroupIdentifier_(std::move(appGroupIdentifier)) {}

std::shared_ptr<PreferenceSuite> SqlitePreferences::standard() {
  if (!standard_) {
    const std::string name = bundleIdentifier_.value_or("fumblo");
    standard_ = suite(name);
    if (!standard_) {
      const auto file = suiteFileName(name);
      if (!file) return standard_ = SqlitePreferenceSuite::inMemory();
      // Owns what it needs: the suite may outlive this object.
      const std::filesystem::path directory = directory_, path = directory_ / *file;
      standard_ = std::make_shared<LateSuite>([directory, path]() -> std::shared_ptr<PreferenceSuite> {
        if (!ensurePrivateDirectory(directory)) return nullptr;
        // Tried on every use: once, without waiting for the file to settle.
        auto opened = SqlitePreferenceSuite::open(path, nullptr, false);
        if (opened) kLog(LogCategory::storage, path.string(), " is open again");
        return opened;
      });
    }
  }
  return standard_;
}

std::shared_ptr<PreferenceSuite> SqlitePreferences::suite(const std::string& name) {
  if (const auto open = suites_.find(name); open != suites_.end()) return open->second;
  const auto file = suiteFileName(name);
  if (!file) return nullptr;
  std::string why;
  std::shared_ptr<SqlitePreferenceSuite> opened;
  if (!ensurePrivateDirectory(directory_)) {
    why = "cannot make the data folder " + directory_.string();
  } else {
    opened = SqlitePreferenceSuite::open(directory_ / *file, &why);
  }
  if (opened) {
    if (reported_.erase(name)) kLog(LogCategory::storage, (directory_ / *file).string(), " is open again");
    suites_.emplace(name, opened);
  } else if (reported_.insert(name).second) {
    kLog(LogCategory::storage, why, "; its settings are not kept until it can be opened");
  }
  return opened;
}

std::optional<std::string> SqlitePreferences::writeProblem() {
  if (!ensurePrivateDirectory(directory_)) return "cannot make the data folder " + directory_.string();
  // Write and search permission are both needed, because SQLite creates its -wal and -shm files
  // next to the database.
  if (::access(directory_.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in the data folder " + directory_.string() + ": " + std::strerror(errno);
  }
  // standard() may return a LateSuite, whose reachable() tries the file once more before the
  // problem is reported.
  if (!standard()->reachable()) return "cannot open the settings in the data folder " + directory_.string();
  return std::nullopt;
}

}  // namespace fumblo
