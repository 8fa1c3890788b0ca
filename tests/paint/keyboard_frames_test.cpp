// A panel's buffers brought up to date from the pictures they show: a key
// going up again needs no painting, a key going down only its cap and
// popup. Every frame must hold the same bytes as the keyboard painted
// afresh, and as the buffers painted the older way (what changed, the rest
// copied from the buffer on screen).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "input/keyboard_view_controller.h"
#include "paint/frame_painter.h"
#include "paint/keyboard_canvas.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

// The first pixel where two images differ, for the message.
std::string firstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (pa[x] != pb[x]) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(pa[x]) +
               " != " + std::to_string(pb[x]);
      }
    }
  }
  return "none";
}

struct Look {
  const char* theme;
  CapShape cap;
  Appearance appearance;
  double scale;
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << look.theme << "/" << capShapeId(look.cap) << (look.appearance == Appearance::dark ? " dark" : "") << " at "
       << look.scale;
}

class KeyboardFrames : public ::testing::TestWithParam<Look> {
 protected:
  KeyboardFrames() {
    controller.viewDidLoad();
    controller.themeStore().save(GetParam().theme);
    controller.themeStore().saveCap(GetParam().cap);
    controller.viewWillAppear();
    view().setAppearance(GetParam().appearance);
    canvas.setScale(GetParam().scale);
    canvas.layout(pixels);
    older.setUsesPictures(false);
  }
  KeyboardView& view() { return controller.view(); }
  Point centre(const std::string& id) {
    const Rect f = view().keys()[view().indexOf(id).value()].frame;  // throws for a key not on the page
    return {f.midX(), f.midY()};
  }
  void down(TouchId finger, const std::string& id) { view().touchesBegan({{finger, centre(id)}}); }
  void up(TouchId finger, const std::string& id) { view().touchesEnded({{finger, centre(id)}}); }
  void tap(const std::string& id) {
    down(1, id);
    frame();
    up(1, id);
    frame();
  }

  // Sends a frame in each set of buffers, painted into a buffer the
  // compositor has released: mostly the one not on screen, at times the
  // one on screen (it let go of it already) or a third one.
  void frame() {
    if (HasFatalFailure()) return;  // the first wrong frame tells it all
    canvas.sync();
    const int pick = static_cast<int>(random() % 8);
    size_t target = (front + 1) % 2;
    if (pick == 0 && frames > 0) target = front;
    if (pick == 1) target = 2;
    older.paint(olderBuffers[target]);
    planned.paint(plannedBuffers[target]);
    QImage afresh(pixels, QImage::Format_ARGB32_Premultiplied);
    {
      QPainter painter(&afresh);
      canvas.paint(painter, afresh.rect());
    }
    const QImage& got = plannedBuffers[target];
    const QImage& old = olderBuffers[target];
    ASSERT_TRUE(got == afresh) << "frame " << frames << ": " << firstDifference(got, afresh);
    ASSERT_TRUE(old == afresh) << "the older way, frame " << frames << ": " << firstDifference(old, afresh);
    front = target;
    ++frames;
    // The compositor gives the other buffers back, now and then, before
    // the next frame.
    for (size_t other = 0; other < plannedBuffers.size(); ++other) {
      if (other != front && random() % 2) planned.released(plannedBuffers[other]);
    }
  }
  static std::vector<QImage> buffers(QSize pixels) {
    std::vector<QImage> images(3, QImage(pixels, QImage::Format_ARGB32_Premultiplied));
    for (QImage& image : images) image.fill(Qt::magenta);  // fresh memory holds anything
    return images;
  }

  ManualQueue queue;
  MemoryTextDocument document{&queue};
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  DirectoryResources resources{FUMBLO_SOURCE_RESOURCES};
  KeyboardViewController controller{{queue, document, preferences, feedback, resources}};
  const QSize pixels{static_cast<int>(kDesignWidth * GetParam().scale),
                     static_cast<int>(kDesignHeight* GetParam().scale)};
  std::vector<QImage> olderBuffers = buffers(pixels), plannedBuffers = buffers(pixels);
  KeyboardCanvas canvas{view(), resources, [this](const QRect& area) {
                          const QRect all(QPoint(0, 0), pixels);
                          older.changed(area.isEmpty() ? all : area.intersected(all));
                          planned.changed(area.isEmpty() ? all : area.intersected(all));
                        }};
  FramePainter older{canvas}, planned{canvas};
  std::minstd_rand random{42};
  size_t front = 0;
  int frames = 0;
};

