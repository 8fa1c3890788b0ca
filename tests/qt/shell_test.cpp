// The Qt shell draws exactly what the surface model says: face colours, the
// pressed look, popups, the menu, banners and the report screen; and touches
// on the keyboard type into the host field.
#include <QApplication>
#include <fstream>
#include <functional>
#include <QPlainTextEdit>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "build_settings.h"
#include "companion/app_bridge.h"
#include "input/keyboard_view_controller.h"
#include "paint/report_canvas.h"
#include "paint/surface_painter.h"
#include "platform/feedback.h"
#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
#include "host/keyboard_host.h"
#include "qtplatform/qt_main_queue.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/key_ids.h"
#include "widgets/keyboard_panel.h"
#include "widgets/keyboard_widget.h"
#include "widgets/keyboard_window.h"
#include "surface/design_size.h"

namespace fumblo {
namespace {

// A keyboard widget over a model on a virtual clock, drawn at 2 pixels a point.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    controller.viewDidLoad();
    widget.resize(static_cast<int>(kDesignWidth * 2), static_cast<int>(kDesignHeight * 2));
    widget.setScale(2);
    controller.viewWillAppear();
  }
  QImage grab() { return widget.grab().toImage(); }

  static constexpr Point kOnFace{0.15, 0.85};  // below and left of the label

  // A point on the key's face, as a fraction of the face, in pixels.
  QPoint facePoint(const std::string& id) {
    const size_t index = *controller.view().indexOf(id);
    const Rect f = controller.view().keys()[index].frame;
    const CapLook look = controller.view().capLookAt(index);
    return QPoint(static_cast<int>((f.x + look.faceRect.x + look.faceRect.width * kOnFace.x) * 2),
                  static_cast<int>((f.y + look.faceRect.y + look.faceRect.height * kOnFace.y) * 2));
  }
  // The colour the face's shading has there, from the cap look.
  Color faceColour(const std::string& id) {
    const CapLook look = controller.view().capLookAt(*controller.view().indexOf(id));
    const Gradient& g = look.grad;
    double t = 0;
    if (g.kind == Gradient::Kind::axial) {
      const double dx = g.end.x - g.start.x, dy = g.end.y - g.start.y;
      t = ((kOnFace.x - g.start.x) * dx + (kOnFace.y - g.start.y) * dy) / (dx * dx + dy * dy);
    } else {
      t = std::hypot((kOnFace.x - g.start.x) / (g.end.x - g.start.x), (kOnFace.y - g.start.y) / (g.end.y - g.start.y));
    }
    return mix(g.colors[0], g.colors[1], std::clamp(t, 0.0, 1.0));
  }
  static int distance(QColor a, const Color& b) {
    const QColor q = toQColor(b);
    return std::abs(a.red() - q.red()) + std::abs(a.green() - q.green()) + std::abs(a.blue() - q.blue());
  }
  void apply(const std::string& theme, CapShape cap = CapShape::jelly) {
    controller.themeStore().save(theme);
    controller.themeStore().saveCap(cap);
    controller.viewWillAppear();
  }

  ManualQueue queue;
  MemoryTextDocument document{&queue};
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  NameSetResources resources;
  KeyboardViewController controller{{queue, document, preferences, feedback, resources}};
  KeyboardWidget widget{controller.view(), resources};
};

TEST_F(ShellTest, KeyFacesAreDrawnInTheThemesColours) {
  for (const char* theme : {"mint", "oled", "royal", "peach"}) {
    apply(theme);
    const QImage image = grab();
    const KBTheme& t = controller.view().theme();
    // The shading runs from a lighter tint to the face colour itself.
    EXPECT_EQ(controller.view().capLookAt(*controller.view().indexOf("ㅎ")).faceColor, t.key.light);
    EXPECT_LT(distance(image.pixelColor(facePoint("ㅎ")), faceColour("ㅎ")), 12) << theme;
    EXPECT_LT(distance(image.pixelColor(facePoint(keyid::kBack)), faceColour(keyid::kBack)), 12) << theme;
  }
  apply("default");
  EXPECT_LT(distance(grab().pixelColor(facePoint("ㅎ")), faceColour("ㅎ")), 12);
  EXPECT_LT(distance(grab().pixelColor(facePoint("ㅎ")), Color::hex(0xFFFAF2)), 24);
  controller.view().setAppearance(Appearance::dark);
  EXPECT_LT(distance(grab().pixelColor(facePoint("ㅎ")), faceColour("ㅎ")), 12);
  EXPECT_LT(distance(grab().pixelColor(facePoint("ㅎ")), Color::hex(0x5C5C64)), 40);
}

// Pixels of a key's label area in the yellow of an emoji face.
int emojiYellowPixels(const QImage& image, const Rect& key) {
  int count = 0;
  for (int y = static_cast<int>(key.y * 2); y < static_cast<int>(key.maxY() * 2); ++y) {
    for (int x = static_cast<int>(key.x * 2); x < static_cast<int>(key.maxX() * 2); ++x) {
      const QColor c = image.pixelColor(x, y).toHsv();
      if (c.hue() >= 35 && c.hue() <= 55 && c.saturation() > 150 && c.value() > 150) ++count;
    }
  }
  return count;
}

TEST_F(ShellTest, EmojiAreDrawnInColourInEveryTheme) {
  for (const KBTheme& theme : KBTheme::all()) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
      apply(theme.id);
      controller.view().setAppearance(appearance);
      controller.keyPressed(keyid::kMode, {0.5, 0.5}, keyid::kMode);
      const Rect digit = controller.view().keys().front().frame;
      const int plain = emojiYellowPixels(grab(), digit);
      controller.keyPressed(keyid::kEmoji, {0.5, 0.5}, keyid::kEmoji);
      ASSERT_EQ(controller.view().keys().front().id, "😂");
      const int face = emojiYellowPixels(grab(), controller.view().keys().front().frame);
      EXPECT_GT(face, 400) << theme.id;
      EXPECT_GT(face, 3 * plain) << theme.id;
      controller.keyPressed(keyid::kMode, {0.5, 0.5}, keyid::kMode);
    }
  }
  controller.view().setAppearance(Appearance::light);
}

