#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picking/key_prior.h"
#include "surface/page.h"

namespace fumblo {

// What the picker's language knowledge may look at: the keys of the word
// being typed on a letter page (after the boundary before it), how many
// letter taps in a row have made no syllable on the Korean page (ㅋㅋㅋ,
// ㅠㅠ), and how well each page's model has foreseen the keys typed lately.
//
// That last is the trust in the model: the chance that the recent keys are
// words of the kind the model was counted from rather than keys it knows
// nothing of (random jamo, English typed on the Korean page, code). Each
// key typed weighs the model's chance of it against a guess that knows no
// language (every key alike); the trust leans toward whichever foresaw the
// key better, and may always turn back, so a few surprising keys lower it
// and a few ordinary words raise it again. The chance of the next key is
// then the two mixed by the trust (foreseen): a model that has been wrong
// lately has little say, and never rules a key out.
class KeyHistory {
 public:
  // Share of the trust that may move to the other side on every key: how
  // quickly the trust turns back when the kind of input changes.
  static constexpr double kSwitch = 0.03;

  // The view reports each key it fires, the page it fired on, and that
  // page's model (may be null: then nothing is learned about trust).
  void fired(const std::string& keyId, Page page, const KeyPrior* model);
  // The insertion point moved or the field changed: a new word starts.
  void restart();

  // Symbols since the word's start, oldest first; the boundary first when
  // the start is known.
  const std::vector<uint8_t>& context() const { return context_; }
  int tapsWithoutSyllable() const { return tapsWithoutSyllable_; }
  // Between kSwitch and 1 - kSwitch; the most while nothing was surprising.
  double modelTrust(KeyPrior::Alphabet alphabet) const { return trust_[static_cast<size_t>(alphabet)]; }
  // The chance that the symbol comes next in the word: the model's where
  // the input is of its kind (by the trust), every symbol alike elsewhere.
  double foreseen(const KeyPrior& model, uint8_t symbol) const;

 private:
  void weigh(const KeyPrior& model, uint8_t symbol);
  // The model's chance of the symbol, taken as right nine keys in ten.
  double modelChance(const KeyPrior& model, uint8_t symbol) const;

  std::vector<uint8_t> context_ = {0};
  Page page_ = Page::hangul;  // the page the context was typed on
  int tapsWithoutSyllable_ = 0;
  std::array<double, 2> trust_ = {1 - kSwitch, 1 - kSwitch};
};

}  // namespace fumblo
