// Time to paint the whole keyboard, and to repaint it after one key-down, at
// device pixel ratio 3 (offscreen).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "input/keyboard_view_controller.h"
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
