/*
 * Checks that cap shapes turn into their stored ids and back, and how ThemeStore reads an id that
 * names no shape.
 */
#include "theme/cap_shape.h"

#include <gtest/gtest.h>

#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "theme/theme_store.h"

namespace fumblo {
namespace {

TEST(CapShape, EveryShapeIsStoredByItsIdAndReadBack) {
  const std::pair<CapShape, std::string> ids[] = {
      {CapShape::jelly, "jelly"}, {CapShape::round, "round"}, {CapShape::clear, "clear"},
      {CapShape::clay, "clay"},   {CapShape::sa, "sa"},
  };
  for (const auto& [shape, id] : ids) {
    EXPECT_EQ(capShapeId(shape), id);
    EXPECT_EQ(capShapeNamed(id), shape) << id;
  }
  // Matching is exact, so a capital letter or a trailing space gives no shape. The fallback to
  // jelly is the store's doing, not this function's.
  for (const char* id : {"square", "", "Jelly", "jelly "}) EXPECT_EQ(capShapeNamed(id), std::nullopt) << id;
}

// The setting keeps its stored text; one no shape has is read as jelly,
// the shape it is drawn in.
TEST(CapShape, TheStoreKeepsTheIdAndReadsAnUnknownOneAsJelly) {
  ManualQueue clock{1000};
  MemoryPreferences prefs{"app.fumblo.keyboard", "group.app.fumblo"};
  const ThemeStore store{prefs, clock};
  store.saveCap(CapShape::sa);
  EXPECT_EQ(store.capId(), CapShape::sa);
  EXPECT_EQ(prefs.standard()->string(ThemeStore::kCap), "sa");
  // Written past saveCap() and into each suite, so that no "sa" is left for capId() to find,
  // whichever suite it picks.
  for (const auto& suite : store.suites()) suite->set(ThemeStore::kCap, std::string("square"));
  EXPECT_EQ(store.capId(), CapShape::jelly);
}

}  // namespace
}  // namespace fumblo
