/*
 * Builds the QML report screen either as a widget or as a window, with the same model, bridge and
 * view source. Each builder sets the look and the bridge on the root context and loads the QML
 * last, so its bindings find them at once. The widget or view owns the bridge, and the bridge owns
 * the model.
 */
#include "qt/report_screen.h"

#include <QQmlContext>
#include <QQuickWidget>
#include <QTimer>

#include "qt/report_bridge.h"

namespace fumblo {
namespace {

const QUrl kReportView("qrc:/fumblo/ReportView.qml");

// The bridge the QML screen talks to. Actions leave the QML call first, as
// the screen may go away in them.
ReportBridge* makeBridge(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                         QObject* owner, QObject* context, std::function<void()> afterAction) {
  // Captures the callbacks by value, as they run after the builder has returned. The context
  // decides whether they still run: if it is destroyed before the timer fires, Qt drops both.
  const auto later = [context, afterAction](std::function<void()> action) {
    QTimer::singleShot(0, context, [action, afterAction] {
      // The action comes first, so afterAction sees its result; either may be empty.
      if (action) action();
      if (afterAction) afterAction();
    });
  };
  auto model = std::make_unique<ReportModel>(
      store, clock, std::make_shared<const DayFormatter>(), host.inKeyboard, host.progress,
      [later, onClose = host.onClose] { later(onClose); }, host.onReset);
  return new ReportBridge(std::move(model), owner);
}

void setLook(QQmlContext& context, const ReportLook& look) {
  context.setContextProperty("reportScale", look.scale);
  context.setContextProperty("reportDark", look.dark);
}

}  // namespace

QWidget* createReportWidget(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                            QWidget* parent, ReportLook look, std::function<void()> afterAction) {
  auto* widget = new QQuickWidget(parent);
  // With a parent, the timer hangs on it rather than on the screen, so a pending close still runs
  // if the screen is deleted first.
  QObject* context = parent ? static_cast<QObject*>(parent) : widget;
  setLook(*widget->rootContext(), look);
  widget->rootContext()->setContextProperty(
      "reportBridge", makeBridge(host, store, clock, widget, context, std::move(afterAction)));
  widget->setResizeMode(QQuickWidget::SizeRootObjectToView);
  widget->setSource(kReportView);
  return widget;
}

QQuickView* createReportWindow(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                               QWindow* parent, ReportLook look, std::function<void()> afterAction) {
  auto* view = new QQuickView(parent);
  QObject* context = parent ? static_cast<QObject*>(parent) : view;
  setLook(*view->rootContext(), look);
  view->rootContext()->setContextProperty(
      "reportBridge", makeBridge(host, store, clock, view, context, std::move(afterAction)));
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->setSource(kReportView);
  return view;
}

}  // namespace fumblo
