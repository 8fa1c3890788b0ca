#include "qtplatform/library_warmup.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include "learn/day_formatter.h"

namespace fumblo {

LibraryWarmup::LibraryWarmup()
    : thread_([] {
        pthread_setname_np(pthread_self(), "warmup");
        // The default configuration, built once per process; Qt's font
        // database asks for the same one.
        FcInit();
        // A calendar in the device's zone: its zone, week and locale data
        // stay in ICU's caches for the day keys.
        const DayFormatter days;
        (void)days.dayKey(0);
      }) {}

LibraryWarmup::~LibraryWarmup() = default;

}  // namespace fumblo