TEST_F(ShellTest, APressedKeyAndItsPopup) {
  apply("mint");
  const Rect f = controller.view().keys()[*controller.view().indexOf("ㅁ")].frame;
  controller.view().touchesBegan({{1, {f.midX(), f.midY()}}});
  const QImage image = grab();
  // The bubble covers the letter itself; a function key shows its pressed face.
  const Rect back = controller.view().keys()[*controller.view().indexOf(keyid::kBack)].frame;
  controller.view().touchesBegan({{2, {back.midX(), back.midY()}}});
  EXPECT_EQ(controller.view().capLookAt(*controller.view().indexOf(keyid::kBack)).faceColor, Color::hex(0x4AB8AA));
  EXPECT_LT(distance(grab().pixelColor(facePoint(keyid::kBack)), faceColour(keyid::kBack)), 12);
  controller.view().touchesEnded({{2, {back.midX(), back.midY()}}});
  // The bubble's head rises above the key, over the gap between ㅂ and ㅈ,
  // filled with the key colour.
  const QPoint head(39 * 2, 30 * 2);
  EXPECT_LT(distance(image.pixelColor(head), Color::hex(0xECFCF8)), 24);
  controller.view().touchesEnded({{1, {f.midX(), f.midY()}}});
  EXPECT_GT(distance(grab().pixelColor(head), Color::hex(0xECFCF8)), 24);
}

TEST_F(ShellTest, TheMenuOutlinesTheChosenChip) {
  apply("lime");
  KeyboardView& view = controller.view();
  const Rect space = view.keys()[*view.indexOf(keyid::kSpace)].frame;
  view.menu().show("lime", "color", space, "", view.size());
  const MenuChip& chip = view.menu().chips()[4];
  ASSERT_EQ(chip.id, "lime");
  const Rect panel = view.menu().panel();
  const QPoint edge(static_cast<int>((panel.x + chip.box.x) * 2 + 1),
                    static_cast<int>((panel.y + chip.box.midY()) * 2));
  EXPECT_LT(distance(grab().pixelColor(edge), ThemeMenuView::kCurrent), 40);
}

TEST_F(ShellTest, ABannerFadesIn) {
  KeyboardView& view = controller.view();
  view.toast().show(view.size().width, view.theme(), "투투! 오타 22개 기념일", "몽돌이랑 같이 고쳤어요");
  queue.advance(0.3);
  const ToastLook look = view.toast().look(Appearance::light);
  const QPoint inPill(static_cast<int>((look.pill.x + look.pill.width * 0.5) * 2),
                      static_cast<int>((look.pill.y + 46) * 2));
  EXPECT_LT(distance(grab().pixelColor(inPill), Color::white()), 12);
}

// The left-most column in area (points, at 2 pixels a point) holding a pixel
// far from the colour at the area's right end: where a text's ink starts.
std::optional<double> inkStart(const QImage& image, const Rect& area) {
  for (int x = static_cast<int>(area.x * 2); x < static_cast<int>(area.maxX() * 2); ++x) {
    for (int y = static_cast<int>(area.y * 2); y < static_cast<int>(area.maxY() * 2); ++y) {
      const QColor background = image.pixelColor(static_cast<int>(area.maxX() * 2) - 1, y);
      const QColor c = image.pixelColor(x, y);
      const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue());
      if (d > 80) return x / 2.0;
    }
  }
  return std::nullopt;
}

TEST_F(ShellTest, LabelsHintsAndBannerLinesSitWhereTheDesignPutsThem) {
  KeyboardView& view = controller.view();
  // The menu's header is a plain label at the panel's left, clear of the status pill.
  const Rect space = view.keys()[*view.indexOf(keyid::kSpace)].frame;
  view.menu().show("default", "color", space, "고친 오타 0 · 다음 리포트 100", view.size());
  const TextLook header = view.menu().header();
  const Rect panel = view.menu().panel();
  const Rect headerArea{panel.x + header.frame.x, panel.y + header.frame.y, 60, header.frame.height};
  const auto headerInk = inkStart(grab(), headerArea);
  ASSERT_TRUE(headerInk) << "the header is not drawn";
  EXPECT_LT(*headerInk, headerArea.x + 3);
  view.closeMenu();

  // The language key's small hint starts at the left of its box.
  for (const char* theme : {"default", "winter"}) {
    apply(theme);
    const size_t lang = *view.indexOf(keyid::kLang);
    const CapLook look = view.capLookAt(lang);
    const Rect f = view.keys()[lang].frame;
    const Rect hintTop{f.x + look.hint.frame.x, f.y + look.hint.frame.y + 1, look.hint.frame.width, 7};
    const auto hintInk = inkStart(grab(), hintTop);
    ASSERT_TRUE(hintInk) << theme;
    EXPECT_LT(*hintInk, hintTop.x + 2) << theme;
  }

  // A banner's lines start next to the mascot circle.
  apply("default");
  view.toast().show(view.size().width, view.theme(), "투투! 오타 22개 기념일", "몽돌이랑 같이 고쳤어요");
  queue.advance(1);
  const ToastLook banner = view.toast().look(Appearance::light);
  for (const TextLook& line : {banner.title, banner.sub}) {
    const auto ink = inkStart(grab(), line.frame);
    ASSERT_TRUE(ink) << line.text;
    EXPECT_LT(*ink, line.frame.x + 4) << line.text;
  }
}

