/*
 * Counts which key follows which context in the words of a text, then turns the counts into the
 * byte format KeyPrior::fromBytes reads. Each line is split into words by the rules of its
 * alphabet, and both paths end in addWord, which fills one table of counts indexed by context
 * code. build smooths these counts from the shortest context to the longest and leaves the table
 * as it was, so more text may follow.
 */
#include "picking/key_prior_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "hangul/hangul.h"
#include "picking/key_prior.h"
#include "platform/hangul_characters.h"
#include "platform/utf8.h"

namespace fumblo {
namespace {

constexpr double kDiscount = 0.75;

// Low byte first, as readU32 in the loader expects.
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void KeyPriorBuilder::addText(const std::string& line) {
  if (alphabet_ == KeyPrior::Alphabet::english) {
    addEnglish(line);
  } else {
    addKorean(line);
  }
}

void KeyPriorBuilder::addEnglish(const std::string& line) {
  // A word is a run of Latin letters; anything else (digits, apostrophes,
  // other scripts) is typed off the letter page and so ends it.
  std::vector<uint8_t> word;
  for (const char c : line) {
    if (const auto symbol = KeyPrior::symbolOf(std::string(1, c)); symbol) {
      word.push_back(*symbol);
    } else {
      if (!word.empty()) addWord(word);
      word.clear();
    }
  }
  if (!word.empty()) addWord(word);
}

void KeyPriorBuilder::addKorean(const std::string& line) {
  std::vector<uint8_t> word;
  bool whole = true;  // every syllable of the word had keys
  const auto finish = [&] {
    if (!word.empty() && whole) addWord(word);
    word.clear();
    whole = true;
  };
  for (size_t i = 0; i < line.size();) {
    const size_t start = i;
    // Moves i past the character, which both ends the loop and gives the syllable's length in
    // bytes below.
    const auto c = nextCodePoint(line, i);
    if (!c || !isHangulSyllable(*c)) {
      finish();
      continue;
    }
    const auto tokens = hangul::decompose(std::string_view(line).substr(start, i - start));
    if (!tokens) {
      // The scan goes on to the word's end, so the word is dropped whole; counting it with a gap
      // would record key sequences nobody types.
      whole = false;
      continue;
    }
    for (const std::string& jamo : *tokens) {
      const auto symbol = KeyPrior::symbolOf(jamo);
      if (!symbol) {
        whole = false;
        break;
      }
      word.push_back(*symbol);
    }
  }
  finish();
}

void KeyPriorBuilder::addWord(const std::vector<uint8_t>& symbols) {
  std::vector<uint8_t> sequence{KeyPrior::kBoundary};
  sequence.insert(sequence.end(), symbols.begin(), symbols.end());
  sequence.push_back(KeyPrior::kBoundary);
  // Starts at 1 because the leading boundary is only context, while the closing one is predicted.
  // The keys {4, 18} give three predictions, counted under 2, 3 and 4 contexts.
  for (size_t at = 1; at < sequence.size(); ++at) {
    const size_t longest = std::min<size_t>(at, KeyPrior::kOrder - 1);
    for (size_t take = 0; take <= longest; ++take) {
      const uint32_t code = KeyPrior::contextCode(std::span(sequence).subspan(at - take, take));
      // Must come before the reference below is taken, since growing the table moves its rows.
      if (table_.size() <= code) table_.resize(code + 1);
      auto& counts = table_[code];
      if (counts.empty()) counts.assign(KeyPrior::kSymbols, 0);
      ++counts[sequence[at]];
    }
  }
  ++words_;
  keys_ += symbols.size();
}

std::string KeyPriorBuilder::build(uint32_t minCount) const {
  // Probabilities of every context, shortest first: each interpolates with
  // the context one key shorter (its oldest key dropped).
  std::map<uint32_t, std::vector<double>> probabilities;
  const auto total = [](const std::vector<uint32_t>& counts) {
    uint64_t sum = 0;
    for (const uint32_t c : counts) sum += c;
    return sum;
  };
  // Code of the context without its oldest key.
  const auto shorter = [](uint32_t code) {
    // Finds the place of the leading digit, the oldest key: 33 has place 28 and leaves 5, while a
    // one-key code leaves 0.
    uint32_t place = 1;
    while (place * 28 <= code) place *= 28;
    return code % place;
  };
  std::vector<uint32_t> order;
  for (uint32_t code = 0; code < table_.size(); ++code) {
    if (!table_[code].empty()) order.push_back(code);
  }
  // Codes grow with length, so a context's shorter one always comes first.
  for (const uint32_t code : order) {
    const std::vector<uint32_t>& counts = table_[code];
    const uint64_t n = total(counts);
    if (code != 0 && n < minCount) continue;
    std::vector<double> p(KeyPrior::kSymbols);
    if (code == 0) {
      for (int s = 0; s < KeyPrior::kSymbols; ++s) {
        // One is added to each count so that no symbol has probability 0, which would have no
        // finite cost and would spread to longer contexts.
        p[s] = (counts[s] + 1.0) / (static_cast<double>(n) + KeyPrior::kSymbols);
      }
    } else {
      // The shorter context is present, because addWord counts it whenever it counts the longer
      // one, so its total is at least as large and passes minCount too.
      const std::vector<double>& lower = probabilities.at(shorter(code));
      const auto seen = std::count_if(counts.begin(), counts.end(), [](uint32_t c) { return c > 0; });
      // The share taken from the seen symbols goes to the shorter context: counts 3 and 1 keep
      // 2.25/4 and 0.25/4, and rest is 1.5/4, so the row still sums to 1.
      const double rest = kDiscount * static_cast<double>(seen) / static_cast<double>(n);
      for (int s = 0; s < KeyPrior::kSymbols; ++s) {
        p[s] = std::max(counts[s] - kDiscount, 0.0) / static_cast<double>(n) + rest * lower[s];
      }
    }
    probabilities.emplace(code, std::move(p));
  }

  std::string out(KeyPrior::kMagic);
  out.push_back(static_cast<char>(KeyPrior::kOrder));
  out.push_back(static_cast<char>(KeyPrior::kSymbols));
  out.push_back(static_cast<char>(alphabet_));
  out.push_back('\0');
  putU32(out, static_cast<uint32_t>(probabilities.size()));
  // The map yields ascending codes, and the costs follow in the same order, so row i belongs to
  // code i.
  for (const auto& [code, p] : probabilities) putU32(out, code);
  for (const auto& [code, p] : probabilities) {
    for (const double q : p) {
      const double cost = std::round(-std::log2(q) * KeyPrior::kCostStep);
      out.push_back(static_cast<char>(static_cast<uint8_t>(std::clamp(cost, 0.0, 255.0))));
    }
  }
  return out;
}

}  // namespace fumblo