TEST_P(KeyboardFrames, MatchTheKeyboardPaintedAfresh) {
  frame();
  // Taps across the board: edges, the bottom row, the space bar, and keys
  // typed again (a buffer that already shows the view is left as it is).
  for (const char* id : {"ㅂ", "ㅔ", "ㅎ", "ㅋ", "ㅠ", "ㅁ", "ㅣ", "ㅎ", "ㅎ", "ㅂ"}) tap(id);
  tap(keyid::kSpace);
  // Rolling over: a second finger down before the first lets go, and the
  // first lets go first.
  down(1, "ㄱ");
  frame();
  down(2, "ㅏ");
  frame();
  up(1, "ㄱ");
  frame();
  down(3, "ㅗ");
  frame();
  up(2, "ㅏ");
  frame();
  up(3, "ㅗ");
  frame();
  // Shift relabels every letter; the number page is another layout.
  tap(keyid::kShift);
  tap("ㅂ");  // ㅃ
  tap(keyid::kMode);
  tap("1");
  tap(keyid::kMode);
  tap("ㅈ");
  // The theme menu is not in the pictures: those frames are painted the
  // older way, and the frames after it compare with them.
  const Rect space = view().keys()[*view().indexOf(keyid::kSpace)].frame;
  view().menu().show(GetParam().theme, "color", space, "", view().size());
  older.changed(QRect(QPoint(0, 0), pixels));
  planned.changed(QRect(QPoint(0, 0), pixels));
  frame();
  view().closeMenu();
  frame();
  tap("ㅅ");
  tap("ㅛ");
  EXPECT_GT(planned.fromPictures(), frames / 2) << "most frames are brought up from the pictures";
  EXPECT_GE(planned.fromKeptKeyDowns(), 2) << "a key typed again on the same keyboard takes its kept pixels";
  EXPECT_EQ(older.fromPictures(), 0);
}

// Any area repainted over the whole picture leaves it as it was, at rest
// and with a key down: edges of the area that fall inside a pixel, or a
// translucent layer blended again outside it, would show here.
TEST_P(KeyboardFrames, AnAreaRepaintedLeavesThePictureAsItWas) {
  for (const bool pressed : {false, true}) {
    if (pressed) down(1, "ㅎ");
    QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
    {
      QPainter painter(&whole);
      canvas.paint(painter, whole.rect());
    }
    for (int i = 0; i < 200; ++i) {
      const QRect area =
          QRect(static_cast<int>(random() % pixels.width()), static_cast<int>(random() % pixels.height()),
                1 + static_cast<int>(random() % 240), 1 + static_cast<int>(random() % 240))
              .intersected(whole.rect());
      QImage repainted = whole.copy();
      {
        QPainter painter(&repainted);
        painter.setClipRect(area);
        canvas.paint(painter, area);
      }
      ASSERT_TRUE(repainted == whole) << "area " << area.x() << "," << area.y() << " " << area.width() << "x"
                                      << area.height() << ": " << firstDifference(repainted, whole);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, KeyboardFrames,
                         ::testing::Values(Look{"default", CapShape::jelly, Appearance::light, 2},
                                           Look{"default", CapShape::clay, Appearance::dark, 3},
                                           Look{"mint", CapShape::round, Appearance::light, 2},
                                           Look{"coral", CapShape::clear, Appearance::light, 3},
                                           Look{"yellow", CapShape::jelly, Appearance::dark, 2.5},
                                           Look{"winter", CapShape::jelly, Appearance::light, 2},
                                           Look{"oled", CapShape::clear, Appearance::dark, 2}));

}  // namespace
}  // namespace fumblo

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