// Pictures that fill their frames: the keyboard's background and the theme
// menu's chip previews, on a panel much wider than a phone.
TEST(ShellPictures, BackgroundsAndChipPreviewsFillTheirFrames) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "pictures");
  std::ofstream(dir.path() / "pictures/bg_winter.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="390" height="236"><rect width="390" height="236" fill="#ff0000"/></svg>)";
  QImage blue(100, 60, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 255));
  for (const auto& [id, cap] : KBTheme::caps()) {
    for (const KBTheme& theme : KBTheme::colors()) {
      blue.save(QString::fromStdString(
          (dir.path() / "pictures" / ("kprev_" + theme.id + "_" + capShapeId(id) + ".jpg")).string()));
    }
  }
  ManualQueue queue;
  MemoryTextDocument document{&queue};
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  DirectoryResources resources(dir.path());
  KeyboardViewController controller{{queue, document, preferences, feedback, resources}};
  KeyboardWidget widget{controller.view(), resources};
  controller.viewDidLoad();
  widget.resize(900 * 2, 236 * 2);
  widget.setScale(2);
  controller.themeStore().save("winter");
  controller.viewWillAppear();
  KeyboardView& view = controller.view();
  ASSERT_TRUE(view.backgroundPicture());
  QImage image = widget.grab().toImage();
  const QColor edge = image.pixelColor(1, 236);  // the left margin, half way down
  EXPECT_GT(edge.red(), 200) << "the background picture does not reach the keyboard's edge";
  EXPECT_LT(edge.blue(), 60);

  controller.themeStore().save("default");
  controller.viewWillAppear();
  const Rect space = view.keys()[*view.indexOf(keyid::kSpace)].frame;
  view.menu().show("default", "color", space, "", view.size());
  const MenuChip& chip = view.menu().chips().front();
  ASSERT_TRUE(chip.previewExists);
  const Rect panel = view.menu().panel();
  const Rect picture{panel.x + chip.box.x + chip.picture.x, panel.y + chip.box.y + chip.picture.y, chip.picture.width,
                     chip.picture.height};
  ASSERT_GT(picture.width, picture.height * 100 / 60 + 10) << "the chip is not wider than its preview";
  image = widget.grab().toImage();
  const QColor left = image.pixelColor(static_cast<int>((picture.x + 4) * 2), static_cast<int>(picture.midY() * 2));
  EXPECT_GT(left.blue(), 200) << "the preview does not fill its chip";
  EXPECT_LT(left.red(), 60);
}

// Cap bodies and the pressed key's popup come from images made once; they
// must look as if painted anew.
TEST_F(ShellTest, CachedCapBodiesMatchCapsPaintedAnew) {
  SurfacePainter painter(resources);
  KeyboardView& view = controller.view();
  for (const char* theme : {"default", "mint", "coral", "winter", "oled"}) {
    for (const auto& [cap, name] : KBTheme::caps()) {
      for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        apply(theme, cap);
        view.setAppearance(appearance);
        const Rect h = view.keys()[*view.indexOf("ㅎ")].frame;
        view.touchesBegan({{1, {h.midX(), h.midY()}}});  // one cap pressed too
        QImage cached(static_cast<int>(kDesignWidth * 3), static_cast<int>(kDesignHeight * 3),
                      QImage::Format_ARGB32_Premultiplied);
        QImage direct = cached;
        for (QImage* image : {&cached, &direct}) {
          image->setDevicePixelRatio(3);
          image->fill(Qt::white);
        }
        {
          QPainter p(&cached);
          p.setRenderHint(QPainter::Antialiasing);
          painter.paintKeyboard(p, view);
          painter.paintKeyboard(p, view);  // the second time from the cache
        }
        {
          QPainter p(&direct);
          p.setRenderHint(QPainter::Antialiasing);
          p.fillRect(QRectF(0, 0, kDesignWidth, kDesignHeight), toQColor(view.background()));
          for (size_t i = 0; i < view.keys().size(); ++i) {
            p.save();
            p.translate(view.keys()[i].frame.x, view.keys()[i].frame.y);
            painter.paintCap(p, view.capLookAt(i));
            p.restore();
          }
          for (const auto& [touch, popup] : view.popups()) painter.paintPopup(p, popup);
        }
        int worst = 0;
        for (int y = 0; y < cached.height(); ++y) {
          const auto* a = reinterpret_cast<const QRgb*>(cached.constScanLine(y));
          const auto* b = reinterpret_cast<const QRgb*>(direct.constScanLine(y));
          for (int x = 0; x < cached.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                              std::abs(qBlue(a[x]) - qBlue(b[x]))});
          }
        }
        // Edges may move by the quarter pixel the cache rounds to.
        std::cerr << theme << "/" << cap << " worst " << worst << "\n";
        EXPECT_LT(worst, 96) << theme << "/" << cap << (appearance == Appearance::dark ? " dark" : "");
        view.touchesCancelled({{1, {h.midX(), h.midY()}}});
      }
    }
  }
}

// The report screen at 2 pixels a point over the keyboard's width and 330 points.
class ReportScreenTest : public ShellTest {
 protected:
  std::unique_ptr<ReportCanvas> open(ReportLook look = {2, false}) {
    auto screen = std::make_unique<ReportCanvas>(
        host, controller.themeStore(), queue, look, [this] { ++afterActions; }, [this] { ++repaints; });
    screen->resize(QSize(static_cast<int>(kDesignWidth * look.scale), static_cast<int>(330 * look.scale)));
    return screen;
  }
  static QStringList texts(const ReportCanvas& screen) {
    QStringList out;
    for (const auto& shown : screen.shownTexts()) out << shown.text;
    return out;
  }
  // The middle of a text on screen, in pixels; (-1, -1) when it is not shown.
  static QPointF centreOf(const ReportCanvas& screen, const QString& text) {
    for (const auto& shown : screen.shownTexts()) {
      if (shown.text == text) return shown.frame.center();
    }
    return {-1, -1};
  }
  static void tap(ReportCanvas& screen, QPointF at) {
    screen.press(at);
    screen.release(at);
  }
  // A finger pressed at from and dragged by dy pixels in steps, lifted there.
  void drag(ReportCanvas& screen, QPointF from, double dy, double secondsPerStep = 0.01) {
    screen.press(from);
    for (int step = 1; step <= 10; ++step) {
      queue.advance(secondsPerStep);
      screen.move(from + QPointF(0, dy * step / 10));
    }
    screen.release(from + QPointF(0, dy));
  }
  void saveReport() {
    const std::string report = R"({"at":100,"date":"2026-01-01","taps":[500,0],"fixes":[100,0],
      "daily":{"2026-01-01":[10,4,0,0]},"conf":{"ㅗ>ㅓ":5},"off":{"ㅂ":[0.1,0]},"reached":["c22","c100"],"install":""})";
    controller.themeStore().saveReport(Bytes(report.begin(), report.end()));
  }

  int closes = 0, resets = 0, afterActions = 0, repaints = 0;
  ReportHost host{true, "고친 오타 3개 · 다음 리포트 100개", [this] { ++closes; }, [this] { ++resets; }};
};

