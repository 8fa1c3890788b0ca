#pragma once

#include <QWindow>
#include <functional>

#include "platform/main_queue.h"
#include "qt/report_look.h"
#include "report/report_host.h"
#include "theme/theme_store.h"

namespace fumblo {

// The report screen for the keyboard panel inside other programs, from a
// module loaded the first time a report opens: Qt Quick then costs a host
// program nothing until the user asks for the report. Nothing when the
// module cannot be loaded.
QWindow* openReportModule(const ReportHost& host, const ThemeStore& store, const MainQueue& clock, QWindow* parent,
                          ReportLook look, std::function<void()> afterAction);

// The entry point the module exports.
using CreateReportWindow = QWindow* (*)(const ReportHost&, const ThemeStore&, const MainQueue&, QWindow*, ReportLook,
                                        std::function<void()>);
inline constexpr const char* kCreateReportWindowSymbol = "fumbloCreateReportWindow";

}  // namespace fumblo
