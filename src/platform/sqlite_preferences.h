#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/preference_suite.h"

struct sqlite3;

namespace fumblo {

// A preference suite kept in one SQLite database. Every read is a query (no
// cache), so a value committed by another process is seen at the next read;
// each write is one autocommitted statement, so concurrent writers of
// different keys never lose each other's values.
class SqlitePreferenceSuite final : public PreferenceSuite {
 public:
  // Opens (creating if needed) the database at path, or nullptr when it cannot
  // be opened or stays locked. The file is private (0600). A file that is
  // damaged (not a database, truncated, failing its integrity check) is moved
  // aside as "<name>.damaged-<time>", kept for a person to look at, and a
  // fresh one takes its place; this is said once on stderr.
  static std::shared_ptr<SqlitePreferenceSuite> open(const std::filesystem::path& path);
  // A suite that lives only as long as this object.
  static std::shared_ptr<SqlitePreferenceSuite> inMemory();

  ~SqlitePreferenceSuite() override;
  SqlitePreferenceSuite(const SqlitePreferenceSuite&) = delete;
  SqlitePreferenceSuite& operator=(const SqlitePreferenceSuite&) = delete;

  std::optional<PreferenceValue> object(const std::string& key) const override;
  void set(const std::string& key, const PreferenceValue& value) override;
  void remove(const std::string& key) override;
  std::vector<std::string> keys() const override;
  // One immediate write transaction: other programs wait (up to the busy
  // time-out) until it ends.
  void transact(const std::function<void()>& body) override;

 private:
  explicit SqlitePreferenceSuite(sqlite3* db) : db_(db) {}
  static std::shared_ptr<SqlitePreferenceSuite> prepare(sqlite3* db);
  // Opens the file as it is; `damaged` tells whether it failed because its
  // content is bad (and not because it is locked or unreachable).
  static std::shared_ptr<SqlitePreferenceSuite> openAsIs(const std::filesystem::path& path, bool& damaged);

  sqlite3* db_;
};

// Turns a suite name into a file name that stays inside the data directory:
// letters, digits, '-', '_' and inner '.' are kept, everything else (and a
// leading '.') is written as %XX. Empty or overlong names give nothing.
std::optional<std::string> suiteFileName(const std::string& suiteName);

// The data directory: FUMBLO_DATA_DIR if set, else $XDG_DATA_HOME/fumblo, else
// ~/.local/share/fumblo.
std::filesystem::path defaultDataDirectory();

// Suites as files in one private (0700) data directory. The program's own
// suite is named by its bundle identifier; when it cannot be opened the
// program keeps its preferences in memory for this run.
class SqlitePreferences final : public Preferences {
 public:
  SqlitePreferences(std::filesystem::path directory, std::optional<std::string> bundleIdentifier,
                    std::string appGroupIdentifier);

  std::shared_ptr<PreferenceSuite> standard() override;
  std::shared_ptr<PreferenceSuite> suite(const std::string& name) override;
  std::optional<std::string> bundleIdentifier() const override { return bundleIdentifier_; }
  std::string appGroupIdentifier() const override { return appGroupIdentifier_; }

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::optional<std::string> bundleIdentifier_;
  std::string appGroupIdentifier_;
  std::shared_ptr<PreferenceSuite> standard_;
  // Suites stay open once opened: opening one checks the whole file, and
  // the theme settings ask several suites on every appearance. An open
  // suite still sees what other programs write to it.
  std::map<std::string, std::shared_ptr<PreferenceSuite>, std::less<>> suites_;
};

}  // namespace fumblo
