#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fumblo {

// How likely each letter key is next, given the keys typed so far in the
// word: a fixed n-gram model over key positions, built once from text of one
// language and shipped as data. It knows nothing the user typed.
//
// Symbols: 0 is the word boundary (the space before a word, the space or
// return after it); 1..26 are the letter keys in layout order, the same
// positions on both letter pages: on the Korean page a doubled consonant or
// shifted vowel counts as its key, on the English page a capital as its
// letter.
class KeyPrior {
 public:
  // Which page's words the model was counted from.
  enum class Alphabet : uint8_t { korean = 0, english = 1 };

  static constexpr int kOrder = 5;  // up to 4 symbols of context
  static constexpr int kSymbols = 27;
  static constexpr uint8_t kBoundary = 0;
  static constexpr std::string_view kMagic = "FJP1";
  // The shipped models' file names among the models.
  static inline const std::string kFileName = "ko-jamo.fjp";
  static inline const std::string kEnglishFileName = "en-letters.fjp";
  static constexpr double kCostStep = 8;  // stored costs are -log2(p) * 8, rounded

  // The symbol of a key id ("ㅂ", "ㅃ", "q" and "Q" alike), or none for any
  // other key.
  static std::optional<uint8_t> symbolOf(std::string_view keyId);
  // The Korean page's key of a symbol.
  static const std::string& keyOf(uint8_t symbol);
  static bool isConsonant(uint8_t symbol);

  // Reads a model; a file that is not one gives none and says why.
  static std::optional<KeyPrior> fromBytes(std::string_view bytes, std::string* error = nullptr);
  // The model in a file, read once per process and shared read-only; none
  // when the file is missing, damaged or a model of another alphabet.
  static std::shared_ptr<const KeyPrior> shared(const std::filesystem::path& file, Alphabet alphabet);

  Alphabet alphabet() const { return alphabet_; }

  // ln P(symbol | context): context holds the symbols before, oldest first
  // (only the last four count); the longest context the model keeps decides.
  double logProb(std::span<const uint8_t> context, uint8_t symbol) const;

  size_t contexts() const { return codes_.size(); }
  // Bytes the model takes in memory.
  size_t memoryBytes() const { return codes_.capacity() * sizeof(uint32_t) + costs_.capacity(); }

  // A context as one number: base-28 digits of symbol + 1, newest first, so
  // contexts of different lengths never share a code.
  static uint32_t contextCode(std::span<const uint8_t> context);

 private:
  KeyPrior() = default;
  Alphabet alphabet_ = Alphabet::korean;
  std::vector<uint32_t> codes_;  // sorted context codes
  std::vector<uint8_t> costs_;   // kSymbols costs per context
};

}  // namespace fumblo
