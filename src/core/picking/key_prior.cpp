/*
 * Turns key ids into symbol numbers, loads an n-gram table of rounded costs from bytes, and
 * answers how likely a symbol is after a context. Loading checks the layout before handing out a
 * model, and the lookup leans on those checks. A context's packed code is found by binary search,
 * and its position picks the row of costs.
 */
#include "picking/key_prior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "hangul/hangul.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

// The Korean page's letter keys, row by row.
const std::array<std::string, KeyPrior::kSymbols>& keys() {
  // A key's place here is its symbol number, which also indexes the costs in a model, so
  // reordering the entries would misread existing models.
  static const std::array<std::string, KeyPrior::kSymbols> k{" ",  "ㅂ", "ㅈ", "ㄷ", "ㄱ", "ㅅ", "ㅛ", "ㅕ", "ㅑ",
                                                             "ㅐ", "ㅔ", "ㅁ", "ㄴ", "ㅇ", "ㄹ", "ㅎ", "ㅗ", "ㅓ",
                                                             "ㅏ", "ㅣ", "ㅋ", "ㅌ", "ㅊ", "ㅍ", "ㅠ", "ㅜ", "ㅡ"};
  return k;
}

// Reads the low byte first, whatever the machine's own order; the caller must have checked that
// four bytes remain.
uint32_t readU32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

std::optional<uint8_t> KeyPrior::symbolOf(std::string_view keyId) {
  std::string id(keyId);
  if (id.size() == 1 && id[0] >= 'A' && id[0] <= 'Z') id[0] = static_cast<char>(id[0] - 'A' + 'a');
  if (const auto english = keyid::en2ko().find(id); english != keyid::en2ko().end()) id = english->second;
  for (const auto& [base, shifted] : hangul::shiftMap()) {
    if (shifted == id) id = base;
  }
  const auto& k = keys();
  // Starts at 1, so a space yields none rather than the boundary.
  for (uint8_t s = 1; s < kSymbols; ++s) {
    if (k[s] == id) return s;
  }
  return std::nullopt;
}

const std::string& KeyPrior::keyOf(uint8_t symbol) { return keys().at(symbol); }

bool KeyPrior::isConsonant(uint8_t symbol) { return symbol != kBoundary && hangul::isConsonant(keyOf(symbol)); }

uint32_t KeyPrior::contextCode(std::span<const uint8_t> context) {
  const size_t n = std::min<size_t>(context.size(), kOrder - 1);
  uint32_t code = 0;
  // Digits run from 1 to 27, never 0, which keeps lengths apart: {0, 4} gives 1 * 28 + 5 = 33, {4}
  // alone gives 5.
  for (size_t i = 0; i < n; ++i) code = code * 28 + context[context.size() - n + i] + 1u;
  return code;
}

std::optional<KeyPrior> KeyPrior::fromBytes(std::string_view bytes, std::string* error) {
  const auto bad = [&](const std::string& why) -> std::optional<KeyPrior> {
    if (error) *error = why;
    return std::nullopt;
  };
  constexpr size_t kHeader = 12;
  if (bytes.size() < kHeader || bytes.substr(0, 4) != kMagic) return bad("not a key model (no FJP1 header)");
  if (static_cast<unsigned char>(bytes[4]) != kOrder || static_cast<unsigned char>(bytes[5]) != kSymbols) {
    return bad("a key model of another order or number of keys");
  }
  const auto alphabet = static_cast<unsigned char>(bytes[6]);
  if (alphabet > static_cast<unsigned char>(Alphabet::english) || bytes[7] != 0) {
    return bad("a key model of an unknown alphabet");
  }
  const uint32_t count = readU32(bytes, 8);
  const size_t expected = kHeader + size_t{count} * (4 + kSymbols);
  // Tested before anything is reserved or read by count, so a false count cannot lead past the
  // end: two contexts need exactly 12 + 2 * 31 = 74 bytes.
  if (bytes.size() != expected) return bad("a key model of the wrong length");
  KeyPrior prior;
  prior.alphabet_ = static_cast<Alphabet>(alphabet);
  prior.codes_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) prior.codes_.push_back(readU32(bytes, kHeader + 4 * size_t{i}));
  // logProb needs sorted codes for its binary search, and code 0 in front as its last resort.
  if (!std::is_sorted(prior.codes_.begin(), prior.codes_.end()) || count == 0 || prior.codes_.front() != 0) {
    return bad("a key model whose contexts are out of order or lack the empty one");
  }
  const size_t costsAt = kHeader + 4 * size_t{count};
  prior.costs_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(costsAt), bytes.end());
  return prior;
}

std::shared_ptr<const KeyPrior> KeyPrior::shared(const std::filesystem::path& file, Alphabet alphabet) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::weak_ptr<const KeyPrior>> loaded;
  const std::lock_guard lock(mutex);
  // The map holds weak references: a model is freed with its last user and read again at the next
  // call.
  if (auto kept = loaded[file].lock()) return kept->alphabet() == alphabet ? kept : nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto prior = fromBytes(bytes.str());
  if (!prior || prior->alphabet() != alphabet) return nullptr;
  auto model = std::make_shared<const KeyPrior>(std::move(*prior));
  loaded[file] = model;
  return model;
}

double KeyPrior::logProb(std::span<const uint8_t> context, uint8_t symbol) const {
  const size_t n = std::min<size_t>(context.size(), kOrder - 1);
  // Longest kept context first; the empty context is always kept.
  for (size_t take = n + 1; take-- > 0;) {
    const uint32_t code = contextCode(context.subspan(context.size() - take));
    const auto it = std::lower_bound(codes_.begin(), codes_.end(), code);
    if (it == codes_.end() || *it != code) continue;
    const size_t row = static_cast<size_t>(it - codes_.begin());
    const double cost = costs_[row * kSymbols + symbol];
    // A cost of 24 is 3 bits, so p = 1/8 and the result is about -2.08. No back-off weight is
    // needed, since the builder has already mixed shorter contexts into each row.
    return -cost / kCostStep * std::log(2.0);
  }
  return -255 / kCostStep * std::log(2.0);
}

}  // namespace fumblo
