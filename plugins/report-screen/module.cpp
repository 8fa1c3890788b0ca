// The report screen (Qt Quick) as a module the keyboard panel loads on
// demand inside other programs.
#include "qt/report_module.h"
#include "qt/report_screen.h"

#include <QQuickWindow>
#include <QTimer>
#include <memory>

extern "C" __attribute__((visibility("default"))) QWindow* fumbloCreateReportWindow(
    const fumblo::ReportHost& host, const fumblo::ThemeStore& store, const fumblo::MainQueue& clock, QWindow* parent,
    fumblo::ReportLook look, std::function<void()> afterAction) {
  return fumblo::createReportWindow(host, store, clock, parent, look, std::move(afterAction));
}

// A screen rendered off screen: each swapped frame is grabbed on the next
// turn of the event loop (grabbing renders again, never inside a frame).
extern "C" __attribute__((visibility("default"))) void fumbloWatchReportFrames(
    QWindow* window, std::function<void(const QImage&)> onFrame) {
  auto* quick = qobject_cast<QQuickWindow*>(window);
  if (!quick) return;
  auto grabbing = std::make_shared<bool>(false);
  QObject::connect(quick, &QQuickWindow::frameSwapped, quick, [quick, onFrame, grabbing] {
    if (*grabbing) return;
    QTimer::singleShot(0, quick, [quick, onFrame, grabbing] {
      *grabbing = true;
      const QImage frame = quick->grabWindow();
      *grabbing = false;
      onFrame(frame);
    });
  });
}
