// The learned-record decoder on arbitrary bytes: never crashes, and what it
// accepts encodes and decodes back to the same record.
#include <cstdlib>

#include "learn/learn_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fumblo::Bytes bytes(data, data + size);
  const auto record = fumblo::decodeLearnData(bytes);
  if (!record) return 0;
  const auto encoded = fumblo::encodeLearnData(*record);
  if (!encoded) return 0;  // a non-finite number or invalid UTF-8 in a key
  const auto again = fumblo::decodeLearnData(*encoded);
  if (!again || !(*again == *record)) std::abort();
  return 0;
}
