// The keyboard in a phone-sized window over a text field.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "build_settings.h"
#include "qtplatform/display_choice.h"
#include "widgets/keyboard_window.h"
#include "qtplatform/resource_locations.h"
#include "qtplatform/stop_signals.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"
#include "theme/kb_theme.h"

namespace {

using namespace fumblo;

// Matches the exact lower-case words. Other text, "Hangul" or an empty value among it, gives
// nullopt, which main turns into a refusal.
std::optional<Page> pageNamed(const QString& name) {
  if (name == "hangul") return Page::hangul;
  if (name == "english") return Page::english;
  if (name == "number") return Page::number;
  if (name == "symbol") return Page::symbol;
  if (name == "emoji") return Page::emoji;
  return std::nullopt;
}

// Compares with the ids in KBTheme::all(), the same list themeIds() prints, so the refusal message
// names what this test accepts.
bool isThemeId(const std::string& id) {
  const auto& themes = KBTheme::all();
  return std::any_of(themes.begin(), themes.end(), [&](const KBTheme& t) { return t.id == id; });
}

// The shape of an id a user may choose.
std::optional<CapShape> choosableCap(const std::string& id) {
  // Two tests are needed: the text must name a shape, and that shape must be in KBTheme::caps(). A
  // shape that has a name but is not in the list is refused as well.
  const auto shape = capShapeNamed(id);
  const auto& caps = KBTheme::caps();
  if (!shape || std::none_of(caps.begin(), caps.end(), [&](const auto& cap) { return cap.first == *shape; })) {
    return std::nullopt;
  }
  return shape;
}

// Joins the ids for the refusal message. The separator goes in front of an id and is left out
// while out is still empty, so there is no comma at either end.
std::string themeIds() {
  std::string out;
  for (const KBTheme& t : KBTheme::all()) out += (out.empty() ? "" : ", ") + t.id;
  return out;
}

std::string capIds() {
  std::string out;
  for (const auto& cap : KBTheme::caps()) out += (out.empty() ? "" : ", ") + capShapeId(cap.first);
  return out;
}

// Says what was wrong with an option and ends the program (exit status 2).
int refuse(const std::string& message) {
  std::cerr << "fumblo-keyboard: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  blockStopSignals();  // before any thread exists
  // Comes before QApplication is built, because Qt settles its platform plugin in that
  // constructor.
  if (!chooseDisplay(argc, argv, "fumblo-keyboard")) return 1;
  QApplication app(argc, argv);
  QApplication::setApplicationName("fumblo-keyboard");
  QCoreApplication::setApplicationVersion(fumblo::build::kVersion);
  QCommandLineParser parser;
  parser.setApplicationDescription("Fumblo, the learning Korean keyboard, in a phone-sized window.");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot("screenshot", "Render offscreen to FILE (PNG) and exit.", "FILE");
  const QCommandLineOption theme("theme", "Theme id to show.", "ID");
  const QCommandLineOption cap("cap", "Cap shape to show (jelly, round, clear, clay).", "ID");
  const QCommandLineOption page("page", "Page to show (hangul, english, number, symbol, emoji).", "PAGE");
  const QCommandLineOption dark("dark", "Dark appearance.");
  const QCommandLineOption shift("shift", "Shift on.");
  const QCommandLineOption menu("menu", "Open the theme menu.");
  const QCommandLineOption report("report", "Open the report screen.");
  const QCommandLineOption banner("banner", "Show a banner.");
  const QCommandLineOption scale("scale", "Pixels per point (default: fit the screen).", "X");
  const QCommandLineOption data("data", "Data directory for settings and learned data.", "DIR");
  const QCommandLineOption keysOnly("keyboard-only", "Screenshot only the keyboard.");
  parser.addOptions({screenshot, theme, cap, page, dark, shift, menu, report, banner, scale, data, keysOnly});
  parser.process(app);

  // Options are checked before anything is shown or stored.
  std::optional<Page> chosenPage;
  // The assignment runs only when --page was given, so from here on a filled chosenPage means both
  // given and valid.
  if (parser.isSet(page) && !(chosenPage = pageNamed(parser.value(page)))) {
    return refuse("--page takes hangul, english, number, symbol or emoji, not \"" + parser.value(page).toStdString() +
                  "\"");
  }
  if (parser.isSet(theme) && !isThemeId(parser.value(theme).toStdString())) {
    return refuse("--theme takes one of " + themeIds() + "; there is no theme \"" + parser.value(theme).toStdString() +
                  "\"");
  }
  std::optional<CapShape> chosenCap;
  if (parser.isSet(cap) && !(chosenCap = choosableCap(parser.value(cap).toStdString()))) {
    return refuse("--cap takes one of " + capIds() + "; there is no cap \"" + parser.value(cap).toStdString() + "\"");
  }
  double chosenScale = 0;
  if (parser.isSet(scale)) {
    bool number = false;
    chosenScale = parser.value(scale).toDouble(&number);
    if (!number || !(chosenScale >= 0.25 && chosenScale <= 8)) {
      return refuse("--scale takes pixels per point from 0.25 to 8, not \"" + parser.value(scale).toStdString() + "\"");
    }
  }
  quitOnStopSignals();

  KeyboardWindow::Options options;
  options.dataDir =
      parser.isSet(data) ? std::filesystem::path(parser.value(data).toStdString()) : defaultDataDirectory();
  options.resourceDirs = resourceRoots();
  // A screenshot without --scale skips both branches and keeps the default of Options, so the size
  // of the picture does not depend on the screen it was made on.
  if (parser.isSet(scale)) {
    options.scale = chosenScale;
  } else if (!parser.isSet(screenshot) && QGuiApplication::primaryScreen()) {
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // The smaller ratio wins, so the window fits within nine tenths of the screen both ways. With
    // 1.4 by height and 2.6 by width the scale is 1.4; a smaller ratio of 3.1 would be cut to 2,
    // and one of 0.3 raised to 0.5.
    options.scale = std::clamp(
        std::min(available.height() * 0.9 / kPhoneSize.height, available.width() * 0.9 / kPhoneSize.width), 0.5, 2.0);
  }
  // Guards a default of zero or less that neither branch replaced; the values set above are at
  // least 0.25.
  if (options.scale <= 0) options.scale = 1;

  KeyboardWindow window(options);
  window.show();
  // Asked for before the options below are applied, since the menu reads a key's frame and the
  // view's size.
  window.keyboard().relayout();
  KeyboardViewController& controller = window.controller();
  const ThemeStore& store = controller.themeStore();
  // The choices go into the controller's own theme store, and both are saved before
  // viewWillAppear, so one call covers a theme and a cap given together.
  if (parser.isSet(theme)) store.save(parser.value(theme).toStdString());
  if (chosenCap) store.saveCap(*chosenCap);
  if (parser.isSet(theme) || parser.isSet(cap)) controller.viewWillAppear();
  KeyboardView& view = controller.view();
  if (parser.isSet(dark)) window.appearanceButton().setChecked(true);
  if (chosenPage) {
    // A letter page is also made the page for letters; for a page such as number the letter page
    // stays what it was.
    if (isLetterPage(*chosenPage)) view.setLetterPage(*chosenPage);
    view.setPage(*chosenPage);
    view.rebuild();
  }
  if (parser.isSet(shift)) view.setShift(true);
  if (parser.isSet(menu)) {
    // Looked up after the page has been set, because the key belongs to the page now showing. A
    // page without a space key gives an empty optional, and the menu then gets an empty Rect.
    const auto space = view.indexOf(keyid::kSpace);
    view.menu().show(view.theme().id, view.theme().group, space ? view.keys()[*space].frame : Rect{}, view.menuStatus(),
                     view.size());
  }
  if (parser.isSet(report)) controller.showReport();
  if (parser.isSet(banner))
    view.toast().show(view.size().width, view.theme(), "투투! 오타 22개 기념일", "몽돌이랑 같이 고쳤어요");
  window.sync();

  if (parser.isSet(screenshot)) {
    // Let the banner finish fading in, then grab.
    QTimer::singleShot(parser.isSet(banner) ? 400 : 50, [&] {
      // The lambda holds references to main's locals, which stay alive because main is still
      // inside exec() when the timer fires. The cast gives both arms of the choice the type
      // QWidget.
      QWidget& target = parser.isSet(keysOnly) ? static_cast<QWidget&>(window.keyboard()) : window;
      const bool saved = target.grab().save(parser.value(screenshot));
      if (!saved) std::cerr << "fumblo-keyboard: cannot write " << parser.value(screenshot).toStdString() << "\n";
      // Scripts can tell from the exit status whether the picture was written: 0 when it was, 1
      // when not.
      QApplication::exit(saved ? 0 : 1);
    });
    return QApplication::exec();
  }
  return QApplication::exec();
}
