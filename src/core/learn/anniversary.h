#pragma once

#include <cstdint>
#include <string>

namespace fumblo {

// The two lines of a banner.
struct BannerText {
  std::string title;
  std::string sub;
  bool operator==(const BannerText&) const = default;
};

// Milestones as anniversaries: the texts of their banners.
namespace anniversary {

std::string tag(int64_t n);
BannerText countText(const std::string& themeId, int64_t n);
BannerText reportText(int64_t n);
BannerText dayText(int64_t n);

}  // namespace anniversary
}  // namespace fumblo
