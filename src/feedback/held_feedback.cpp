#include "feedback/held_feedback.h"

namespace fumblo {

void HeldFeedback::release() {
  for (const Call& call : held_) {
    switch (call.kind) {
      case Call::click:
        played_.playInputClick();
        break;
      case Call::impact:
        played_.impact(call.intensity);
        break;
      case Call::prepare:
        played_.prepare();
        break;
    }
  }
  // Kept allocated: a tap holds the same few calls each time.
  held_.clear();
}

}  // namespace fumblo
