/*
 * Runs the SQLite preference store against real files in temporary folders: value round trips,
 * file names and modes, damaged, locked and linked files, and writers in separate processes.
 * SqlitePreferenceSuite::open works on one exact path and gives a false result when it cannot,
 * while SqlitePreferences takes a folder and suite names and hands out suites through standard()
 * and suite(). Failures are judged by return values and by captured stderr, so a capture has to
 * start before the call that prints. Where it matters that a value reached the disk, a test reads
 * it back through another connection.
 */
#include "platform/sqlite_preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "learn/learn_data.h"
#include "platform/temp_dir.h"

namespace fumblo {
namespace {

using testing::TempDir;

mode_t modeOf(const std::filesystem::path& path) {
  // The struct starts zeroed, so a file that cannot be examined gives mode 0, which matches
  // neither 0700 nor 0600 and fails the expectation.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(SqlitePreferences, StoresEveryTypeAndReadsWhatAnotherConnectionWrote) {
  TempDir dir;
  const auto path = dir.path() / "suite.sqlite";
  auto writer = SqlitePreferenceSuite::open(path);
  auto reader = SqlitePreferenceSuite::open(path);
  ASSERT_TRUE(writer && reader);
  // The values are picked to break careless storage: -9,000,000,000 does not fit in 32 bits, the
  // string would end a statement it was pasted into, and the bytes start with a zero that would
  // cut a C string short. 1.25 is exact in binary, so comparing it for equality is fair.
  const std::vector<std::pair<std::string, PreferenceValue>> values{
      {"bool", true},
      {"int", int64_t{-9'000'000'000}},
      {"double", 1.25},
      {"string", std::string("크림 ' \"; DROP TABLE prefs; --")},
      {"bytes", Bytes{0, 1, 255}},
      {"boolMap", BoolMap{{"W:가ㄴ", true}}},
      {"intMap", IntMap{{"ㄴ>ㅇ", 3}}},
  };
  for (const auto& [key, value] : values) writer->set(key, value);
  // The reader was opened before these writes, so it must look in the file again; a snapshot taken
  // on opening would be empty.
  for (const auto& [key, value] : values) EXPECT_EQ(reader->object(key), value) << key;
  // Setting an existing key replaces its type along with its value. A typed read that does not
  // match the stored type then behaves as if the key were missing: 0 for a double, nothing for a
  // map.
  writer->set("int", std::string("now text"));
  EXPECT_EQ(reader->string("int"), "now text");
  EXPECT_EQ(reader->doubleForKey("int"), 0);
  EXPECT_EQ(reader->doubleForKey("missing"), 0);
  EXPECT_FALSE(reader->boolMap("intMap"));
  writer->remove("bool");
  EXPECT_FALSE(reader->object("bool"));
}

TEST(SqlitePreferences, FilesArePrivate) {
  TempDir dir;
  SqlitePreferences prefs(dir.path() / "data", "app.fumblo.keyboard", "group.app.fumblo");
  // The data folder does not exist yet. This write and the suite() call below make the two files
  // come into being, so both must run before the modes are read.
  prefs.standard()->set("k", true);
  ASSERT_TRUE(prefs.suite("group.app.fumblo"));
  EXPECT_EQ(modeOf(dir.path() / "data"), 0700u);
  EXPECT_EQ(modeOf(dir.path() / "data" / "app.fumblo.keyboard.sqlite"), 0600u);
  EXPECT_EQ(modeOf(dir.path() / "data" / "group.app.fumblo.sqlite"), 0600u);
}

TEST(SqlitePreferences, SuiteNamesBecomeSafeFileNames) {
  // A leading dot is escaped but later dots stay, so ".." becomes "%2E." plus the ".sqlite"
  // ending. Slashes, spaces and non-ASCII text turn into % and two hex digits per UTF-8 byte: 그 is
  // three bytes, hence %EA%B7%B8. The percent sign is escaped too, so an escaped name cannot be
  // confused with one that contained the escape literally.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"group.app.fumblo", "group.app.fumblo.sqlite"},
      {"..", "%2E..sqlite"},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd.sqlite"},
      {".hidden", "%2Ehidden.sqlite"},
      {"a b/c\\d%", "a%20b%2Fc%5Cd%25.sqlite"},
      {"그룹", "%EA%B7%B8%EB%A3%B9.sqlite"},
      {"", std::nullopt},
      {std::string(201, 'a'), std::nullopt},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(suiteFileName(name), file) << name;
}

// Files whose name starts with prefix in a directory.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  }
  return out;
}

TEST(SqlitePreferences, ADamagedFileIsKeptAsideAndAFreshOneTakesItsPlace) {
  TempDir dir;
  const std::string own = *suiteFileName("app.fumblo.keyboard");
  const auto garbage = [](const std::filesystem::path& file) { std::ofstream(file) << std::string(4096, 'x'); };
  const auto truncated = [](const std::filesystem::path& file) {
    {
      // The inner block lets go of the suite before the file is measured and cut. The 200 values
      // of 300 characters come to 60,000 characters, so losing half the file takes away content
      // the database still refers to.
      auto suite = SqlitePreferenceSuite::open(file);
      for (int i = 0; i < 200; ++i) suite->set("key" + std::to_string(i), std::string(300, 'v'));
    }
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  };
  // The two lambdas have different types; wrapping each in std::function lets one list hold both.
  for (const auto& damage : {std::function<void(const std::filesystem::path&)>(garbage),
                             std::function<void(const std::filesystem::path&)>(truncated)}) {
    // Clears what the previous round left. Otherwise its set-aside file would still match the
    // prefix and the count of exactly one would fail.
    for (const auto& old : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(old.path());
    damage(dir.path() / own);
    ::testing::internal::CaptureStderr();
    {
      // The block ends this instance before the next one opens the folder, so the 4 read later has
      // to come from the disk.
      SqlitePreferences prefs(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
      prefs.standard()->set("k", int64_t{4});
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    const auto aside = filesStartingWith(dir.path(), own + ".damaged-");
    // This must stop the test on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_GT(std::filesystem::file_size(aside.front()), 0u);
    // The fresh file keeps what is saved from now on, and nothing more is said.
    ::testing::internal::CaptureStderr();
    SqlitePreferences again(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
    EXPECT_EQ(again.standard()->object("k"), PreferenceValue(int64_t{4}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

// A suite is opened (and its file checked) once per program, and the open
// suite still reads what another program writes.
TEST(SqlitePreferences, ASuiteStaysOpenAndSeesOtherProgramsWrites) {
  TempDir dir;
  SqlitePreferences keyboard(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
  SqlitePreferences app(dir.path(), "app.fumblo", "group.app.fumblo");
  const auto shared = keyboard.suite("group.app.fumblo");
  ASSERT_TRUE(shared);
  // Compares the handles themselves: asking again returns the same open suite, not a second
  // connection to the file.
  EXPECT_EQ(keyboard.suite("group.app.fumblo"), shared);
  // The two instances have different own suites but share the group name, so this write goes
  // through one instance and is read through the other's already open suite.
  app.suite("group.app.fumblo")->set("theme", std::string("mint"));
  EXPECT_EQ(keyboard.suite("group.app.fumblo")->string("theme"), "mint");
}

TEST(SqlitePreferences, UnopenableSuitesAreSkipped) {
  TempDir dir;

  // A directory nobody may write.
  if (::geteuid() != 0) {
    const auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    // Without search and write permission nothing inside the folder can be opened or created. Root
    // is not held back by these bits, hence the check of the effective user above.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    SqlitePreferences prefs(locked, "app.fumblo.keyboard", "group.app.fumblo");
    EXPECT_FALSE(prefs.suite("group.app.fumblo"));
    EXPECT_FALSE(prefs.standard()->set("k", int64_t{4}));                   // not stored...
    EXPECT_EQ(prefs.standard()->object("k"), PreferenceValue(int64_t{4}));  // ...but kept for this run
    EXPECT_TRUE(prefs.writeProblem());
  }
  // A path that is a file, not a directory, works as root too.
  std::ofstream(dir.path() / "plainfile") << "x";
  SqlitePreferences blocked(dir.path() / "plainfile", "app.fumblo.keyboard", "group.app.fumblo");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(blocked.suite("group.app.fumblo"));
  EXPECT_FALSE(blocked.suite("group.app.fumblo"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot make the data folder"), std::string::npos) << said;
  // The first and last match are at the same place only if the message occurs once. Both would
  // also be npos if it were absent, which the line before rules out.
  EXPECT_EQ(said.find("cannot make"), said.rfind("cannot make")) << "said once: " << said;
  blocked.standard()->set("k", true);
  EXPECT_TRUE(blocked.standard()->boolForKey("k"));
  EXPECT_FALSE(blocked.standard()->reachable());
  EXPECT_TRUE(blocked.writeProblem());
  // The counterpart in a usable folder shows that writeProblem() is not simply true for each new
  // instance.
  SqlitePreferences fine(dir.path() / "data", "app.fumblo.keyboard", "group.app.fumblo");
  EXPECT_FALSE(fine.writeProblem());
}

// A symbolic link where a suite's file belongs is refused, never followed,
// and said why. The program's own suite keeps values for this run only and
// opens the file as soon as the link is gone.
TEST(SqlitePreferences, ASymbolicLinkIsRefusedAndTheOwnSuiteOpensOnceItIsGone) {
  TempDir dir;
  const auto target = dir.path() / "elsewhere";
  std::ofstream(target) << "not ours";
  const auto link = dir.path() / "app.fumblo.keyboard.sqlite";
  std::filesystem::create_symlink(target, link);
  std::string why;
  EXPECT_FALSE(SqlitePreferenceSuite::open(link, &why));
  EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;

  SqlitePreferences prefs(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
  ::testing::internal::CaptureStderr();
  const auto own = prefs.standard();
  EXPECT_FALSE(own->reachable());
  EXPECT_FALSE(own->set("k", int64_t{4}));
  EXPECT_EQ(own->object("k"), PreferenceValue(int64_t{4}));
  // Starts as true so that false afterwards proves the body ran and its write was refused, even
  // though the file could not be opened.
  bool stored = true;
  EXPECT_FALSE(own->transact([&] { stored = own->set("k", int64_t{5}); }));
  EXPECT_FALSE(stored);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("symbolic link"), std::string::npos);
  // Reads the link's target to show that nothing was written through the link.
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not ours");

  std::filesystem::remove(link);
  // The same handle is used as before the link was removed, so it must try the file again by
  // itself. The flag is still false from the refused write, so it turns true only if this body
  // runs and its write lands.
  EXPECT_TRUE(own->transact([&] { stored = own->set("k", int64_t{6}); }));
  EXPECT_TRUE(stored);
  EXPECT_TRUE(own->reachable());
  // A separate connection sees 6, so the value is in the file and not just in the first suite's
  // memory.
  EXPECT_EQ(SqlitePreferenceSuite::open(link)->object("k"), PreferenceValue(int64_t{6}));
}

// A data folder reached through symbolic links (a home or ~/.local/share on
// another disk) is an ordinary folder: its suites open, save and read back,
// and the files live in the real folder. A link in a suite file's own place
// is still refused there.
TEST(SqlitePreferences, ADataFolderReachedThroughSymbolicLinksSaves) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "disk/share");
  std::filesystem::create_directory_symlink(dir.path() / "disk", dir.path() / "home");
  std::filesystem::create_directory_symlink(dir.path() / "home/share", dir.path() / "share");
  // The path passes two links: share leads to home/share, and home leads to disk, so the data ends
  // up in disk/share/fumblo. That last folder is not there yet and has to be made through the
  // links.
  const auto data = dir.path() / "share/fumblo";
  {
    SqlitePreferences prefs(data, "app.fumblo.keyboard", "group.app.fumblo");
    EXPECT_FALSE(prefs.writeProblem());
    ASSERT_TRUE(prefs.standard()->reachable());
    EXPECT_TRUE(prefs.standard()->transact([&] { prefs.standard()->set("k", int64_t{7}); }));
    ASSERT_TRUE(prefs.suite("group.app.fumblo"));
    EXPECT_TRUE(prefs.suite("group.app.fumblo")->set("theme", std::string("mint")));
  }
  SqlitePreferences again(data, "app.fumblo.keyboard", "group.app.fumblo");
  EXPECT_EQ(again.standard()->object("k"), PreferenceValue(int64_t{7}));
  EXPECT_EQ(again.suite("group.app.fumblo")->object("theme"), PreferenceValue(std::string("mint")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "disk/share/fumblo/app.fumblo.keyboard.sqlite"));

  const auto elsewhere = dir.path() / "elsewhere.sqlite";
  std::filesystem::copy_file(dir.path() / "disk/share/fumblo/app.fumblo.keyboard.sqlite", elsewhere);
  const auto link = data / "linked.sqlite";
  // The target is a copy of a working suite's file, so the refusal is about the link and not about
  // foreign content.
  std::filesystem::create_symlink(elsewhere, link);
  std::string why;
  EXPECT_FALSE(SqlitePreferenceSuite::open(link, &why));
  // The reason names the path as the caller gave it, not the resolved one.
  EXPECT_NE(why.find(link.string() + " is a symbolic link"), std::string::npos) << why;
}

// Another program holding the write lock past the busy time-out: the write
// fails and says so, once; none of the transaction is kept; once the lock
// is given back the next write lands, and that is said too.
TEST(SqlitePreferences, AWriteHeldOffPastTheBusyTimeOutFailsOnceAndLandsLater) {
  TempDir dir;
  const auto path = dir.path() / "busy.sqlite";
  const auto suite = SqlitePreferenceSuite::open(path);
  ASSERT_TRUE(suite);
  ASSERT_TRUE(suite->set("k", int64_t{1}));
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and still lets other
  // connections read. That is why the read inside the transaction below is expected to succeed.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ::testing::internal::CaptureStderr();
  bool first = true, second = true;
  // The body runs to its end although the lock is not to be had; each set inside reports false,
  // and so does the transaction as a whole.
  EXPECT_FALSE(suite->transact([&] {
    EXPECT_EQ(suite->object("k"), PreferenceValue(int64_t{1}));  // reads still work
    first = suite->set("k", int64_t{2});
    second = suite->set("other", true);
  }));
  EXPECT_FALSE(first || second);
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(suite->object("k"), PreferenceValue(int64_t{1}));
  EXPECT_FALSE(suite->object("other"));
  // Uses the same suite as the failed attempt, so one failure must not leave it stuck in a broken
  // transaction.
  EXPECT_TRUE(suite->transact([&] { first = suite->set("k", int64_t{3}); }));
  EXPECT_TRUE(first);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("cannot write"), said.rfind("cannot write")) << said;
  EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
  EXPECT_NE(said.find("is written again"), std::string::npos) << said;
  EXPECT_EQ(SqlitePreferenceSuite::open(path)->object("k"), PreferenceValue(int64_t{3}));
}

TEST(SqlitePreferences, ASuiteLockedTooLongIsSkipped) {
  TempDir dir;
  const auto path = dir.path() / "busy.sqlite";
  // Creates the file and drops the connection again, so the later refusal comes from the lock and
  // not from a missing file.
  ASSERT_TRUE(SqlitePreferenceSuite::open(path));
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // An exclusive transaction in a rollback journal blocks everyone else.
  sqlite3_exec(holder, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  // The switch to the DELETE journal has to come first: in WAL mode readers get past an exclusive
  // transaction, and the open below might then succeed.
  const int rc = sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  ASSERT_EQ(rc, SQLITE_OK);
  EXPECT_FALSE(SqlitePreferenceSuite::open(path));
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(SqlitePreferenceSuite::open(path));
}

TEST(SqlitePreferences, TwoProcessesWritingAtOnceLoseNothing) {
  TempDir dir;
  const auto path = dir.path() / "shared.sqlite";
  // Creates the file before the children start, and the temporary handle is gone by the time of
  // the fork. A SQLite connection must not be carried into a child process, so each child opens
  // its own.
  ASSERT_TRUE(SqlitePreferenceSuite::open(path));
  constexpr int kWrites = 300;
  std::vector<pid_t> children;
  for (const char* prefix : {"app.", "keyboard."}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto suite = SqlitePreferenceSuite::open(path);
      // The child leaves with _exit, which runs no destructors; a normal return would delete the
      // temporary folder while the others still use it. Code 2 reaches the parent as a failed
      // status check.
      if (!suite) ::_exit(2);
      // The prefixes keep the two sets of keys apart, so neither child overwrites the other.
      // Results of set are not checked here; a lost write shows up as a missing key in the final
      // read.
      for (int i = 0; i < kWrites; ++i) suite->set(prefix + std::to_string(i), int64_t{i});
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // Waiting starts only after both children have been forked, which lets their writes overlap.
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto suite = SqlitePreferenceSuite::open(path);
  for (const char* prefix : {"app.", "keyboard."}) {
    for (int i = 0; i < kWrites; ++i) {
      ASSERT_EQ(suite->object(prefix + std::to_string(i)), PreferenceValue(int64_t{i})) << prefix << i;
    }
  }
}

TEST(SqlitePreferences, AKillDuringASaveLoopNeverLeavesABrokenRecord) {
  TempDir dir;
  const auto path = dir.path() / "keyboard.sqlite";
  ASSERT_TRUE(SqlitePreferenceSuite::open(path));
  // The kill comes about 30 ms after the first record in round 0 and about 98 ms after it in round
  // 4 (30 + 4 × 17), so it strikes at different points. The file is kept between rounds, so later
  // ones also start from what a killed writer left.
  for (int round = 0; round < 5; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto suite = SqlitePreferenceSuite::open(path);
      LearnData data;
      // The loop has no end of its own; the child stops only when it is killed.
      for (int64_t i = 0;; ++i) {
        data.taps = i;
        std::string key = "k";
        // The record grows to 40 entries and then has them rewritten in turn. For i = 41 the key
        // is k1, and its first number is 0.01 × 11 = 0.11.
        key += std::to_string(i % 40);
        data.off[key] = {0.01 * static_cast<double>(i % 30), 0, i};
        suite->set("fumblo.learn.v1", *encodeLearnData(data));
        if (i == 0) {  // the first record is stored: let the parent aim its kill
          const char go = 1;
          (void)!::write(ready[1], &go, 1);
        }
      }
    }
    ::close(ready[1]);
    char go = 0;
    // Blocks until the child has made its first save. The parent closed its own write end
    // beforehand, so if the child dies early this read returns 0 and fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ::usleep(30'000 + round * 17'000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been waited for by now, so its file locks are released and the open is not
    // held up by it.
    auto suite = SqlitePreferenceSuite::open(path);
    ASSERT_TRUE(suite);
    const auto stored = suite->data("fumblo.learn.v1");
    ASSERT_TRUE(stored) << "round " << round;
    // How far the child got is unknown, so the test asks only that the record decodes, not which
    // count it holds.
    EXPECT_TRUE(decodeLearnData(*stored)) << "round " << round;
  }
}

}  // namespace
}  // namespace fumblo
