// The keyboard keeps typing whatever happens to its storage, and the next
// start finds either the last saved record or a fresh one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/manual_queue.h"
#include "platform/memory_text_document.h"
#include "platform/resources.h"
#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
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
  TempDir dir;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Files may not grow past 24 KiB: the database and its log soon fill up.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{24 * 1024, 24 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SqlitePreferences preferences(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
    ::_exit(typeALot(preferences, 400) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the keyboard crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the typed text came out wrong";

  SqlitePreferences preferences(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
  if (const auto stored = preferences.standard()->data(Learner::kStoreKey)) {
    EXPECT_TRUE(decodeLearnData(*stored));
  }
  ManualQueue queue;
  Learner next(preferences.standard(), queue, std::make_shared<const DayFormatter>("UTC"));
  EXPECT_GE(next.data.fixes, 0);
}

}  // namespace
}  // namespace fumblo::testing
