#pragma once

#include <thread>

namespace fumblo {

// Loads, on a thread of its own while the program starts, what the first
// frame and the first tap wait for in libraries that keep it for the whole
// process: fontconfig's configuration and font list (read from dozens of
// files), and ICU's calendar and locale data. The main thread finds them
// loaded, or waits on the libraries' own locks for what is still loading;
// on one core it costs what it did. Made first thing in main; the thread
// is joined when it goes.
class LibraryWarmup {
 public:
  LibraryWarmup();
  ~LibraryWarmup();
  LibraryWarmup(const LibraryWarmup&) = delete;
  LibraryWarmup& operator=(const LibraryWarmup&) = delete;

 private:
  std::jthread thread_;
};

}  // namespace fumblo
