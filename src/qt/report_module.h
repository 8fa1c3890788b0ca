#pragma once

#include <QImage>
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

// Hands each new frame of a report screen the module made to onFrame, for
// a program that draws the screen itself (it renders off screen). False
// when the module cannot be loaded.
bool watchReportFrames(QWindow* window, std::function<void(const QImage&)> onFrame);

// The entry points the module exports.
using CreateReportWindow = QWindow* (*)(const ReportHost&, const ThemeStore&, const MainQueue&, QWindow*, ReportLook,
                                        std::function<void()>);
inline constexpr const char* kCreateReportWindowSymbol = "fumbloCreateReportWindow";
using WatchReportFrames = void (*)(QWindow*, std::function<void(const QImage&)>);
inline constexpr const char* kWatchReportFramesSymbol = "fumbloWatchReportFrames";

}  // namespace fumblo
