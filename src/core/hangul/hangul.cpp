/*
 * Converts between jamo keystrokes and Hangul text in both directions. The string tables come
 * first, and their inverses and index lookups are derived from them, so a pair is written down
 * only once. assemble() reads a second, integer form of the same tables, built on first use, and
 * runs the tokens through a small state of initial, medial and final. decompose() undoes the
 * syllable arithmetic with the string tables and splits compounds into the keys that type them.
 * The order of the three lists is part of that arithmetic and must not change.
 */
#include "hangul/hangul.h"

#include <algorithm>
#include <array>

#include "platform/hangul_characters.h"
#include "platform/utf8.h"

namespace fumblo::hangul {
namespace {

constexpr int kMedials = 21;
constexpr int kFinals = 28;
constexpr int kPerInitial = kMedials * kFinals;  // 588

// A zero scalar stands for an empty string, which is how jongList() gets its "no final" entry at
// index 0.
std::vector<std::string> fromScalars(std::initializer_list<char32_t> scalars) {
  std::vector<std::string> out;
  for (const char32_t c : scalars) out.push_back(c == 0 ? std::string() : utf8Of(c));
  return out;
}

// Works only while the compounds in a table are distinct, since emplace keeps the first entry for
// a repeated key.
template <class Map>
std::unordered_map<std::string, Tokens> invert(const Map& pairs) {
  std::unordered_map<std::string, Tokens> out;
  for (const auto& [key, value] : pairs) {
    // Every key is two three-byte jamo.
    out.emplace(value, Tokens{key.substr(0, 3), key.substr(3, 3)});
  }
  return out;
}

using IndexMap = std::unordered_map<std::string, int>;

IndexMap indexMap(const std::vector<std::string>& list) {
  IndexMap m;
  for (size_t i = 0; i < list.size(); ++i) m.emplace(list[i], static_cast<int>(i));
  return m;
}

// Position lookups for the syllable arithmetic, built once.
const IndexMap& choIndex() {
  static const IndexMap table = indexMap(choList());
  return table;
}
const IndexMap& jungIndex() {
  static const IndexMap table = indexMap(jungList());
  return table;
}
const IndexMap& jongIndex() {
  static const IndexMap table = indexMap(jongList());
  return table;
}

}  // namespace

const std::vector<std::string>& choList() {
  static const auto table = fromScalars({0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                                         0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E});
  return table;
}

const std::vector<std::string>& jungList() {
  static const auto table = [] {
    std::vector<std::string> out;
    for (char32_t c = 0x314F; c <= 0x3163; ++c) out.push_back(utf8Of(c));
    return out;
  }();
  return table;
}

// ㄸ, ㅃ and ㅉ are left out because no syllable ends in them, so a consonant's index here differs
// from its index in choList().
const std::vector<std::string>& jongList() {
  static const auto table = fromScalars({0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A,
                                         0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145,
                                         0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E});
  return table;
}

const std::unordered_map<std::string, std::string>& vComb() {
  static const std::unordered_map<std::string, std::string> table{
      {"ㅗㅏ", "ㅘ"}, {"ㅗㅐ", "ㅙ"}, {"ㅗㅣ", "ㅚ"}, {"ㅜㅓ", "ㅝ"}, {"ㅜㅔ", "ㅞ"}, {"ㅜㅣ", "ㅟ"}, {"ㅡㅣ", "ㅢ"}};
  return table;
}

const std::unordered_map<std::string, std::string>& jComb() {
  static const std::unordered_map<std::string, std::string> table{
      {"ㄱㅅ", "ㄳ"}, {"ㄴㅈ", "ㄵ"}, {"ㄴㅎ", "ㄶ"}, {"ㄹㄱ", "ㄺ"}, {"ㄹㅁ", "ㄻ"}, {"ㄹㅂ", "ㄼ"},
      {"ㄹㅅ", "ㄽ"}, {"ㄹㅌ", "ㄾ"}, {"ㄹㅍ", "ㄿ"}, {"ㄹㅎ", "ㅀ"}, {"ㅂㅅ", "ㅄ"}};
  return table;
}

const std::unordered_map<std::string, Tokens>& vSplit() {
  static const auto table = invert(vComb());
  return table;
}

const std::unordered_map<std::string, Tokens>& jSplit() {
  static const auto table = invert(jComb());
  return table;
}

const std::unordered_set<std::string>& simpleVowels() {
  static const std::unordered_set<std::string> table{"ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ",
                                                     "ㅖ", "ㅗ", "ㅛ", "ㅜ", "ㅠ", "ㅡ", "ㅣ"};
  return table;
}

const std::unordered_map<std::string, std::string>& shiftMap() {
  static const std::unordered_map<std::string, std::string> table{
      {"ㅂ", "ㅃ"}, {"ㅈ", "ㅉ"}, {"ㄷ", "ㄸ"}, {"ㄱ", "ㄲ"}, {"ㅅ", "ㅆ"}, {"ㅐ", "ㅒ"}, {"ㅔ", "ㅖ"}};
  return table;
}

// Double finals such as ㄳ are not initials, so they do not count as consonants here.
bool isConsonant(std::string_view s) { return choIndex().count(std::string(s)) > 0; }

bool isSimpleVowel(std::string_view s) { return simpleVowels().count(std::string(s)) > 0; }

namespace {

constexpr char32_t kJamoFirst = kFirstCompatibilityJamo;
constexpr int kJamoCount = 0x3163 - kJamoFirst + 1;  // the 51 modern compatibility jamo, up to ㅣ
constexpr int kNone = -1;

// The composition tables re-indexed by jamo position (scalar - U+3131), so
// that composing a word does no string hashing or allocation per token.
struct JamoTables {
  // Each lookup is by jamo position. The first three give the index used in the syllable formula,
  // or kNone when the jamo cannot take that place.
  std::array<int, kJamoCount> cho{}, jung{}, jong{};
  std::array<bool, kJamoCount> simpleVowel{};
  // Row is the first half, column the second, and the value is the position of the fused jamo, or
  // kNone when the two do not combine.
  std::array<std::array<int, kJamoCount>, kJamoCount> vowelPair{}, finalPair{};
  std::array<int, kJamoCount> finalFirst{}, finalSecond{};
};

// Gives ㄱ position 0 and ㅣ position 50; anything but a single modern compatibility jamo gives
// kNone. Check for that before indexing, as kNone is -1.
int jamoPosition(std::string_view token) {
  const auto scalar = onlyCodePoint(token);
  if (!scalar || *scalar < kJamoFirst || *scalar >= kJamoFirst + kJamoCount) return kNone;
  return static_cast<int>(*scalar - kJamoFirst);
}

const JamoTables& jamoTables() {
  // kNone has to be filled in first, because the arrays start at 0 and 0 is a valid index and
  // position.
  static const JamoTables tables = [] {
    JamoTables t;
    t.cho.fill(kNone);
    t.jung.fill(kNone);
    t.jong.fill(kNone);
    t.finalFirst.fill(kNone);
    t.finalSecond.fill(kNone);
    for (auto& row : t.vowelPair) row.fill(kNone);
    for (auto& row : t.finalPair) row.fill(kNone);
    for (const auto& [text, index] : choIndex()) t.cho[jamoPosition(text)] = index;
    for (const auto& [text, index] : jungIndex()) t.jung[jamoPosition(text)] = index;
    for (const auto& [text, index] : jongIndex()) {
      // The empty "no final" entry has no jamo position; assemble() supplies its index 0 itself.
      if (!text.empty()) t.jong[jamoPosition(text)] = index;
    }
    for (const auto& v : simpleVowels()) t.simpleVowel[jamoPosition(v)] = true;
    for (const auto& [pair, fused] : vComb()) {
      t.vowelPair[jamoPosition(pair.substr(0, 3))][jamoPosition(pair.substr(3))] = jamoPosition(fused);
    }
    for (const auto& [pair, fused] : jComb()) {
      t.finalPair[jamoPosition(pair.substr(0, 3))][jamoPosition(pair.substr(3))] = jamoPosition(fused);
    }
    for (const auto& [fused, halves] : jSplit()) {
      t.finalFirst[jamoPosition(fused)] = jamoPosition(halves[0]);
      t.finalSecond[jamoPosition(fused)] = jamoPosition(halves[1]);
    }
    return t;
  }();
  return tables;
}

}  // namespace

// Between tokens, a final is held only when both an initial and a medial are. The branches below
// rely on this, and so does flush, which ignores the final of an incomplete syllable.
std::string assemble(const Tokens& tokens) {
  const JamoTables& t = jamoTables();
  std::string out;
  out.reserve(tokens.size() * 3);
  int initial = kNone, medial = kNone, final = kNone;  // jamo positions

  // Writes out the pending syllable and clears the state; with nothing pending it writes nothing.
  // For ㅎ, ㅏ, ㄴ the indexes are 18, 0 and 4, so the offset is (18 * 21 + 0) * 28 + 4 = 10588,
  // which is 한. A lone initial or medial is written as the jamo itself.
  const auto flush = [&] {
    if (initial != kNone && medial != kNone) {
      const int f = final == kNone ? 0 : t.jong[final];
      appendUtf8(out, kFirstHangulSyllable +
                          static_cast<char32_t>((t.cho[initial] * kMedials + t.jung[medial]) * kFinals + f));
    } else {
      if (initial != kNone) appendUtf8(out, kJamoFirst + static_cast<char32_t>(initial));
      if (medial != kNone) appendUtf8(out, kJamoFirst + static_cast<char32_t>(medial));
    }
    initial = medial = final = kNone;
  };

  for (const std::string& token : tokens) {
    const int j = jamoPosition(token);
    if (j != kNone && t.cho[j] != kNone) {
      if (initial == kNone && medial == kNone) {
        initial = j;
      } else if (final != kNone) {
        // After ㄹ a ㄱ fuses into ㄺ. A final that is already double has no pairs, so a third
        // consonant starts a new syllable.
        if (const int fused = t.finalPair[final][j]; fused != kNone) {
          final = fused;
        } else {
          flush();
          initial = j;
        }
      } else if (initial != kNone && medial != kNone) {
        // The consonant is taken as a final for now; a vowel right after it moves it to the next
        // syllable.
        if (t.jong[j] != kNone) {
          final = j;
        } else {  // ㄸ, ㅃ, ㅉ are never finals
          flush();
          initial = j;
        }
      } else {  // no clusters at the start of a syllable
        flush();
        initial = j;
      }
    } else if (j == kNone || !t.simpleVowel[j]) {
      // Compound vowels and double finals passed as one token also land here and are copied
      // through, since only single keystrokes compose.
      flush();
      out += token;
    } else if (final != kNone) {
      // The final (or the second half of a double final) starts the next syllable.
      int moved = final;
      // ㄷㅏㄹㄱ then ㅣ leaves 달 and starts 기, while ㄱㅏㄴ then ㅏ leaves 가 and starts 나. ㄲ and ㅆ are not
      // in jSplit(), so they move whole.
      if (t.finalFirst[final] != kNone) {
        moved = t.finalSecond[final];
        final = t.finalFirst[final];
      } else {
        final = kNone;
      }
      flush();
      initial = moved;
      medial = j;
    } else if (medial == kNone) {
      // The initial may be missing here: a vowel typed alone is held too, so ㅗ then ㅏ still
      // becomes ㅘ.
      medial = j;
    } else if (const int fused = t.vowelPair[medial][j]; fused != kNone) {
      medial = fused;
    } else {
      flush();
      medial = j;
    }
  }
  flush();
  return out;
}

std::optional<Tokens> decompose(std::string_view ch) {
  const auto scalar = onlyCodePoint(ch);
  if (!scalar) return std::nullopt;
  const char32_t u = *scalar;
  // 닭 has offset 1773: 1773 / 588 = 3 gives ㄷ, the remainder 9 / 28 = 0 gives ㅏ, and 1773 % 28 = 9
  // gives ㄺ, split into ㄹ and ㄱ. The result is ㄷ, ㅏ, ㄹ, ㄱ.
  if (isHangulSyllable(u)) {
    const int s = static_cast<int>(u - kFirstHangulSyllable);
    Tokens out{choList()[s / kPerInitial]};
    const std::string& medial = jungList()[(s % kPerInitial) / kFinals];
    if (const auto split = vSplit().find(medial); split != vSplit().end()) {
      out.insert(out.end(), split->second.begin(), split->second.end());
    } else {
      out.push_back(medial);
    }
    if (const int f = s % kFinals; f != 0) {
      const std::string& final = jongList()[f];
      if (const auto split = jSplit().find(final); split != jSplit().end()) {
        out.insert(out.end(), split->second.begin(), split->second.end());
      } else {
        out.push_back(final);
      }
    }
    return out;
  }
  const std::string text(ch);
  if (isConsonant(text) || isSimpleVowel(text)) return Tokens{text};
  // A lone ㅘ can be typed as ㅗ and ㅏ, but a lone ㄳ cannot, because assemble() joins finals only
  // after a vowel; it gives nothing.
  if (const auto split = vSplit().find(text); split != vSplit().end()) return split->second;
  return std::nullopt;
}

}  // namespace fumblo::hangul
