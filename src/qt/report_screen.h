#pragma once

#include <QQuickView>
#include <QWidget>
#include <functional>

#include "platform/main_queue.h"
#include "qt/report_look.h"
#include "report/report_host.h"
#include "theme/theme_store.h"

namespace fumblo {

// The report screen (QML) over the keyboard. afterAction runs after the
// screen closed or wiped, on the next turn of the event loop.

// As a widget, for the keyboard window. It draws with Qt Quick's software
// renderer, so the window it sits in stays a plain raster window.
QWidget* createReportWidget(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                            QWidget* parent, ReportLook look = {}, std::function<void()> afterAction = {});

// As a child window, for the keyboard panel that other programs show.
QQuickView* createReportWindow(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                               QWindow* parent, ReportLook look = {}, std::function<void()> afterAction = {});

}  // namespace fumblo
