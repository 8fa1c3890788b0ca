/*
 * Reads one stored JSON snapshot and turns it into the counts, arrows and Korean lines of the
 * report screen. reload() fills report_, and the getters look their values up in it on each call,
 * falling back to 0, an empty value or "·" when a field is absent or has the wrong type. The
 * language switch picks which array slots and which confusion pairs count. Wiping takes two routes
 * to the same end state: a second press in the keyboard, or a question and confirmReset() in the
 * app; both drop report_ and set didReset_.
 */
#include "report/report_model.h"

#include <algorithm>
#include <cmath>

#include "learn/learn_data.h"

namespace fumblo {
namespace {

using nlohmann::json;

// The pointer aims into report_, so it holds only until report_ is reset or reloaded; callers use
// it at once and don't keep it. Null stands for both no report and no such field, which lets a
// getter handle the two in one test.
const json* member(const std::optional<json>& report, const char* name) {
  if (!report) return nullptr;
  const auto it = report->find(name);
  return it == report->end() ? nullptr : &*it;
}

bool hasNonAscii(const std::string& s) {
  // The cast matters where char is signed: UTF-8 bytes above 127 would be negative there and never
  // pass the comparison.
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
}

std::vector<std::string> splitAt(const std::string& s, char separator) {
  // Starts with one empty part, so the result is never empty and empty pieces are kept: "a>" gives
  // "a" and "", and ">>a" gives three parts.
  std::vector<std::string> parts(1);
  for (const char c : s) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// An empty result means the count has no name, and reached() then leaves out the parentheses.
std::string countName(int64_t n) {
  if (n == 22) return "투투";
  if (n == 365) return "1주년";
  if (n == 1000) return "천일";
  return {};
}

}  // namespace

// The store and the clock are kept as references and must outlive the model; the day formatter is
// shared. The stored flag says "off", so it is inverted here and again in setToastOn().
ReportModel::ReportModel(const ThemeStore& store, const MainQueue& clock, std::shared_ptr<const DayFormatter> days,
                         bool inKeyboard, std::string progress, std::function<void()> onClose,
                         std::function<void()> onReset)
    : store_(store),
      clock_(clock),
      days_(std::move(days)),
      inKeyboard_(inKeyboard),
      progress_(std::move(progress)),
      onClose_(std::move(onClose)),
      onReset_(std::move(onReset)),
      toastOn_(!store.flag(ThemeStore::kToastOff)) {
  reload();
}

void ReportModel::reload() {
  report_ = store_.loadReport();
  // A snapshot without "at" counts as no report, so hasReport() turns false and the screen shows
  // the waiting text. JSON that isn't an object fails the same test.
  if (report_ && !report_->contains("at")) report_.reset();
}

int64_t ReportModel::at() const {
  const json* v = member(report_, "at");
  return v && v->is_number_integer() ? v->get<int64_t>() : 0;
}

std::string ReportModel::date() const {
  const json* v = member(report_, "date");
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Sums 14 days back from the report's own date, not from today, so an old report keeps its
// numbers; the clock steps in only when the date doesn't parse. For 2026-01-14, n = 0 to 6 covers
// January 14 to 8 and n = 7 to 13 covers January 7 to 1.
std::pair<int64_t, int64_t> ReportModel::weekFixes() const {
  const json* daily = member(report_, "daily");
  // Each day's array holds the Korean fixes at index 1 and the English ones at index 3. A shorter
  // array is skipped below and adds nothing.
  const size_t position = english_ ? 3 : 1;
  const auto end = days_->parse(date()).value_or(clock_.now());
  int64_t thisWeek = 0, weekBefore = 0;
  if (!daily || !daily->is_object()) return {0, 0};
  for (int n = 0; n < 14; ++n) {
    const auto day = days_->dayKeyAddingDays(end, -n);
    if (!day) continue;
    const auto it = daily->find(*day);
    if (it == daily->end() || !it->is_array() || it->size() <= position) continue;
    const json& v = (*it)[position];
    const int64_t count = v.is_number_integer() ? v.get<int64_t>() : 0;
    (n < 7 ? thisWeek : weekBefore) += count;
  }
  return {thisWeek, weekBefore};
}

int64_t ReportModel::total(const std::string& key) const {
  const json* v = member(report_, key.c_str());
  if (!v || !v->is_array()) return 0;
  // Totals are pairs with Korean first and English second, unlike the daily arrays.
  const size_t index = english_ ? 1 : 0;
  if (v->size() <= index || !(*v)[index].is_number_integer()) return 0;
  return (*v)[index].get<int64_t>();
}

std::vector<Confusion> ReportModel::topConf() const {
  std::vector<Confusion> out;
  const json* conf = member(report_, "conf");
  if (!conf || !conf->is_object()) return out;
  for (const auto& [key, value] : conf->items()) {
    if (!value.is_number_integer() || value.get<int64_t>() <= 0) continue;
    // A key reads typed, then '>', then meant: "ㅂ>ㅈ" with 12 becomes target ㅈ, typed ㅂ, count 12.
    // A pair that involves the '>' character itself splits into more than two parts and is
    // dropped.
    const auto parts = splitAt(key, '>');
    if (parts.size() != 2) continue;
    // The typed key alone decides the language: non-ASCII is skipped in English, pure ASCII in
    // Korean.
    if (hasNonAscii(parts[0]) == english_) continue;  // the other language
    out.push_back({parts[1], parts[0], value.get<int64_t>()});
  }
  // Stable, so equal counts keep the JSON object's key order and the list doesn't shuffle between
  // draws. Cutting to five has to come after the sort.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
  if (out.size() > 5) out.resize(5);
  return out;
}

std::string ReportModel::arrow(const std::string& key) const {
  const json* off = member(report_, "off");
  if (!off || !off->is_object()) return "·";
  const auto it = off->find(key);
  if (it == off->end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    return "·";
  }
  const double dx = (*it)[0].get<double>(), dy = (*it)[1].get<double>();
  // Leans shorter than 0.06 show as a dot. Written as a negated >= so that a NaN length ends here
  // too, before the angle is cast to an index.
  if (!(std::hypot(dx, dy) >= 0.06)) return "·";
  // Negating dy makes a negative dy point up, as on a screen whose y grows downward.
  const double angle = std::atan2(-dy, dx) * 180 / M_PI;
  // Adding 360 keeps the value positive, and 22.5 centres each 45-degree sector on its arrow. With
  // dx 0 and dy -0.2 the angle is 90; 472.5 wraps to 112.5, and dividing by 45 gives index 2, "↑".
  // Both 180 and -180 land on index 4, "←".
  const int i = static_cast<int>(std::fmod(angle + 360 + 22.5, 360) / 45) % 8;
  static const char* const arrows[] = {"→", "↗", "↑", "↖", "←", "↙", "↓", "↘"};
  return arrows[i];
}

std::vector<std::string> ReportModel::reached() const {
  std::vector<std::string> out;
  const json* list = member(report_, "reached");
  if (!list || !list->is_array()) return out;
  // Walks backwards, so the entry stored last is shown first.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (!it->is_string()) continue;
    const std::string tag = it->get<std::string>();
    int64_t n = 0;
    const std::string digits = tag.size() > 1 ? tag.substr(1) : "";
    // Fewer than 18 digits always fit in int64_t, so stoll can't throw out of range. Anything else
    // after the first character leaves n at 0.
    if (!digits.empty() && digits.size() < 18 && std::all_of(digits.begin(), digits.end(), ::isdigit)) {
      n = std::stoll(digits);
    }
    // A leading 'd' marks a count of days and other first characters a count of fixes: "d100"
    // becomes "몽돌이와 만난 지 100일".
    if (!tag.empty() && tag[0] == 'd') {
      out.push_back(n == 365 ? std::string("몽돌이와 만난 지 1년") : "몽돌이와 만난 지 " + std::to_string(n) + "일");
    } else {
      const std::string name = countName(n);
      out.push_back("오타 " + std::to_string(n) + "개" + (name.empty() ? "" : " (" + name + ")"));
    }
  }
  return out;
}

const std::vector<std::string>& ReportModel::keyRows() const {
  static const std::vector<std::string> ko{"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ", "ㅁㄴㅇㄹㅎㅗㅓㅏㅣ", "ㅋㅌㅊㅍㅠㅜㅡ"};
  static const std::vector<std::string> en{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  return english_ ? en : ko;
}

std::string ReportModel::waitingText() const {
  if (inKeyboard_) {
    std::string text = "펌블로가 오타를 100개 고칠 때마다 리포트가 여기에 올라와요.";
    if (!progress_.empty()) text += "\n지금: " + progress_;
    return text;
  }
  return "펌블로가 오타를 100개 고칠 때마다 리포트가 올라와요.\n"
         "키보드에서도 스페이스바 오른쪽 몽돌이를 꾹 누른 뒤 위쪽 📊를 누르면 리포트를 볼 수 있어요.";
}

std::string ReportModel::headline() const { return "오타 " + std::to_string(at()) + "개 리포트 · " + date(); }

std::string ReportModel::nextLine() const {
  return "다음 리포트는 오타 " + std::to_string(addCount(at(), 100)) + "개 때 올라와요";
}

std::string ReportModel::weekThisText() const { return std::to_string(weekFixes().first) + "개"; }

std::string ReportModel::weekBeforeText() const { return "그 전 7일 " + std::to_string(weekFixes().second) + "개"; }

std::string ReportModel::totalsLine() const {
  return "전체 고친 오타 " + std::to_string(total("fixes")) + "개 · 전체 타수 " + std::to_string(total("taps"));
}

void ReportModel::setToastOn(bool on) {
  toastOn_ = on;
  store_.setFlag(ThemeStore::kToastOff, !on);
}

std::string ReportModel::wipeLabel() const {
  if (didReset_) {
    return inKeyboard_ ? "초기화했어요 · 처음부터 다시 배워요" : "초기화했어요 · 키보드를 열면 적용돼요";
  }
  return armed_ ? "한 번 더 누르면 모두 지워져요" : "데이터 초기화";
}

// In the app a press only opens the question. In the keyboard the first press arms the button and
// the second wipes. Once didReset_ is set further presses do nothing, so onReset_ runs at most
// once through here.
void ReportModel::pressWipe() {
  if (didReset_) return;
  if (!inKeyboard_) {
    askReset_ = true;
    return;
  }
  if (!armed_) {
    armed_ = true;
    return;
  }
  if (onReset_) onReset_();
  report_.reset();
  didReset_ = true;
  armed_ = false;
}

// The app's counterpart to the second press: it asks the store for the reset instead of calling
// onReset_, then clears the shown report at once.
void ReportModel::confirmReset() {
  askReset_ = false;
  store_.requestReset();
  report_.reset();
  didReset_ = true;
}

void ReportModel::cancelReset() { askReset_ = false; }

}  // namespace fumblo