TEST_F(ReportScreenTest, WaitsForTheFirstReportThenShowsItAndScrollsToTheRest) {
  const auto waiting = open();
  EXPECT_TRUE(texts(*waiting).contains("첫 리포트를 기다리는 중이에요"));
  EXPECT_TRUE(
      texts(*waiting).contains("펌블로가 오타를 100개 고칠 때마다 리포트가 여기에 올라와요.\n지금: 고친 오타 3개 · "
                               "다음 리포트 100개"));

  saveReport();
  const auto shown = open();
  const QStringList first = texts(*shown);
  EXPECT_TRUE(first.contains("내 엄지 리포트"));
  EXPECT_TRUE(first.contains("오타 100개 리포트 · 2026-01-01")) << first.join("|").toStdString();
  EXPECT_TRUE(first.contains("다음 리포트는 오타 200개 때 올라와요"));
  EXPECT_FALSE(first.contains("받은 기념일"));  // further down
  // Dragged up, the form moves under the title row, which stays.
  drag(*shown, {300, 500}, -2000);
  queue.advance(3);
  const QStringList end = texts(*shown);
  EXPECT_TRUE(end.contains("내 엄지 리포트"));
  EXPECT_TRUE(end.contains("오타 22개 (투투)")) << end.join("|").toStdString();
  EXPECT_TRUE(end.contains("데이터 초기화"));
  EXPECT_FALSE(end.contains("오타 100개 리포트 · 2026-01-01"));
  EXPECT_GT(shown->scrolled(), 0);
  // Never past the end once the finger is gone and the motion settled.
  const double bottom = shown->scrolled();
  drag(*shown, {300, 500}, -400);
  queue.advance(3);
  EXPECT_DOUBLE_EQ(shown->scrolled(), bottom);
}

TEST_F(ReportScreenTest, TheThumbMapTheConfusionsAndTheLanguageSwitch) {
  saveReport();
  const auto screen = open();
  drag(*screen, {300, 600}, -300, 1);  // slowly: no glide
  const QStringList korean = texts(*screen);
  EXPECT_TRUE(korean.contains("ㅓ 치려다 ㅗ")) << korean.join("|").toStdString();
  EXPECT_TRUE(korean.contains("5번"));
  EXPECT_TRUE(korean.contains("→"));  // ㅂ leans right
  EXPECT_TRUE(korean.contains("ㅂ"));
  drag(*screen, {300, 300}, 300, 1);
  ASSERT_GE(centreOf(*screen, "영어").x(), 0);
  tap(*screen, centreOf(*screen, "영어"));
  EXPECT_TRUE(screen->model().english());
  drag(*screen, {300, 600}, -300, 1);
  const QStringList english = texts(*screen);
  EXPECT_TRUE(english.contains("조금 더 써보면 보여요")) << english.join("|").toStdString();
  EXPECT_TRUE(english.contains("q"));
  EXPECT_FALSE(english.contains("ㅂ"));
}

TEST_F(ReportScreenTest, TheSwitchTheWipeButtonAndCloseAct) {
  const auto screen = open();
  drag(*screen, {300, 600}, -2000, 1);
  queue.advance(3);  // back from past the end
  // The switch sits at the right end of its row, on the label's line.
  const QPointF label = centreOf(*screen, "기념일 알림");
  ASSERT_GE(label.x(), 0);
  tap(*screen, {kDesignWidth * 2 - 60, label.y()});
  EXPECT_TRUE(controller.themeStore().flag(ThemeStore::kToastOff));
  EXPECT_FALSE(screen->model().toastOn());

  tap(*screen, centreOf(*screen, "데이터 초기화"));
  EXPECT_EQ(resets, 0);
  EXPECT_TRUE(texts(*screen).contains("한 번 더 누르면 모두 지워져요"));
  tap(*screen, centreOf(*screen, "한 번 더 누르면 모두 지워져요"));
  EXPECT_EQ(resets, 1);
  const QPointF done = centreOf(*screen, "초기화했어요 · 처음부터 다시 배워요");
  ASSERT_GE(done.x(), 0);
  tap(*screen, done);  // disabled now
  EXPECT_EQ(resets, 1);

  // A press that turns into a drag presses nothing.
  const QPointF close = centreOf(*screen, "닫기");
  screen->press(close);
  screen->move(close + QPointF(0, 40));
  screen->release(close + QPointF(0, 40));
  queue.advance(1);
  EXPECT_EQ(closes, 0);
  // Closing leaves the press first: it runs on the queue's next turn.
  tap(*screen, close);
  EXPECT_EQ(closes, 0);
  queue.advance(0);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(afterActions, 1);
}

TEST_F(ReportScreenTest, PullingTheFormDownReadsTheReportAgain) {
  const auto screen = open();
  ASSERT_TRUE(texts(*screen).contains("첫 리포트를 기다리는 중이에요"));
  saveReport();
  drag(*screen, {300, 200}, 60, 1);  // not far enough
  queue.advance(1);
  EXPECT_TRUE(texts(*screen).contains("첫 리포트를 기다리는 중이에요"));
  drag(*screen, {300, 200}, 300, 1);
  EXPECT_TRUE(texts(*screen).contains("오타 100개 리포트 · 2026-01-01"));
  queue.advance(1);
  EXPECT_DOUBLE_EQ(screen->scrolled(), 0);  // and it springs back
}

TEST_F(ReportScreenTest, DrawnAtTheKeyboardsScaleAndAppearance) {
  const auto render = [&](ReportLook look) {
    const auto screen = open(look);
    QImage image(QSize(static_cast<int>(kDesignWidth * look.scale), static_cast<int>(330 * look.scale)),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    screen->paint(painter, image.rect());
    return image;
  };
  const QImage light = render({1, false});
  const QImage darkTwice = render({2, true});
  // The background follows the appearance.
  EXPECT_GT(light.pixelColor(2, 300).lightness(), 200);
  EXPECT_LT(darkTwice.pixelColor(4, 600).lightness(), 60);
  // The title "내 엄지 리포트" is twice as tall: its ink spans twice the rows.
  const auto inkRows = [](const QImage& image, int right) {
    const QColor background = image.pixelColor(1, 1);
    int first = -1, last = -1;
    for (int y = 0; y < image.height() / 4; ++y) {
      for (int x = 0; x < right; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.lightness() - background.lightness()) > 100) {
          if (first < 0) first = y;
          last = y;
          break;
        }
      }
    }
    return last - first;
  };
  const int oneX = inkRows(light, 200);
  ASSERT_GT(oneX, 10);
  EXPECT_NEAR(inkRows(darkTwice, 400), 2 * oneX, 6);
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

