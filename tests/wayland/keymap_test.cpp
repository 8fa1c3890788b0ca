// The keymap the virtual keyboard types with, as a program compiles it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiled_keymap.h"
#include "wayland/keymap.h"

namespace fumblo {
namespace {

TEST(Keymap, EveryKeyTypesItsCharacterInTheKeymapAProgramCompiles) {
  Keymap keymap;
  const std::u32string text = U"aZ ~가힣ㄱ€😀";
  std::vector<uint32_t> codes;
  for (char32_t c : text) codes.push_back(keymap.code(c));
  const CompiledKeymap compiled(keymap.text());
  ASSERT_TRUE(compiled.ok());
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(compiled.character(codes[i]), text[i]) << i;
  EXPECT_EQ(compiled.keysym(Keymap::code(NamedKey::backspace)), XKB_KEY_BackSpace);
  EXPECT_EQ(compiled.keysym(Keymap::code(NamedKey::enter)), XKB_KEY_Return);
  EXPECT_EQ(compiled.keysym(Keymap::code(NamedKey::left)), XKB_KEY_Left);
  EXPECT_EQ(compiled.keysym(keymap.code(U'\n')), XKB_KEY_Return);
}

TEST(Keymap, OnlyNewCharactersChangeTheKeymapAndTheOldestGivesWay) {
  Keymap keymap;
  keymap.code(U'a');
  EXPECT_EQ(keymap.generation(), 0u);  // ASCII always has a key
  keymap.code(U'가');
  keymap.code(U'가');
  EXPECT_EQ(keymap.generation(), 1u);
  // Fill every shared key, touching 가 again so it stays.
  const size_t shared = Keymap::sharedKeys();
  std::set<uint32_t> used;
  for (char32_t c = U'나'; c < U'나' + shared - 1; ++c) used.insert(keymap.code(c));
  const uint32_t ga = keymap.code(U'가');
  EXPECT_EQ(used.size(), shared - 1);
  const uint32_t newcomer = keymap.code(U'힣');  // no free key: the least recent (나) gives way
  EXPECT_NE(newcomer, ga);
  const CompiledKeymap compiled(keymap.text());
  ASSERT_TRUE(compiled.ok());
  EXPECT_EQ(compiled.character(newcomer), U'힣');
  EXPECT_EQ(compiled.character(ga), U'가');
}

// Every code the keyboard may press and what it means to a program that
// reads codes (browsers, X programs): a key that types the same character
// on a US keyboard, an editing key the keyboard means, or nothing at all.
TEST(Keymap, EveryCodeMeansOnlyWhatItTypes) {
  const std::string homes = " 1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
  // The US keyboard's code of each character above, in the same order.
  const std::vector<uint32_t> homeCodes{57, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 18,
                                        19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36,
                                        37, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};
  std::map<uint32_t, std::string> meaning;
  for (size_t i = 0; i < homes.size(); ++i) meaning[homeCodes[i]] = std::string(1, homes[i]);
  const std::map<uint32_t, std::string> named{{14, "BackSpace"}, {15, "Tab"},    {28, "Return"}, {103, "Up"},
                                              {105, "Left"},     {106, "Right"}, {108, "Down"}};
  meaning.insert(named.begin(), named.end());
  // Nothing: undefined codes, F13..F24, the ISO and Japanese writing keys.
  for (const uint32_t code : {84u, 86u, 89u, 124u, 195u, 196u, 197u, 198u, 199u, 240u}) meaning[code] = "";
  for (uint32_t code = 183; code <= 194; ++code) meaning[code] = "";
  std::vector<uint32_t> listed;
  for (const auto& [code, what] : meaning) listed.push_back(code);
  EXPECT_EQ(Keymap::codesInUse(), listed);

  // Codes that make programs act: Escape, modifiers, locks, F1..F12,
  // navigation and editing, the keypad, media, power and menus.
  std::set<uint32_t> acting{1,   29,  42,  54,  56,  58,  69,  70,  97,  99,  100, 102, 104, 107, 109, 110,
                            111, 113, 114, 115, 116, 119, 125, 126, 127, 139, 142, 143, 158, 159, 172};
  for (uint32_t code = 59; code <= 68; ++code) acting.insert(code);    // F1..F10
  acting.insert({87, 88});                                             // F11, F12
  for (uint32_t code = 71; code <= 83; ++code) acting.insert(code);    // keypad
  acting.insert({55, 96, 98, 117, 118, 121, 179, 180});                // keypad
  for (uint32_t code = 128; code <= 138; ++code) acting.insert(code);  // stop, undo, copy, paste, ...
  for (uint32_t code = 163; code <= 171; ++code) acting.insert(code);  // media
  for (const uint32_t code : Keymap::codesInUse()) EXPECT_FALSE(acting.count(code)) << code;

  // Compiled as a program compiles it, with every shared key taken: each
  // code types what the table says, and every code fits an X keycode.
  Keymap keymap;
  for (size_t i = 0; i < homes.size(); ++i) EXPECT_EQ(keymap.code(static_cast<char32_t>(homes[i])), homeCodes[i]);
  std::map<uint32_t, char32_t> shared;
  const std::u32string others = U"AZ!~가힣ㅋㅠ€😀";
  for (const char32_t c : others) shared[keymap.code(c)] = c;
  const CompiledKeymap compiled(keymap.text());
  ASSERT_TRUE(compiled.ok());
  for (const auto& [code, what] : meaning) {
    EXPECT_LE(code + 8, 255u);
    if (named.count(code)) {
      char name[32];
      xkb_keysym_get_name(compiled.keysym(code), name, sizeof name);
      EXPECT_EQ(name, what) << code;
    } else if (!what.empty()) {
      EXPECT_EQ(compiled.character(code), static_cast<char32_t>(what[0])) << code;
    } else if (shared.count(code)) {
      EXPECT_EQ(compiled.character(code), shared.at(code)) << code;
      EXPECT_EQ(meaning.at(code), "") << code;
    }
  }
  EXPECT_EQ(shared.size(), others.size());
}

// Compatibility jamo (ㅋㅋ, ㅠㅠ) go as Unicode keysyms: the legacy Hangul
// keysyms reach X programs as conjoining jamo, other characters.
TEST(Keymap, LoneJamoTypeThemselvesInXPrograms) {
  Keymap keymap;
  for (const char32_t jamo : {U'ㄱ', U'ㅋ', U'ㅠ', U'ㅣ', U'ㆎ'}) {
    EXPECT_EQ(keymap.keysym(keymap.code(jamo)), 0x1000000u + jamo) << static_cast<uint32_t>(jamo);
  }
}

}  // namespace
}  // namespace fumblo
