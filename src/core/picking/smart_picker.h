#pragma once

#include <optional>
#include <vector>

#include "picking/jamo_prior.h"
#include "picking/key_history.h"
#include "surface/picker.h"

namespace fumblo {

class Learner;

// Which picker decides the keys: the designed one (function keys own their
// frames, letters by learned distance) or the smart one (below).
enum class PickerChoice { designed, smart };

// The smart picker: every key of a letter page, function keys included, is
// scored by how likely the touch is for it (a letter around its centre moved
// by the learned offset, a function key anywhere a letter's width inside
// its frame; the thumb's scatter shaped by its learned ratio), times how
// likely the key is next in Korean (prior, Korean page only, may be null),
// and the best wins. The prior counts for less after taps that make no
// syllables, and can never outweigh a touch well inside a key. The raw key
// is the designed picker's plain nearest key. Other pages: the designed
// picker.
std::optional<Pick> pickKeySmart(const std::vector<Key>& keys, Page page, Point p, const Learner* learner,
                                 const JamoPrior* prior, const KeyHistory& history);

}  // namespace fumblo
