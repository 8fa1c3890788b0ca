#include "qt/report_module.h"

#include <dlfcn.h>

#include <QLibrary>
#include <filesystem>
#include <iostream>

namespace fumblo {
namespace {

// The module lies in "fumblo/" next to the folder of the library this code
// is part of (the input-method plugin), built and installed alike.
std::filesystem::path modulePath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&openReportModule), &info) || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path().parent_path() / "fumblo" / "libfumbloreport.so";
}

}  // namespace

QWindow* openReportModule(const ReportHost& host, const ThemeStore& store, const MainQueue& clock, QWindow* parent,
                          ReportLook look, std::function<void()> afterAction) {
  static CreateReportWindow create = [] {
    QLibrary module(QString::fromStdString(modulePath().string()));
    const auto entry = reinterpret_cast<CreateReportWindow>(module.resolve(kCreateReportWindowSymbol));
    if (!entry) std::cerr << "fumblo: the report screen is missing: " << module.errorString().toStdString() << "\n";
    return entry;  // the library stays loaded for the program's life
  }();
  return create ? create(host, store, clock, parent, look, std::move(afterAction)) : nullptr;
}

}  // namespace fumblo
