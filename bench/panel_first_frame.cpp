// Time from a field taking the focus to the keyboard panel's first frame, as
// the input-method plugin does it in a program: the panel is built, reads the
// learned record, lays out and paints (offscreen). Prints the figure beside
// its goal, for a fresh data folder and for a warm one (a panel shown before).
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <cstdio>

#include "platform/temp_dir.h"
#include "widgets/keyboard_panel.h"
#include "qtplatform/resource_locations.h"

namespace {

// Notes when the panel has painted.
struct PaintWatch final : QObject {
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) painted = true;
    return false;
  }
};

double firstFrameMs(const std::filesystem::path& data, QObject& field) {
  QElapsedTimer clock;
  clock.start();
  fumblo::KeyboardPanel panel({data, fumblo::resourceRoots()});
  PaintWatch watch;
  panel.installEventFilter(&watch);
  panel.showFor(&field, QGuiApplication::primaryScreen());
  while (!watch.painted && clock.elapsed() < 5000) QCoreApplication::processEvents();
  QCoreApplication::processEvents();  // the paint that the expose asked for
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  fumblo::testing::TempDir data;
  QObject field;
  // A program showing a field has loaded its fonts already.
  QImage page(200, 50, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&page);
    p.drawText(QPointF(4, 30), QStringLiteral("Hello 안녕"));
  }
  const double cold = firstFrameMs(data.path(), field);
  double warm = 1e9;
  for (int i = 0; i < 5; ++i) warm = std::min(warm, firstFrameMs(data.path(), field));
  std::printf("panel's first frame, first time in a program: %.1f ms (goal < 50 ms)\n", cold);
  std::printf("panel's first frame, fonts and files warm:     %.1f ms (goal < 50 ms)\n", warm);
  return 0;
}
