/*
 * Builds the QML report screen as a QQuickWidget that owns its bridge, and puts off the host's
 * close callback until control is back in the event loop.
 */
#include "qt/report_widget.h"

#include <QQmlContext>
#include <QQuickWidget>
#include <QTimer>

#include "qt/report_bridge.h"

namespace fumblo {

QWidget* createReportWidget(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                            QWidget* parent, std::function<void()> afterAction) {
  auto* widget = new QQuickWidget(parent);
  // The timer is tied to the parent, so a waiting action survives the deletion of the widget but
  // is dropped with the parent.
  const auto later = [widget, afterAction](std::function<void()> action) {
    // The screen may go away in the action: leave the QML call first.
    QTimer::singleShot(0, widget->parentWidget(), [action, afterAction] {
      if (action) action();
      if (afterAction) afterAction();
    });
  };
  auto model = std::make_unique<ReportModel>(
      store, clock, std::make_shared<const DayFormatter>(), host.inKeyboard, host.progress,
      [later, onClose = host.onClose] { later(onClose); }, host.onReset);
  auto* bridge = new ReportBridge(std::move(model), widget);
  // Set before the source is loaded, because the QML bindings look the bridge up while loading.
  widget->rootContext()->setContextProperty("reportBridge", bridge);
  widget->setResizeMode(QQuickWidget::SizeRootObjectToView);
  widget->setSource(QUrl("qrc:/fumblo/ReportView.qml"));
  return widget;
}

}  // namespace fumblo
