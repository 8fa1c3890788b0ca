#pragma once

#include <QQuickView>
#include <QWidget>
#include <functional>

#include "platform/main_queue.h"
#include "report/report_host.h"
#include "theme/theme_store.h"

namespace fumblo {

// The report screen (QML) over the keyboard. afterAction runs after the
// screen closed or wiped, on the next turn of the event loop.

// As a widget, for the keyboard window.
QWidget* createReportWidget(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                            QWidget* parent, std::function<void()> afterAction = {});

// As a child window, for the keyboard panel that other programs show.
QQuickView* createReportWindow(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                               QWindow* parent, std::function<void()> afterAction = {});

}  // namespace fumblo
