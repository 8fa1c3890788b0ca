#include "picking/key_history.h"

#include "picking/jamo_prior.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

// Enough keys for the longest context the model reads, and the boundary.
constexpr size_t kKept = JamoPrior::kOrder;

}  // namespace

void KeyHistory::restart() { context_.assign(1, JamoPrior::kBoundary); }

void KeyHistory::fired(const std::string& keyId, bool koreanPage) {
  if (keyId == keyid::kShift) return;
  if (keyId == keyid::kBack) {
    // The last key is taken back; past the word's start nothing is known
    // about the word the caret is now in.
    if (context_.size() > 1) {
      context_.pop_back();
    } else {
      context_.clear();
    }
    return;
  }
  if (keyId == keyid::kSpace || keyId == keyid::kReturn) {
    restart();
    return;
  }
  const auto symbol = koreanPage ? JamoPrior::symbolOf(keyId) : std::nullopt;
  if (!symbol) {
    // Another page's character or a function key: whatever follows begins
    // a new run of Korean.
    restart();
    return;
  }
  const bool syllable = !JamoPrior::isConsonant(*symbol) && !context_.empty() &&
                        context_.back() != JamoPrior::kBoundary && JamoPrior::isConsonant(context_.back());
  tapsWithoutSyllable_ = syllable ? 0 : tapsWithoutSyllable_ + 1;
  context_.push_back(*symbol);
  if (context_.size() > kKept) context_.erase(context_.begin());
}

}  // namespace fumblo
