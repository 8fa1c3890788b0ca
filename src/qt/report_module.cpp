#include "qt/report_module.h"

#include <dlfcn.h>

#include <QLibrary>
#include <filesystem>
#include <iostream>
#include <vector>

namespace fumblo {
namespace {

constexpr const char* kModuleName = "libfumbloreport.so";

// The module lies in "fumblo/" next to the folder of the library this code
// is part of (the input-method plugin), built and installed alike. A
// program of our own finds it in the build's or the installed plugin folder.
std::filesystem::path modulePath() {
  std::vector<std::filesystem::path> candidates;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&openReportModule), &info) && info.dli_fname) {
    candidates.push_back(std::filesystem::path(info.dli_fname).parent_path().parent_path() / "fumblo" / kModuleName);
  }
  candidates.push_back(std::filesystem::path(FUMBLO_BUILD_PLUGIN_DIR) / "fumblo" / kModuleName);
  candidates.push_back(std::filesystem::path(FUMBLO_INSTALLED_PLUGIN_DIR) / "fumblo" / kModuleName);
  std::error_code ec;
  for (const auto& path : candidates) {
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return candidates.front();
}

// An entry point of the module, loaded the first time one is asked for.
template <typename Entry>
Entry resolve(const char* symbol) {
  QLibrary module(QString::fromStdString(modulePath().string()));
  const auto entry = reinterpret_cast<Entry>(module.resolve(symbol));
  if (!entry) std::cerr << "fumblo: the report screen is missing: " << module.errorString().toStdString() << "\n";
  return entry;  // the library stays loaded for the program's life
}

}  // namespace

QWindow* openReportModule(const ReportHost& host, const ThemeStore& store, const MainQueue& clock, QWindow* parent,
                          ReportLook look, std::function<void()> afterAction) {
  static const auto create = resolve<CreateReportWindow>(kCreateReportWindowSymbol);
  return create ? create(host, store, clock, parent, look, std::move(afterAction)) : nullptr;
}

bool watchReportFrames(QWindow* window, std::function<void(const QImage&)> onFrame) {
  static const auto watch = resolve<WatchReportFrames>(kWatchReportFramesSymbol);
  if (!watch) return false;
  watch(window, std::move(onFrame));
  return true;
}

}  // namespace fumblo