// The companion app's window on the engine, with the bridge as its `app`.
QQuickWindow* loadApp(QQmlApplicationEngine& engine, AppBridge& bridge) {
  engine.rootContext()->setContextProperty("app", &bridge);
  engine.load(QUrl("qrc:/fumblo/FumbloApp.qml"));
  return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

TEST(AppScreen, ShowsTheCardsAndMovesTheMarkWithAChoice) {
  ManualQueue clock;
  MemoryPreferences preferences("app.fumblo", "group.app.fumblo");
  const ThemeStore store(preferences, clock);
  const NameSetResources resources;
  AppBridge bridge(store, clock, resources);
  QQmlApplicationEngine engine;
  auto* window = loadApp(engine, bridge);
  ASSERT_TRUE(window);
  ASSERT_TRUE(findItem(window->contentItem(), "card_default"));
  ASSERT_TRUE(findItem(window->contentItem(), "card_mono"));
  QQuickItem* picker = findItem(window->contentItem(), "capPicker");
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->property("currentText").toString(), "젤리");
  const auto chosen = [&] {
    QStringList ids;
    for (const QVariant& group : bridge.groups()) {
      for (const QVariant& card : group.toMap()["cards"].toList()) {
        if (card.toMap()["chosen"].toBool()) ids << card.toMap()["id"].toString();
      }
    }
    return ids;
  };
  EXPECT_EQ(chosen(), QStringList{"default"});
  bridge.chooseTheme("oled");
  EXPECT_EQ(chosen(), QStringList{"oled"});
  bridge.setCapIndex(1);
  EXPECT_EQ(store.capId(), CapShape::round);
  EXPECT_EQ(picker->property("currentText").toString(), "동글 타자기");
  // The smart picker: off until the switch turns it on, in the shared store.
  QQuickItem* smart = findItem(window->contentItem(), "smartPicking");
  ASSERT_TRUE(smart);
  EXPECT_FALSE(smart->property("checked").toBool());
  EXPECT_FALSE(store.flag(ThemeStore::kSmartPick));
  smart->setProperty("checked", true);
  QMetaObject::invokeMethod(smart, "toggled");
  EXPECT_TRUE(store.flag(ThemeStore::kSmartPick));
  EXPECT_TRUE(bridge.smartPicking());
  // Digits on a long press: the switch in the same card, off until turned on.
  QQuickItem* digits = findItem(window->contentItem(), "digitHold");
  ASSERT_TRUE(digits);
  EXPECT_FALSE(digits->property("checked").toBool());
  EXPECT_FALSE(store.flag(ThemeStore::kDigitHold));
  digits->setProperty("checked", true);
  QMetaObject::invokeMethod(digits, "toggled");
  EXPECT_TRUE(store.flag(ThemeStore::kDigitHold));
  EXPECT_TRUE(bridge.digitHold());
  EXPECT_TRUE(store.flag(ThemeStore::kSmartPick));  // one switch does not move the other
  // A data folder that cannot be written gets a line of its own.
  QQuickItem* problem = findItem(window->contentItem(), "storageProblem");
  ASSERT_TRUE(problem);
  EXPECT_FALSE(problem->isVisible());
  bridge.setStorageProblem("cannot write in the data folder /x");
  EXPECT_TRUE(problem->isVisible());
  EXPECT_TRUE(problem->property("text").toString().endsWith("cannot write in the data folder /x"));
}

// Every control of the app's screens is a target for a thumb: at least 44
// points each way, read from the QML items as laid out in a 360 × 720
// window (buttons, switches, tabs, the drop-down and its choices, and
// anything tapped). Each screen is checked with its controls counted, so a
// screen that lost them fails too.
TEST(AppScreen, EveryControlIsAtLeast44PointsForAThumb) {
  ManualQueue clock;
  MemoryPreferences preferences("app.fumblo", "group.app.fumblo");
  const ThemeStore store(preferences, clock);
  const NameSetResources resources;
  AppBridge::Setting setting;
  setting.windowSize = QSize(360, 720);
  AppBridge bridge(store, clock, resources, setting);
  QQmlApplicationEngine engine;
  auto* window = loadApp(engine, bridge);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->size(), QSize(360, 720));

  const auto tapped = [](const QQuickItem* item) {
    for (const QObject* child : item->children()) {
      if (child->inherits("QQuickTapHandler")) return true;
    }
    return false;
  };
  // The visible controls under item, each with its size, as "Kind name WxH".
  std::function<void(QQuickItem*, std::vector<std::pair<std::string, QSizeF>>&)> controls =
      [&](QQuickItem* item, std::vector<std::pair<std::string, QSizeF>>& out) {
        if (!item->isVisible() || item->opacity() == 0) return;
        const bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox");
        if (control || tapped(item)) {
          const std::string name = std::string(item->metaObject()->className()) + " '" +
                                   item->property("text").toString().toStdString() + "' " +
                                   item->objectName().toStdString();
          out.emplace_back(name, item->size());
        }
        for (QQuickItem* child : item->childItems()) controls(child, out);
      };
  const auto check = [&](const char* screen, size_t atLeast) {
    QCoreApplication::processEvents();
    std::vector<std::pair<std::string, QSizeF>> found;
    controls(window->contentItem(), found);
    EXPECT_GE(found.size(), atLeast) << screen;
    for (const auto& [name, size] : found) {
      EXPECT_GE(size.width(), 44) << screen << ": " << name;
      EXPECT_GE(size.height(), 44) << screen << ": " << name;
    }
  };
  // The main screen: the report link, the guide button, the cap picker, the
  // smart picking switch and the first theme cards.
  check("main", 5);
  QQuickItem* picker = findItem(window->contentItem(), "capPicker");
  ASSERT_TRUE(picker);
  auto* popup = picker->property("popup").value<QObject*>();
  ASSERT_TRUE(popup);
  QMetaObject::invokeMethod(popup, "open");
  ASSERT_TRUE(popup->property("opened").toBool() || popup->property("visible").toBool());
  QCoreApplication::processEvents();
  std::vector<std::pair<std::string, QSizeF>> choices;
  controls(popup->property("contentItem").value<QQuickItem*>(), choices);
  EXPECT_EQ(choices.size(), KBTheme::caps().size());
  for (const auto& [name, size] : choices) EXPECT_GE(size.height(), 44) << name;
  QMetaObject::invokeMethod(popup, "close");

  QMetaObject::invokeMethod(window, "showReport");
  check("report", 3);  // back, the banner switch, the wipe button
  QQuickItem* stackView = nullptr;
  for (QQuickItem* child : window->contentItem()->childItems()) {
    if (QQuickItem* found = findItem(child, "back")) stackView = found;
  }
  ASSERT_TRUE(stackView);
  QMetaObject::invokeMethod(stackView, "clicked");

  QMetaObject::invokeMethod(window, "showGuide");
  check("guide", 1);
  // The guide leads with where the app runs, and says it in Korean.
  ASSERT_TRUE(findItem(window->contentItem(), "guide_qt"));
  EXPECT_TRUE(findItem(window->contentItem(), "guide_phosh"));
}

