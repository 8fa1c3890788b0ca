#pragma once

#include <QWidget>
#include <functional>

#include "platform/main_queue.h"
#include "report/report_host.h"
#include "theme/theme_store.h"

namespace fumblo {

// The report screen (QML) as a widget for the keyboard window. afterAction
// runs after the screen closed or wiped, on the next turn of the event loop.
QWidget* createReportWidget(const ReportHost& host, const ThemeStore& store, const MainQueue& clock,
                            QWidget* parent, std::function<void()> afterAction = {});

}  // namespace fumblo
