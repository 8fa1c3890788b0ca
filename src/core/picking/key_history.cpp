#include "picking/key_history.h"

#include <algorithm>
#include <cmath>

#include "surface/key_ids.h"

namespace fumblo {
namespace {

// Enough keys for the longest context the model reads, and the boundary.
constexpr size_t kKept = KeyPrior::kOrder;
// A guess that knows no language: every symbol alike.
constexpr double kUniform = 1.0 / KeyPrior::kSymbols;
// The model is taken to foresee nine keys in ten and to know nothing of the
// tenth: a key it held all but impossible (the end of a rare word) lowers
// the trust tenfold at most, rather than wiping it out.
constexpr double kModelShare = 0.9;

}  // namespace

void KeyHistory::restart() { context_.assign(1, KeyPrior::kBoundary); }

double KeyHistory::modelChance(const KeyPrior& model, uint8_t symbol) const {
  return kModelShare * std::exp(model.logProb(context_, symbol)) + (1 - kModelShare) * kUniform;
}

double KeyHistory::foreseen(const KeyPrior& model, uint8_t symbol) const {
  const double trust = modelTrust(model.alphabet());
  return trust * modelChance(model, symbol) + (1 - trust) * kUniform;
}

void KeyHistory::weigh(const KeyPrior& model, uint8_t symbol) {
  // Nothing is known of a word whose start was backed past.
  if (context_.empty()) return;
  double& trust = trust_[static_cast<size_t>(model.alphabet())];
  const double right = trust * modelChance(model, symbol), wrong = (1 - trust) * kUniform;
  const double after = right / (right + wrong);
  trust = (1 - kSwitch) * after + kSwitch * (1 - after);
}

void KeyHistory::fired(const std::string& keyId, Page page, const KeyPrior* model) {
  const auto function = keyid::functionKeyOf(keyId);
  if (function == keyid::FunctionKey::shift) return;
  const bool modelFits =
      model && isLetterPage(page) &&
      model->alphabet() == (page == Page::english ? KeyPrior::Alphabet::english : KeyPrior::Alphabet::korean);
  if (function == keyid::FunctionKey::back) {
    // The last key is taken back; past the word's start nothing is known
    // about the word the caret is now in.
    if (context_.size() > 1) {
      context_.pop_back();
    } else {
      context_.clear();
    }
    return;
  }
  if (function == keyid::FunctionKey::space || function == keyid::FunctionKey::returnKey) {
    // The end of a word the model saw typed tells how well it knew it.
    if (modelFits && page == page_ && !context_.empty() && context_.back() != KeyPrior::kBoundary) {
      weigh(*model, KeyPrior::kBoundary);
    }
    restart();
    page_ = page;
    return;
  }
  const auto symbol = isLetterPage(page) ? KeyPrior::symbolOf(keyId) : std::nullopt;
  if (!symbol) {
    // Another page's character or a function key: whatever follows begins
    // a new word.
    restart();
    return;
  }
  if (page != page_) {
    restart();
    page_ = page;
  }
  if (modelFits) weigh(*model, *symbol);
  if (page == Page::hangul) {
    const bool syllable = !KeyPrior::isConsonant(*symbol) && !context_.empty() &&
                          context_.back() != KeyPrior::kBoundary && KeyPrior::isConsonant(context_.back());
    tapsWithoutSyllable_ = syllable ? 0 : tapsWithoutSyllable_ + 1;
  }
  context_.push_back(*symbol);
  if (context_.size() > kKept) context_.erase(context_.begin());
}

}  // namespace fumblo