// Runs the event loop until done() holds, for at most two seconds.
template <typename Done>
bool eventually(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 2000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The app's report screen draws the blocks the core describes and acts
// through its bridge: the tabs change the language, the switch stays the same
// item while it flips, the wipe asks first and then waits for a report again.
TEST(AppScreen, TheReportDrawsWhatTheCoreDescribesAndActs) {
  ManualQueue clock{1767261600.0};  // 2026-01-01T10:00:00Z
  MemoryPreferences preferences("app.fumblo", "group.app.fumblo");
  ThemeStore store(preferences, clock);
  const std::string report = R"({"at":100,"date":"2026-01-01","taps":[500,0],"fixes":[100,0],
    "daily":{"2026-01-01":[10,4,0,0]},"conf":{"ㅗ>ㅓ":5},"off":{"ㅂ":[0.1,0]},"reached":["c22"]})";
  store.saveReport(Bytes(report.begin(), report.end()));
  const NameSetResources resources;
  AppBridge::Setting setting;
  setting.windowSize = QSize(390, 1600);  // the whole form at once
  AppBridge bridge(store, clock, resources, setting);
  QQmlApplicationEngine engine;
  auto* window = loadApp(engine, bridge);
  ASSERT_TRUE(window);
  QMetaObject::invokeMethod(window, "showReport");
  QCoreApplication::processEvents();
  // Every visible text and the first visible item of a class with a text, the
  // dialog in the window's overlay too.
  const std::function<void(QQuickItem*, QStringList&)> texts = [&](QQuickItem* item, QStringList& out) {
    if (!item->isVisible()) return;
    if (item->inherits("QQuickText")) out << item->property("text").toString();
    for (QQuickItem* child : item->childItems()) texts(child, out);
  };
  const auto shown = [&] {
    QCoreApplication::processEvents();
    QStringList out;
    texts(window->contentItem(), out);
    return out;
  };
  const std::function<QQuickItem*(QQuickItem*, const char*, const QString&)> find =
      [&](QQuickItem* item, const char* className, const QString& text) -> QQuickItem* {
    const bool named = text.isEmpty() || item->property("text") == text;
    if (item->isVisible() && item->inherits(className) && named) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = find(child, className, text)) return found;
    }
    return nullptr;
  };
  QStringList korean = shown();
  for (const char* text : {"내 엄지 리포트", "오타 100개 리포트 · 2026-01-01", "리포트 직전 7일 동안 고친 오타", "4개",
                           "ㅓ 치려다 ㅗ", "5번", "ㅂ", "→", "오타 22개 (투투)", "기념일 알림", "데이터 초기화"}) {
    EXPECT_TRUE(korean.contains(text)) << text << " in " << korean.join("|").toStdString();
  }
  EXPECT_FALSE(korean.contains("q"));

  QQuickItem* tabs = find(window->contentItem(), "QQuickTabBar", {});
  ASSERT_TRUE(tabs);
  tabs->setProperty("currentIndex", 1);  // what a tap on "영어" does
  const QStringList english = shown();
  EXPECT_TRUE(english.contains("조금 더 써보면 보여요")) << english.join("|").toStdString();
  EXPECT_TRUE(english.contains("q"));
  EXPECT_FALSE(english.contains("ㅂ"));

  QQuickItem* toggle = findItem(window->contentItem(), "toastSwitch");
  ASSERT_TRUE(toggle);
  toggle->setProperty("checked", false);
  QMetaObject::invokeMethod(toggle, "toggled");
  EXPECT_TRUE(store.flag(ThemeStore::kToastOff));
  QCoreApplication::processEvents();
  EXPECT_EQ(findItem(window->contentItem(), "toastSwitch"), toggle);
  EXPECT_FALSE(toggle->property("checked").toBool());
  // The knob slides to the off end (an engine must not go while it moves).
  auto* track = toggle->property("indicator").value<QQuickItem*>();
  ASSERT_TRUE(track && !track->childItems().isEmpty());
  EXPECT_TRUE(eventually([&] { return track->childItems().first()->x() == 2; }));

  QMetaObject::invokeMethod(findItem(window->contentItem(), "wipe"), "clicked");
  EXPECT_TRUE(shown().contains("데이터를 초기화할까요?"));
  EXPECT_EQ(store.resetStamp(), 0);
  QQuickItem* confirm = find(window->contentItem(), "QQuickAbstractButton", "초기화");
  ASSERT_TRUE(confirm);
  QMetaObject::invokeMethod(confirm, "clicked");
  EXPECT_GT(store.resetStamp(), 0);
  const QStringList after = shown();
  EXPECT_TRUE(after.contains("첫 리포트를 기다리는 중이에요")) << after.join("|").toStdString();
  EXPECT_TRUE(after.contains("초기화했어요 · 키보드를 열면 적용돼요"));
  EXPECT_FALSE(after.contains("리포트 직전 7일 동안 고친 오타"));
  // The dialog fades out before the engine goes.
  EXPECT_TRUE(eventually([&] { return !shown().contains("데이터를 초기화할까요?"); }));
}

