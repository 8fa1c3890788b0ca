#include "wayland/field_answers.h"

#include <algorithm>

namespace fumblo {

std::optional<AppliedEdits> AnswerReading::applied(const TextAround& said, size_t sent) const {
  const TextAround plainSaid = withPlainSpaces(said);
  const auto& waiting = prediction_.waiting();
  for (size_t i = 0; i < sent && i < waiting.size(); ++i) {
    const auto& predicted = waiting[i];
    if (!predicted) continue;
    if (sameAround(said, *predicted)) return AppliedEdits{i + 1, ToldAs::exactly};
    const TextAround plainPredicted = withPlainSpaces(*predicted);
    const bool told = tellsWithPreedit(plainSaid, plainPredicted) || windowOfOnly(plainSaid, plainPredicted);
    if (told) return AppliedEdits{i + 1, ToldAs::otherwise};
    if (sameText(plainSaid, plainPredicted)) return AppliedEdits{i + 1, ToldAs::cursorLagging};
    if (masked_ && sameLengths(said, *predicted)) return AppliedEdits{i + 1, ToldAs::otherwise};
  }
  return std::nullopt;
}

bool AnswerReading::unchanged(const TextAround& said) const {
  const auto& known = prediction_.known();
  if (!known) return false;
  const TextAround plainSaid = withPlainSpaces(said);
  const TextAround plainKnown = withPlainSpaces(*known);
  return tellsWithPreedit(plainSaid, plainKnown) || windowOf(plainSaid, plainKnown) ||
         (masked_ && sameLengths(said, *known));
}

bool AnswerReading::former(const TextAround& said) const {
  const TextAround plainSaid = withPlainSpaces(said);
  const auto& former = prediction_.former();
  return std::any_of(former.begin(), former.end(),
                     [&](const TextAround& old) { return sameAround(plainSaid, withPlainSpaces(old)); });
}

bool AnswerReading::tellsWithPreedit(const TextAround& field, const TextAround& text) const {
  if (sameAround(field, text)) return true;
  return std::any_of(recentPreedits_.begin(), recentPreedits_.end(), [&](const std::string& preedit) {
    // A browser may tell a preedit it showed as if it were text, before
    // the cursor or after it.
    TextAround shown = text;
    shown.before += preedit;
    if (sameAround(field, shown) || windowOfOnly(field, shown)) return true;
    TextAround ahead = text;
    ahead.after.insert(0, preedit);
    if (sameAround(field, ahead) || windowOfOnly(field, ahead)) return true;
    // Or, while the preedit shows, take it out of its text from before the
    // preedit was there: as many characters go from after the cursor.
    if (!preeditShows_) return false;
    TextAround cut = text;
    cut.after.erase(0, utf8Prefix(cut.after, codePoints(preedit).size()));
    return cut.after != text.after && sameAround(field, cut);
  });
}

bool AnswerReading::windowOfOnly(const TextAround& field, const TextAround& text) const {
  // A window the field's last known text shows as well tells nothing new.
  const auto& known = prediction_.known();
  return windowOf(field, text) && !(known && windowOf(field, withPlainSpaces(*known)));
}

}  // namespace fumblo
