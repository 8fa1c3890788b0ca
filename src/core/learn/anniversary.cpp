/*
 * Builds the title and second line of banners. Count banners look up a pair of templates by theme
 * id and fill in their marks; report and day banners are joined directly around the number.
 */
#include "learn/anniversary.h"

#include <map>
#include <utility>

namespace fumblo::anniversary {
namespace {

using Templates = std::pair<std::string, std::string>;

const std::map<std::string, Templates>& countCopy() {
  static const std::map<std::string, Templates> copy{
      {"default", {"{t}! 오타 {n}개 기념일", "몽돌이랑 같이 고쳤어요"}},
      {"oled", {"{t}. 오타 {n}개", "조용히, 확실하게 고쳤어요"}},
      {"mint", {"{t}~ 오타 {n}개", "톡 쏘게 고쳐드렸어요"}},
      {"peach", {"{t}! 오타 {n}개 말랑하게", "복숭아처럼 폭신하게 고쳤어요"}},
      {"lime", {"{t}! 오타 {n}개", "새싹처럼 쑥쑥 맞춰지는 중"}},
      {"lavender", {"{t}♡ 오타 {n}개", "향기롭게 고쳐줬어요"}},
      {"coral", {"{t}! 밤 {n}톨 모았다", "오타 {n}개 고쳤어요"}},
      {"yellow", {"{t}! 은행잎 {n}장", "오타 {n}개 고쳤어요"}},
      {"winter", {"{t}! 눈송이 {n}개", "오타 {n}개 고쳤어요"}},
      {"red", {"{t}! 메리 오타마스", "오타 {n}개 고쳤어요"}},
  };
  return copy;
}

// The search resumes after the inserted text, so a replacement is not scanned again. An empty
// search string would never finish.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// For 100 in the coral theme, "{t}! 밤 {n}톨 모았다" becomes "100일! 밤 100톨 모았다".
std::string fill(const std::string& tmpl, int64_t n) {
  return replaceAll(replaceAll(tmpl, "{t}", tag(n)), "{n}", std::to_string(n));
}

}  // namespace

// Named numbers are tested first, so 1000 gives "천일" while 999 gives "999일" and 1001 gives
// "1001개".
std::string tag(int64_t n) {
  if (n == 22) return "투투";
  if (n == 365) return "1주년";
  if (n == 1000) return "천일";
  return std::to_string(n) + (n > 999 ? "개" : "일");
}

// An unknown theme id falls back to the "default" entry, which must stay in the table because at()
// throws without it.
BannerText countText(const std::string& themeId, int64_t n) {
  const auto found = countCopy().find(themeId);
  const Templates& t = found != countCopy().end() ? found->second : countCopy().at("default");
  return {fill(t.first, n), fill(t.second, n)};
}

BannerText reportText(int64_t n) {
  return {"📊 오타 " + std::to_string(n) + "개 리포트 도착!", "몽돌이를 꾹 누르고 위쪽 📊를 눌러 보세요"};
}

BannerText dayText(int64_t n) {
  return {n == 365 ? std::string("몽돌이와 만난 지 1년") : "몽돌이와 만난 지 " + std::to_string(n) + "일",
          "오늘도 네 엄지 편이야"};
}

}  // namespace fumblo::anniversary
