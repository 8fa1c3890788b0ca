// The keyboard keeps typing whatever happens to its storage, and the next
// start finds either the last saved record or a fresh one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
#include "support/manual_queue.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

// Types "안녕" and a space many times with varied touches; true when the
// field holds exactly what was typed.
bool typeALot(Preferences& preferences, int words) {
  ManualQueue queue;
  MemoryTextDocument document(&queue);
  RecordingFeedback feedback;
  NameSetResources resources;
  KeyboardViewController controller({queue, document, preferences, feedback, resources});
  controller.viewDidLoad();
  controller.view().layoutSubviews(kDesignSize);
  controller.viewWillAppear();
  std::string expected;
  for (int w = 0; w < words; ++w) {
    for (const char* id : {"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ", keyid::kSpace.c_str()}) {
      const double jitter = (w % 7) * 0.01;
      controller.keyPressed(id, {0.3 + jitter, 0.4 + jitter}, w % 5 == 0 ? "ㅂ" : id);
      queue.advance(w % 3 == 0 ? 1.2 : 0.2);  // pauses let the learner save
    }
    expected += "안녕 ";
  }
  controller.viewWillDisappear();
  return document.text() == expected;
}

TEST(Faults, AnUnusableDataDirectoryNeverStopsTyping) {
  TempDir dir;
  std::ofstream(dir.path() / "not-a-directory") << "x";
  SqlitePreferences preferences(dir.path() / "not-a-directory", "app.fumblo.keyboard", "group.app.fumblo");
  EXPECT_TRUE(typeALot(preferences, 30));
}

TEST(Faults, AFullDiskNeverStopsTypingOrBreaksTheRecord) {
  // "안녕" is six letter taps; the space after it is not counted as one.
  constexpr int kWordsBefore = 20, kWordsAfter = 400, kTapsPerWord = 6;
  TempDir dir;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SqlitePreferences preferences(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
    const bool typedBefore = typeALot(preferences, kWordsBefore);
    // From here no file may grow more than 8 KiB past the largest one:
    // the log of the database soon fills up, and every save after that fails.
    uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      largest = std::max(largest, entry.file_size());
    }
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t cap = largest + 8 * 1024;
    const rlimit limit{cap, cap};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool typedAfter = typeALot(preferences, kWordsAfter);
    ::_exit(typedBefore && typedAfter ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the keyboard crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the typed text came out wrong";

  // The saves before the disk filled up landed: the next start reads the
  // last of them, whole, and learns on from it.
  SqlitePreferences preferences(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
  const auto stored = preferences.standard()->data(Learner::kStoreKey);
  ASSERT_TRUE(stored) << "nothing was saved before the disk filled up";
  const auto record = decodeLearnData(*stored);
  ASSERT_TRUE(record) << "the stored record is broken";
  const int64_t tapsBefore = kWordsBefore * kTapsPerWord;
  EXPECT_GE(record->taps, tapsBefore);
  EXPECT_LT(record->taps, tapsBefore + kWordsAfter * kTapsPerWord) << "the disk never filled up";
  ManualQueue queue;
  Learner next(preferences.standard(), queue, std::make_shared<const DayFormatter>("UTC"));
  EXPECT_EQ(next.data, *record);
}

}  // namespace
}  // namespace fumblo::testing
