/*
 * Holds the choices behind the companion screen and supplies its fixed Korean texts. The theme and
 * cap shape are copied from the store at construction, and choosing one updates both the copy and
 * the store; the two switches keep no copy and go to the store each time. The texts, theme lists
 * and guide are static and depend only on their arguments.
 */
#include "app/app_model.h"

#include <algorithm>

#include "build_settings.h"

namespace fumblo {

// The store is kept by reference and must outlive the model. A theme or cap saved by other code
// later does not show up here.
AppModel::AppModel(const ThemeStore& store) : store_(store), themeId_(store.currentId()), capId_(store.capId()) {}

void AppModel::chooseTheme(const std::string& id) {
  store_.save(id);
  themeId_ = id;
}

void AppModel::chooseCap(CapShape cap) {
  capId_ = cap;
  store_.saveCap(cap);
}

const std::vector<AppModel::Group>& AppModel::groups() {
  static const std::vector<Group> list{{"color", "컬러 테마"}, {"retro", "겨울 레트로 · 기계식 키캡"}};
  return list;
}

// Only "retro" is tested for, so an unknown group id gives the colour themes, not an empty list.
std::vector<KBTheme> AppModel::themes(const std::string& group) {
  return group == "retro" ? KBTheme::retro() : KBTheme::colors();
}

// With theme id "a" and cap id "b", a colour theme gives "theme_a_b" and one of another group
// "theme_a". A new cap therefore renames the picture of each colour card.
std::string AppModel::previewName(const KBTheme& theme) const {
  return theme.group == "color" ? "theme_" + theme.id + "_" + capShapeId(capId_) : "theme_" + theme.id;
}

const std::vector<std::string>& AppModel::setupSteps(Place place) {
  // On a phone the keyboard is the system keyboard once chosen; on a desktop
  // it is a window of its own, or the input method of Qt programs.
  static const std::vector<std::string> phone{
      "1. 펌블로를 화면 키보드로 고르기 (Phosh: register-phosh-osk 실행 후 다시 로그인 · Plasma Mobile: 설정 → 가상 "
      "키보드)",
      "2. 입력칸을 누르면 펌블로 키보드가 떠요",
      "3. 🌐 버튼으로 키보드를 내려요",
      "한/A 키: 한글↔영어 · 꾹 누르면 다른 키보드로",
  };
  static const std::vector<std::string> desktop{
      "1. 앱 목록에서 펌블로 키보드 열기 (fumblo-keyboard)",
      "2. Qt 프로그램에서는 QT_IM_MODULE=fumblo 로 펌블로를 입력기로 쓰기",
      "3. 🌐 버튼이나 한/A 길게 누르기로 키보드를 잠시 내려요",
      "한/A 키: 한글↔영어 · 꾹 누르면 다른 키보드로",
  };
  return place == Place::phone ? phone : desktop;
}

// Returned by value, unlike the other texts, because the script path is written into the phosh
// steps on each call.
std::vector<AppModel::GuideSection> AppModel::guide(Place place, const std::string& phoshScript) {
  // The order matters: the desktop rotation below picks its section by position. It moves index 2
  // to the front, so phosh, plasma, qt, sway becomes qt, phosh, plasma, sway. A section inserted
  // before qt means new offsets there.
  std::vector<GuideSection> sections{
      {"phosh",
       "Phosh (리눅스 폰)",
       {"1. 관리자 권한으로 " + phoshScript + " 를 한 번 실행해요 (예: sudo " + phoshScript + ")",
        "2. 로그아웃했다가 다시 로그인하면 펌블로가 화면 키보드가 돼요",
        "3. 입력칸을 누르면 펌블로가 아래에 떠요. 🌐 버튼으로 내려요",
        "원래 키보드로 돌아가려면: sudo " + phoshScript + " --remove"}},
      {"plasma",
       "Plasma Mobile · KDE Plasma (Wayland)",
       {"1. 시스템 설정 → 입력 장치 → 가상 키보드에서 ‘펌블로 키보드’를 골라요",
        "2. 적용하면 KWin이 입력칸마다 펌블로를 띄워요 (안 뜨면 다시 로그인해요)"}},
      {"qt",
       "Qt 프로그램 (데스크톱)",
       {"1. ~/.profile 에 export QT_IM_MODULE=fumblo 한 줄을 넣어요",
        "2. 다시 로그인하면 Qt 6 프로그램의 입력칸을 누를 때 화면 아래에 펌블로가 떠요",
        "창 하나로 쓰려면 앱 목록에서 ‘펌블로 키보드 창’을 열어요"}},
      {"sway", "Sway 등 wlroots 컴포지터", {"설정 파일에 exec fumblo-osk 한 줄을 넣고 Sway를 다시 불러와요"}},
  };
  // On a desktop, the Qt programs' way comes first.
  if (place == Place::desktop) std::rotate(sections.begin(), sections.begin() + 2, sections.begin() + 3);
  return sections;
}

// The line starts from a std::string so that + joins text; two plain character pointers could not
// be added.
const std::string& AppModel::versionLine() {
  // The version is the build's, the one every program and package shows.
  static const std::string line = std::string("버전 ") + build::kVersion +
                                  " (키캡 모양 · 겨울 레트로) · 100개마다 리포트 · 한/A 영어 · 테마별 몽돌이 · 기념일";
  return line;
}

const std::string& AppModel::learningText() {
  static const std::string text =
      "틀린 글자를 ⌫로 지우고 바로 다시 치면 그 실수를 배워요. 같은 실수가 쌓이면 자동으로 바꿔줘요. 기록은 이 폰 "
      "안에만 "
      "저장돼요.";
  return text;
}

const std::string& AppModel::smartPickingText() {
  static const std::string text = "닿은 자리에 한국어 낱말의 흐름을 더해, 키 경계에 닿은 터치를 알아봐요.";
  return text;
}

const std::string& AppModel::digitHoldTitle() {
  static const std::string text = "꾹 눌러 숫자 치기";
  return text;
}

const std::string& AppModel::digitHoldText() {
  static const std::string text = "맨 윗줄 글자 키를 잠깐 누르고 있으면 그 자리의 숫자(1~0)를 쳐요.";
  return text;
}

const std::string& AppModel::retroFooter() {
  static const std::string text =
      "색만 바뀌고 학습 기록은 그대로예요. 크림 테마는 다크모드를 따라가요. 키보드를 쓰다가 스페이스바 오른쪽 몽돌이를 "
      "꾹 "
      "누르면 바로 바꿀 수 있어요.";
  return text;
}

}  // namespace fumblo
