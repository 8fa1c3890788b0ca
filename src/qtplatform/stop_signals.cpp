/*
 * Blocks SIGTERM and SIGINT and reads them from a signalfd, whose notifier makes the event loop
 * exit with status 0. Being blocked, the signals stay pending until read instead of ending the
 * process.
 */
#include "qtplatform/stop_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace fumblo {
namespace {

sigset_t stopSignals() {
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  return stopping;
}

}  // namespace

void blockStopSignals() {
  const sigset_t stopping = stopSignals();
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
}

void quitOnStopSignals() {
  const sigset_t stopping = stopSignals();
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);  // in case main() forgot
  const int fd = signalfd(-1, &stopping, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd < 0) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [fd] {
    signalfd_siginfo info{};
    // Drains what is pending, or the notifier would fire again; the non-blocking read fails once
    // nothing is left.
    while (read(fd, &info, sizeof info) == sizeof info) {
    }
    QCoreApplication::exit(0);
  });
}

}  // namespace fumblo
