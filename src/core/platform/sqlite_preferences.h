#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/preference_suite.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fumblo {

// A preference suite kept in one SQLite database. Every read is a query (no
// cache), so a value committed by another process is seen at the next read;
// each write is one autocommitted statement, so concurrent writers of
// different keys never lose each other's values.
class SqlitePreferenceSuite final : public PreferenceSuite {
 public:
  // Opens (creating if needed) the database at path, or nullptr when it cannot
  // be opened or stays locked; then `why`, when given, says why in words. The
  // file is private (0600). A symbolic link is refused, never followed. A
  // file that is damaged (not a database, truncated, failing its integrity
  // check) is moved aside as "<name>.damaged-<time>", kept for a person to
  // look at, and a fresh one takes its place; this is said once on stderr.
  // A patient open tries a file that is still being set up for a moment.
  static std::shared_ptr<SqlitePreferenceSuite> open(const std::filesystem::path& path, std::string* why = nullptr,
                                                     bool patient = true);
  // A suite that lives only as long as this object.
  static std::shared_ptr<SqlitePreferenceSuite> inMemory();

  ~SqlitePreferenceSuite() override;
  SqlitePreferenceSuite(const SqlitePreferenceSuite&) = delete;
  SqlitePreferenceSuite& operator=(const SqlitePreferenceSuite&) = delete;

  std::optional<PreferenceValue> object(const std::string& key) const override;
  bool set(const std::string& key, const PreferenceValue& value) override;
  bool remove(const std::string& key) override;
  std::vector<std::string> keys() const override;
  // One immediate write transaction: other programs wait (up to the busy
  // time-out) until it ends.
  bool transact(const std::function<void()>& body) override;

 private:
  // Why an open failed: a damaged file is repaired, a busy one waited for.
  struct OpenFailure {
    bool damaged = false;
    bool busy = false;
    std::string why;
  };

  SqlitePreferenceSuite(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
  static std::shared_ptr<SqlitePreferenceSuite> prepare(sqlite3* db, const std::filesystem::path& path);
  static std::shared_ptr<SqlitePreferenceSuite> openAsIs(const std::filesystem::path& path, OpenFailure& failure);
  // Runs a write statement: whether it was stored. The first failure of a
  // run of them is said on stderr, and so is the first success after it.
  bool finishWrite(sqlite3_stmt* statement);
  void noteWrite(bool stored, const std::string& why);

  sqlite3* db_;
  std::filesystem::path path_;  // empty in memory
  bool inTransaction_ = false;
  bool refuseWrites_ = false;  // in a transaction that could not begin
  bool writeFailed_ = false;   // in the current transaction
  bool wrote_ = false;         // in the current transaction
  bool failing_ = false;       // since the last write that was stored
};

// Turns a suite name into a file name that stays inside the data directory:
// letters, digits, '-', '_' and inner '.' are kept, everything else (and a
// leading '.') is written as %XX. Empty or overlong names give nothing.
std::optional<std::string> suiteFileName(const std::string& suiteName);

// The data directory: FUMBLO_DATA_DIR if set, else $XDG_DATA_HOME/fumblo, else
// ~/.local/share/fumblo.
std::filesystem::path defaultDataDirectory();

// Suites as files in one private (0700) data directory. The program's own
// suite is named by its bundle identifier; when it cannot be opened, that is
// said once on stderr, the suite keeps values in memory for this run and
// reports every write as not stored, and it tries the file again each time
// it is used: what the program keeps meanwhile (the learned record) is
// written once the file can be opened, and an empty record is never written
// over a file that could not be read.
class SqlitePreferences final : public Preferences {
 public:
  SqlitePreferences(std::filesystem::path directory, std::optional<std::string> bundleIdentifier,
                    std::string appGroupIdentifier);

  std::shared_ptr<PreferenceSuite> standard() override;
  std::shared_ptr<PreferenceSuite> suite(const std::string& name) override;
  std::optional<std::string> bundleIdentifier() const override { return bundleIdentifier_; }
  std::string appGroupIdentifier() const override { return appGroupIdentifier_; }

  const std::filesystem::path& directory() const { return directory_; }
  // A sentence saying why settings cannot be kept in the data directory
  // (it cannot be made or written, or the program's own suite cannot be
  // opened), or nothing when they can.
  std::optional<std::string> writeProblem();

 private:
  std::filesystem::path directory_;
  std::optional<std::string> bundleIdentifier_;
  std::string appGroupIdentifier_;
  std::shared_ptr<PreferenceSuite> standard_;
  // Suites stay open once opened: opening one checks the whole file, and
  // the theme settings ask several suites on every appearance. An open
  // suite still sees what other programs write to it.
  std::map<std::string, std::shared_ptr<PreferenceSuite>, std::less<>> suites_;
  // Suites whose failure to open was already said.
  std::set<std::string, std::less<>> reported_;
};

}  // namespace fumblo