// Qt's queue: a cancelled task's timer goes at once and never fires; a spent
// one leaves nothing behind; a repeating task runs until cancelled, even from
// inside itself; a handle may outlive its queue.
TEST(ShellQueue, CancelledAndSpentTasksLeaveNoTimer) {
  auto queue = std::make_unique<QtMainQueue>();
  int afterTasks = 0;
  queue->afterTask = [&] { ++afterTasks; };
  bool cancelledRan = false, spentRan = false;
  TaskHandle cancelled = queue->after(0, [&] { cancelledRan = true; });
  TaskHandle spent = queue->after(0, [&] { spentRan = true; });
  int repeats = 0;
  TaskHandle repeating;
  repeating = queue->every(0.001, [&] {
    if (++repeats == 3) repeating.cancel();
  });
  EXPECT_EQ(queue->pendingTimers(), 3u);
  cancelled.cancel();
  EXPECT_FALSE(cancelled.active());
  EXPECT_EQ(queue->pendingTimers(), 2u);
  ASSERT_TRUE(eventually([&] { return spentRan && repeats == 3; }));
  EXPECT_FALSE(spent.active());
  EXPECT_EQ(queue->pendingTimers(), 0u);
  QCoreApplication::processEvents();
  EXPECT_FALSE(cancelledRan);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(afterTasks, 4);  // the spent task and three repeats
  TaskHandle outliving = queue->after(60, [] {});
  queue.reset();
  outliving.cancel();  // the queue is gone: nothing to take back
  EXPECT_FALSE(outliving.active());
}

// The panel other programs show: the report screen grows it over its keys
// and takes its clicks; its close button gives the keys back.
TEST(ShellPanel, TheReportScreenTakesThePanelUntilItsCloseButton) {
  testing::TempDir dir;
  QObject field;  // a field that answers no queries
  KeyboardPanel panel({dir.path(), {FUMBLO_SOURCE_RESOURCES}});
  panel.showFor(&field, QGuiApplication::primaryScreen());
  ASSERT_TRUE(eventually([&] { return panel.isVisible() && panel.height() == 236; }));
  panel.controller().showReport();
  panel.showFor(&field, QGuiApplication::primaryScreen());  // the same field: the panel catches up
  ASSERT_TRUE(eventually([&] { return panel.height() == 330; }));
  // A click elsewhere on the screen leaves it open.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.width() / 2, 300));
  QCoreApplication::processEvents();  // where a close would run
  EXPECT_TRUE(panel.controller().reportHost());
  // "닫기" sits at the right end of the title row.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.width() - 36, 38));
  EXPECT_TRUE(eventually([&] { return !panel.controller().reportHost() && panel.height() == 236; }));
}

