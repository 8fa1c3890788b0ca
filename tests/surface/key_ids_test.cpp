/*
 * Checks how key id strings turn into function keys, and which function keys belong to the three
 * sets that the keyboard asks about. The ids are plain strings, so a character key and a function
 * key differ only in whether functionKeyOf finds a match or returns nullopt. The sets are then
 * queried with that optional result. The expected sets are written out in full, so a key added to
 * or dropped from one of them fails here.
 */
#include "surface/key_ids.h"

#include <gtest/gtest.h>

namespace fumblo::keyid {
namespace {

// Every function key's id reads as its key; characters, and ids that only
// look like a function key's, read as none.
TEST(KeyIds, EachFunctionKeyIdReadsAsItsKey) {
  // Emoji tab ids carry a group number, so a one-digit and a two-digit group stand in for the
  // whole family.
  const std::pair<std::string, FunctionKey> named[] = {
      {kShift, FunctionKey::shift},
      {kBack, FunctionKey::back},
      {kSpace, FunctionKey::space},
      {kReturn, FunctionKey::returnKey},
      {kLang, FunctionKey::lang},
      {kLangHold, FunctionKey::langHold},
      {kGlobe, FunctionKey::globe},
      {kMode, FunctionKey::mode},
      {kSym, FunctionKey::sym},
      {kEmoji, FunctionKey::emoji},
      {kEmojiPrev, FunctionKey::emojiPrev},
      {kEmojiNext, FunctionKey::emojiNext},
      {emojiTab(0), FunctionKey::emojiTab},
      {emojiTab(12), FunctionKey::emojiTab},
  };
  for (const auto& [id, key] : named) EXPECT_EQ(functionKeyOf(id), key) << id;
  // The group number survives the round trip through the id, with both digits read.
  EXPECT_EQ(emojiTabGroup(emojiTab(12)), 12u);
  // Matching is exact: lower case, a trailing space, a tab id without its number or with a letter
  // in its place all fail.
  for (const std::string id : {"ㄱ", "a", "1", "😀", "", "shift", "EMOJI_TAB", "EMOJI_TABx", "BACK "}) {
    EXPECT_EQ(functionKeyOf(id), std::nullopt) << id;
  }
}

// The three sets as the keyboard uses them; a character key is in none.
TEST(KeyIds, TheSetsHoldTheirKeys) {
  const std::set<FunctionKey> specialKeys{FunctionKey::shift,     FunctionKey::back,      FunctionKey::mode,
                                          FunctionKey::globe,     FunctionKey::returnKey, FunctionKey::sym,
                                          FunctionKey::lang,      FunctionKey::emoji,     FunctionKey::emojiPrev,
                                          FunctionKey::emojiNext, FunctionKey::emojiTab};
  EXPECT_EQ(specials(), specialKeys);
  // The keys without a popup are the specials plus two more, so a new special key has to appear in
  // both sets.
  std::set<FunctionKey> withoutPopup = specialKeys;
  withoutPopup.insert({FunctionKey::space, FunctionKey::langHold});
  EXPECT_EQ(noPopup(), withoutPopup);
  EXPECT_EQ(immediateKeys(), (std::set<FunctionKey>{FunctionKey::back, FunctionKey::shift, FunctionKey::mode,
                                                    FunctionKey::globe, FunctionKey::sym}));
  EXPECT_TRUE(isIn(specials(), FunctionKey::emojiTab));
  EXPECT_FALSE(isIn(specials(), FunctionKey::space));
  EXPECT_FALSE(isIn(noPopup(), std::nullopt));
}

}  // namespace
}  // namespace fumblo::keyid
