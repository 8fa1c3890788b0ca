#pragma once

#include <optional>
#include <vector>

#include "picking/key_prior.h"
#include "picking/key_history.h"
#include "surface/picker.h"

namespace fumblo {

class Learner;

// Which picker decides the keys: the designed one (function keys own their
// frames, letters by learned distance) or the smart one (below).
enum class PickerChoice { designed, smart };

// How much the language counts against the touch on this page: little
// after a run of Korean taps that made no syllable. How much of the
// language is the model's follows its trust (KeyHistory::foreseen).
double priorWeight(Page page, const KeyHistory& history);

// The smart picker: every key of a letter page, function keys included, is
// scored by how likely the touch is for it (a letter around its centre moved
// by the learned offset, a function key anywhere a letter's width inside
// its frame; the thumb's scatter as the learner measured it), times how
// likely the key is next (prior: the page's model, may be null, mixed with
// an even guess as far as the model has been wrong lately), raised to
// priorWeight, and the best wins. A key touched only a few times is taken
// to be missed as the others are, until its own touches tell otherwise. The prior can
// never outweigh a touch well inside a key. The raw key is the designed
// picker's plain nearest key. Other pages: the designed picker.
std::optional<Pick> pickKeySmart(const std::vector<Key>& keys, Page page, Point p, const Learner* learner,
                                 const KeyPrior* prior, const KeyHistory& history);

}  // namespace fumblo
