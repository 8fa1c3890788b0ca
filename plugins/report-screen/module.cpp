// The report screen (Qt Quick) as a module the keyboard panel loads on
// demand inside other programs.
#include "qt/report_module.h"
#include "qt/report_screen.h"

extern "C" __attribute__((visibility("default"))) QWindow* fumbloCreateReportWindow(
    const fumblo::ReportHost& host, const fumblo::ThemeStore& store, const fumblo::MainQueue& clock, QWindow* parent,
    fumblo::ReportLook look, std::function<void()> afterAction) {
  return fumblo::createReportWindow(host, store, clock, parent, look, std::move(afterAction));
}
