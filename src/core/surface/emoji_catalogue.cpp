#include "surface/emoji_catalogue.h"

#include <algorithm>
#include <iterator>

namespace fumblo {
namespace {

// A group name, or an emoji of the group named last.
struct EmojiEntry {
  const char* group;
  const char* emoji;
};

constexpr EmojiEntry kUnicodeEmoji[] = {
#include "emoji_data.inc"
};

// What Korean chat sends most: laughing (ㅋㅋ), crying (ㅠㅠ), hearts,
// thumbs up, bowing and thanks. Every one is also in its Unicode group.
constexpr const char* kFavourites[] = {
    "😂", "🤣", "😆", "😭", "🥹",          "😢", "🥲", "😊",    "🥰", "😍", "❤️",
    "💕", "👍",    "🙏", "🙇", "🙇‍♀️", "👏", "😅",    "🤔", "😮",    "🎉", "🔥",
};

}  // namespace

const std::vector<EmojiGroup>& EmojiCatalogue::groups() {
  static const std::vector<EmojiGroup> table = [] {
    std::vector<EmojiGroup> out;
    out.push_back({"Favourites", {std::begin(kFavourites), std::end(kFavourites)}});
    for (const EmojiEntry& entry : kUnicodeEmoji) {
      if (entry.group) {
        out.push_back({entry.group, {}});
      } else if (out.size() > 1) {
        out.back().emoji.emplace_back(entry.emoji);
      }
    }
    return out;
  }();
  return table;
}

size_t EmojiCatalogue::groupCount() {
  size_t count = 1;  // the favourites
  for (const EmojiEntry& entry : kUnicodeEmoji) count += entry.group ? 1 : 0;
  return count;
}

const std::vector<EmojiSheet>& EmojiCatalogue::sheets() {
  static const std::vector<EmojiSheet> table = [] {
    std::vector<EmojiSheet> out;
    const auto& all = groups();
    for (size_t g = 0; g < all.size(); ++g) {
      const auto& emoji = all[g].emoji;
      for (size_t start = 0; start < emoji.size(); start += kPerSheet) {
        const size_t end = std::min(emoji.size(), start + kPerSheet);
        out.push_back(
            {g,
             {emoji.begin() + static_cast<std::ptrdiff_t>(start), emoji.begin() + static_cast<std::ptrdiff_t>(end)}});
      }
    }
    return out;
  }();
  return table;
}

size_t EmojiCatalogue::firstSheetOf(size_t group) {
  const auto& all = sheets();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].group == group) return i;
  }
  return 0;
}

}  // namespace fumblo
