// Time to paint the whole keyboard, and to repaint it after one key-down, at
// device pixel ratio 3 (offscreen).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <QImage>
#include <QPainter>

#include "input/keyboard_view_controller.h"
#include "paint/frame_painter.h"
#include "paint/keyboard_canvas.h"
#include "paint/surface_painter.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"

namespace {

using namespace fumblo;

struct Scene {
  ManualQueue queue;
  MemoryTextDocument document{&queue};
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  DirectoryResources resources{FUMBLO_SOURCE_RESOURCES};
  KeyboardViewController controller{{queue, document, preferences, feedback, resources}};
  SurfacePainter painter{resources};
  QImage image{static_cast<int>(kDesignWidth * 3), static_cast<int>(kDesignHeight * 3),
               QImage::Format_ARGB32_Premultiplied};

  Scene(const char* theme, CapShape cap) {
    controller.viewDidLoad();
    controller.view().layoutSubviews(kDesignSize);
    controller.themeStore().save(theme);
    controller.themeStore().saveCap(cap);
    controller.viewWillAppear();
    image.setDevicePixelRatio(3);
  }
  // Paints what changed since the last paint, as the widget does.
  void paint(bool whole = false) {
    KeyboardView& view = controller.view();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    std::optional<QRectF> dirty;
    if (const auto area = view.dirtyArea(); area && !whole) dirty = QRectF(area->x, area->y, area->width, area->height);
    painter.paintKeyboard(p, view, dirty);
    view.clearDirty();
  }
};

void BM_PaintKeyboard(benchmark::State& state) {
  const std::pair<const char*, CapShape> themes[] = {
      {"default", CapShape::jelly}, {"mint", CapShape::round}, {"coral", CapShape::clear}, {"winter", CapShape::jelly}};
  const auto& [theme, cap] = themes[state.range(0)];
  Scene scene(theme, cap);
  scene.paint(true);  // warm the shadow, picture and glyph caches, as a running keyboard has them
  for (auto _ : state) scene.paint(true);
  state.SetLabel(std::string(theme) + "/" + capShapeId(cap));
}
BENCHMARK(BM_PaintKeyboard)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterKeyDown(benchmark::State& state) {
  Scene scene("coral", CapShape::jelly);
  KeyboardView& view = scene.controller.view();
  const Rect f = view.keys()[*view.indexOf("ㅎ")].frame;
  scene.paint(true);
  bool down = false;
  for (auto _ : state) {
    if (down) {
      view.touchesEnded({{1, {f.midX(), f.midY()}}});
    } else {
      view.touchesBegan({{1, {f.midX(), f.midY()}}});
    }
    down = !down;
    scene.paint();
  }
}
BENCHMARK(BM_RepaintAfterKeyDown)->Unit(benchmark::kMillisecond);

// One tap on the panel of the system keyboard at its scale on a phone (2),
// key-down and key-up each a frame, painted into two buffers in turn as the
// compositor hands them back; arg 1: from the pictures the buffers show,
// 0: the older way (what changed is painted, the rest copied). The touches
// themselves are timed apart, in BM_TapTouchesOnly.
void BM_PanelTap(benchmark::State& state) {
  Scene scene("default", CapShape::jelly);
  KeyboardView& view = scene.controller.view();
  const QSize pixels(static_cast<int>(kDesignWidth * 2), static_cast<int>(kDesignHeight * 2));
  FramePainter* frames = nullptr;
  KeyboardCanvas canvas(view, scene.resources, [&](const QRect& area) {
    frames->changed(area.isEmpty() ? QRect(QPoint(0, 0), pixels) : area & QRect(QPoint(0, 0), pixels));
  });
  FramePainter painter(canvas);
  frames = &painter;
  painter.setUsesPictures(state.range(0) == 1);
  canvas.setScale(2);
  canvas.layout(pixels);
  QImage buffers[2] = {QImage(pixels, QImage::Format_ARGB32_Premultiplied),
                       QImage(pixels, QImage::Format_ARGB32_Premultiplied)};
  int next = 0;
  const auto frame = [&] {
    canvas.sync();
    painter.paint(buffers[next]);
    next = 1 - next;
  };
  frame();
  // Every letter of the board in turn, as a sentence goes.
  std::vector<Point> letters;
  for (const char* id : {"ㅂ", "ㅈ", "ㄷ", "ㄱ", "ㅅ", "ㅛ", "ㅕ", "ㅑ", "ㅐ", "ㅔ", "ㅁ", "ㄴ",
                         "ㅇ", "ㄹ", "ㅎ", "ㅗ", "ㅓ", "ㅏ", "ㅣ", "ㅋ", "ㅌ", "ㅊ", "ㅍ", "ㅠ"}) {
    const Rect f = view.keys()[view.indexOf(id).value()].frame;
    letters.push_back({f.midX(), f.midY()});
  }
  // Taps 150 ms apart find the caches full of other programs' data: with
  // arg 1 of two, they are flushed before each tap (not timed).
  std::vector<char> other(64 << 20);
  size_t i = 0;
  double down = 0;
  for (auto _ : state) {
    if (state.range(1) == 1) {
      for (size_t b = 0; b < other.size(); b += 64) other[b] = static_cast<char>(other[b] + 1);
    }
    const auto start = std::chrono::steady_clock::now();
    const Point at = letters[i++ % letters.size()];
    view.touchesBegan({{1, at}});
    frame();
    const auto shown = std::chrono::steady_clock::now();
    view.touchesEnded({{1, at}});
    frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    down += std::chrono::duration<double, std::micro>(shown - start).count();
  }
  // The key-down half: what a press waits for before its frame.
  state.counters["down_us"] = benchmark::Counter(down / static_cast<double>(state.iterations()));
  state.SetLabel(std::string(state.range(0) == 1 ? "from pictures" : "older way") +
                 (state.range(1) == 1 ? ", cold caches" : ""));
}
BENCHMARK(BM_PanelTap)->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The touches of BM_PanelTap alone, without painting.
void BM_TapTouchesOnly(benchmark::State& state) {
  Scene scene("default", CapShape::jelly);
  KeyboardView& view = scene.controller.view();
  view.layoutSubviews({kDesignWidth, kDesignHeight});
  std::vector<Point> letters;
  for (const char* id : {"ㅂ", "ㅈ", "ㄷ", "ㄱ", "ㅅ", "ㅛ", "ㅕ", "ㅑ", "ㅐ", "ㅔ", "ㅁ", "ㄴ",
                         "ㅇ", "ㄹ", "ㅎ", "ㅗ", "ㅓ", "ㅏ", "ㅣ", "ㅋ", "ㅌ", "ㅊ", "ㅍ", "ㅠ"}) {
    const Rect f = view.keys()[view.indexOf(id).value()].frame;
    letters.push_back({f.midX(), f.midY()});
  }
  size_t i = 0;
  for (auto _ : state) {
    const Point at = letters[i++ % letters.size()];
    view.touchesBegan({{1, at}});
    view.clearDirty();
    view.touchesEnded({{1, at}});
    view.clearDirty();
  }
}
BENCHMARK(BM_TapTouchesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while constructing QGuiApplication, so the variable must be set
  // before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
