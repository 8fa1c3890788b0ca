// After a long session of real sentences, typed with mistakes and fixes, no
// stored value of any suite holds any two-syllable fragment of the text.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "fumblo-sim/typist.h"
#include "platform/graphemes.h"
#include "platform/hangul_characters.h"
#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
#include "platform/utf8.h"

namespace fumblo {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isSyllable(std::string_view ch) {
  const auto c = onlyCodePoint(ch);
  return c && isHangulSyllable(*c);
}

TEST(Privacy, NoFragmentOfALongSessionIsStored) {
  testing::TempDir dir;
  sim::TypistOptions options;
  options.text = readFile(FUMBLO_SOURCE_DIR "/bench/texts/korean.txt");
  while (!options.text.empty() && options.text.back() == '\n') options.text.pop_back();
  options.taps = 3000;
  options.spread = 1.4;  // plenty of mistakes, corrections and fixes
  options.dataDir = dir.path().string();
  const sim::TypistReport report = sim::runTypist(options);
  ASSERT_TRUE(report.finalTextMatches);
  ASSERT_GT(report.total.fixes, 100);

  // Every pair of neighbouring syllables the typist typed.
  std::set<std::string> fragments;
  const Graphemes graphemes;
  const auto characters = graphemes.split(report.typed);
  for (size_t i = 0; i + 1 < characters.size(); ++i) {
    if (isSyllable(characters[i]) && isSyllable(characters[i + 1])) {
      fragments.insert(std::string(characters[i]) + std::string(characters[i + 1]));
    }
  }
  ASSERT_GT(fragments.size(), 100u);

  // Every value of every suite file, read as the bytes on disk and through SQLite.
  size_t values = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".sqlite") continue;
    auto suite = SqlitePreferenceSuite::open(entry.path());
    ASSERT_TRUE(suite);
    for (const std::string& key : suite->keys()) {
      std::string stored = key;
      if (const auto data = suite->data(key)) stored.append(data->begin(), data->end());
      if (const auto text = suite->string(key)) stored += *text;
      if (const auto map = suite->boolMap(key))
        for (const auto& [k, v] : *map) stored += k;
      if (const auto map = suite->intMap(key))
        for (const auto& [k, v] : *map) stored += k;
      ++values;
      for (const std::string& fragment : fragments) {
        ASSERT_EQ(stored.find(fragment), std::string::npos) << fragment << " under " << key;
      }
    }
  }
  EXPECT_GT(values, 5u);
}

}  // namespace
}  // namespace fumblo
