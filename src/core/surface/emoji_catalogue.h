#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fumblo {

// The emoji the emoji page offers, in a fixed order: the ones Korean chat
// uses most first, then every emoji of the Unicode list by its groups. Each
// entry is one user-perceived character. Built once; nothing the user types
// changes it.
struct EmojiGroup {
  std::string name;
  std::vector<std::string> emoji;
};

// One page of the emoji page: a run of one group's emoji.
struct EmojiSheet {
  size_t group = 0;
  std::vector<std::string> emoji;
};

class EmojiCatalogue {
 public:
  // Emoji keys on one page: two rows of 8, and 6 between the paging keys.
  static constexpr size_t kRowWidth = 8;
  static constexpr size_t kPerSheet = 2 * kRowWidth + 6;

  static const std::vector<EmojiGroup>& groups();
  // How many groups there are, without building the list.
  static size_t groupCount();
  // Every group cut into pages; a group always starts a page of its own.
  static const std::vector<EmojiSheet>& sheets();
  // The first page of a group.
  static size_t firstSheetOf(size_t group);
};

}  // namespace fumblo