// The host every shell shares opens the report screen only where the shell
// has somewhere to show it, once, and closes it when the keyboard goes.
TEST(KeyboardHost, OpensTheReportWhereItCanShowItAndClosesItWithTheKeyboard) {
  testing::TempDir dir;
  QtMainQueue queue;
  MemoryTextDocument document;
  KeyboardHost host({dir.path(), {FUMBLO_SOURCE_RESOURCES}, "fumblo-test"}, queue, document);
  std::vector<bool> shown;  // true: opened, false: closed
  host.setReportSurface({[] {
                           return ReportLook{2, true};
                         },
                         {},
                         {},
                         [&](ReportCanvas* canvas) { shown.push_back(canvas != nullptr); }});
  host.controller().viewDidLoad();
  host.appear(true);
  EXPECT_TRUE(host.shown());
  host.controller().showReport();
  host.syncReport(false);  // the shell's surface is not up yet
  EXPECT_EQ(host.report(), nullptr);
  host.syncReport();
  host.syncReport();
  ASSERT_NE(host.report(), nullptr);
  EXPECT_EQ(shown, (std::vector<bool>{true}));
  host.disappear();
  EXPECT_FALSE(host.shown());
  EXPECT_EQ(host.report(), nullptr);
  EXPECT_FALSE(host.controller().reportHost());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// The plugin's panel reads the picker setting when it is shown for a field.
TEST(ShellPanel, ShowsWithThePickerTheAppChose) {
  testing::TempDir dir;
  {
    SqlitePreferences appPreferences(dir.path(), build::kAppBundleId, build::kAppGroup);
    QtMainQueue appQueue;
    ThemeStore(appPreferences, appQueue).setFlag(ThemeStore::kSmartPick, true);
  }
  QObject field;
  KeyboardPanel panel({dir.path(), {FUMBLO_SOURCE_RESOURCES}});
  panel.showFor(&field, QGuiApplication::primaryScreen());
  ASSERT_TRUE(eventually([&] { return panel.isVisible(); }));
  EXPECT_EQ(panel.controller().view().picker(), PickerChoice::smart);
  EXPECT_TRUE(panel.controller().view().prior());
}

TEST(ShellWindow, EmojiArriveWholeAndBackspaceTakesEachWhole) {
  testing::TempDir dir;
  KeyboardWindow window({dir.path(), {FUMBLO_SOURCE_RESOURCES}, 1, kPhoneSize});
  window.show();
  window.keyboard().relayout();
  const KeyboardView& view = window.controller().view();
  const auto click = [&](const std::string& id) {
    ASSERT_TRUE(view.indexOf(id)) << id;
    const Rect f = view.keys()[*view.indexOf(id)].frame;
    QTest::mouseClick(&window.keyboard(), Qt::LeftButton, {},
                      QPoint(static_cast<int>(f.midX()), static_cast<int>(f.midY())));
  };
  const std::vector<std::string> taps{"ㅇ", "ㅏ",          "ㄴ",         "ㄴ",          "ㅕ",
                                      "ㅇ", keyid::kSpace, keyid::kMode, keyid::kEmoji, "😂"};
  for (const std::string& id : taps) click(id);
  EXPECT_EQ(window.field().toPlainText().toStdString(), "안녕 😂");
  click(keyid::emojiTab(2));
  while (!view.indexOf("👨‍👩‍👧‍👦")) click(keyid::kEmojiNext);
  click("👨‍👩‍👧‍👦");
  EXPECT_EQ(window.field().toPlainText().toStdString(), "안녕 😂👨‍👩‍👧‍👦");
  click(keyid::kBack);
  EXPECT_EQ(window.field().toPlainText().toStdString(), "안녕 😂");
  click(keyid::kBack);
  EXPECT_EQ(window.field().toPlainText().toStdString(), "안녕 ");
}

TEST(ShellWindow, TouchesOnTheKeyboardTypeIntoTheField) {
  testing::TempDir dir;
  KeyboardWindow window({dir.path(), {FUMBLO_SOURCE_RESOURCES}, 1, kPhoneSize});
  window.show();
  window.keyboard().relayout();
  const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
  const KeyboardView& view = window.controller().view();
  // Each key is one edit of the field, also one that rewrites a syllable.
  int edits = 0;
  QObject::connect(&window.field(), &QPlainTextEdit::textChanged, [&] { ++edits; });
  for (const char* id : {"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"}) {
    const Rect f = view.keys()[*view.indexOf(id)].frame;
    const QPoint at(static_cast<int>(f.midX()), static_cast<int>(f.midY()));
    QTest::touchEvent(&window.keyboard(), device.get()).press(0, at);
    QTest::touchEvent(&window.keyboard(), device.get()).release(0, at);
  }
  EXPECT_EQ(window.field().toPlainText().toStdString(), "한글");
  EXPECT_EQ(edits, 6);
  // The mouse is one finger too: backspace.
  const Rect back = view.keys()[*view.indexOf(keyid::kBack)].frame;
  QTest::mouseClick(&window.keyboard(), Qt::LeftButton, {},
                    QPoint(static_cast<int>(back.midX()), static_cast<int>(back.midY())));
  EXPECT_EQ(window.field().toPlainText().toStdString(), "한그");
  // With text selected, backspace removes the selection and nothing else.
  QTextCursor cursor = window.field().textCursor();
  cursor.setPosition(1);
  cursor.setPosition(2, QTextCursor::KeepAnchor);  // 그
  window.field().setTextCursor(cursor);
  QTest::mouseClick(&window.keyboard(), Qt::LeftButton, {},
                    QPoint(static_cast<int>(back.midX()), static_cast<int>(back.midY())));
  EXPECT_EQ(window.field().toPlainText().toStdString(), "한");
  // A report screen over the keys: clicks there press nothing beneath.
  window.controller().showReport();
  window.sync();
  QTest::mouseClick(&window.keyboard(), Qt::LeftButton, {},
                    QPoint(static_cast<int>(back.midX()), static_cast<int>(back.midY())));
  window.controller().closeReport();
  window.sync();
  EXPECT_EQ(window.field().toPlainText().toStdString(), "한");
  // Closed, the window gives the report's fonts back; the keys and the field
  // still draw their texts.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  const Rect a = view.keys()[*view.indexOf("ㅏ")].frame;
  QTest::mouseClick(&window.keyboard(), Qt::LeftButton, {},
                    QPoint(static_cast<int>(a.midX()), static_cast<int>(a.midY())));
  EXPECT_NE(window.field().toPlainText().toStdString(), "한");  // the key typed
  const auto inked = [](const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 100;
    }
    return dark;
  };
  EXPECT_GT(inked(window.field().viewport()->grab().toImage()), 20);
  EXPECT_GT(inked(window.keyboard().grab().toImage()), 200);
  // The window's switch turns the keyboard dark.
  window.appearanceButton().setChecked(true);
  EXPECT_EQ(view.appearance(), Appearance::dark);
}

// The window as the user sees it: where the keyboard sits below the field,
// the window's pixels are the ones the keyboard draws on its own (caps,
// labels, pictures and all), at one and at two pixels a point.
TEST(ShellWindow, TheWholeWindowShowsTheKeysTheKeyboardDraws) {
  for (const double scale : {1.0, 2.0}) {
    testing::TempDir dir;
    KeyboardWindow window({dir.path(), {FUMBLO_SOURCE_RESOURCES}, scale, kPhoneSize});
    window.show();
    window.keyboard().relayout();
    window.sync();
    const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage alone = window.keyboard().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = window.keyboard().mapTo(&window, QPoint(0, 0));
    ASSERT_GT(at.y(), 0);
    const QImage seen = whole.copy(QRect(at * whole.devicePixelRatio(), alone.size()));
    int differing = 0, inked = 0;
    for (int y = 0; y < alone.height(); ++y) {
      for (int x = 0; x < alone.width(); ++x) {
        const QColor a = alone.pixelColor(x, y), b = seen.pixelColor(x, y);
        differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
        inked += a.lightness() < 100;
      }
    }
    EXPECT_GT(inked, 200) << "scale " << scale;  // the keyboard alone has labels
    EXPECT_LT(differing, alone.width() * alone.height() / 200) << "scale " << scale;
  }
}

TEST(ShellWindow, GettingTheFocusBackAppliesWhatTheAppChose) {
  testing::TempDir dir;
  KeyboardWindow window({dir.path(), {FUMBLO_SOURCE_RESOURCES}, 1, kPhoneSize});
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.controller().learner().data.fixes = 42;
  // The app, another program, takes the focus, chooses a theme and resets.
  QWidget app;
  app.show();
  app.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  {
    SqlitePreferences appPreferences(dir.path(), build::kAppBundleId, build::kAppGroup);
    QtMainQueue appQueue;
    ThemeStore store(appPreferences, appQueue);
    store.save("mint");
    store.requestReset();
    store.setFlag(ThemeStore::kSmartPick, true);
  }
  EXPECT_EQ(window.controller().view().picker(), PickerChoice::designed);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.controller().view().theme().id, "mint");
  // The smart picker with the Korean model found among the window's files.
  EXPECT_EQ(window.controller().view().picker(), PickerChoice::smart);
  EXPECT_TRUE(window.controller().view().prior());
  EXPECT_EQ(window.controller().learner().data.fixes, 0);
}

}  // namespace
}  // namespace fumblo

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
