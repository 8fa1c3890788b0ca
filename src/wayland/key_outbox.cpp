/*
 * Queues characters, keys, keymap uploads, barriers and requests in pending_ and works through
 * them in flush, from the front, until hold_ names a reason to stop. An upload, a barrier or a key
 * typed too recently sets hold_ and leads to a timer in settle_, which they share; resume clears
 * both and flushes again. Work that must be retried or must follow a new keymap goes back to the
 * front, so the order survives a hold.
 */
#include "wayland/key_outbox.h"

#include <algorithm>

#include "platform/utf8.h"

namespace fumblo {

KeyOutbox::KeyOutbox(KeySink& sink, MainQueue& queue) : sink_(sink), queue_(queue) {}

KeyOutbox::~KeyOutbox() { *alive_ = false; }

void KeyOutbox::type(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    // What is not UTF-8 types nothing.
    if (const auto c = nextCodePoint(utf8, at)) pending_.emplace_back(Character{*c});
  }
  flush();
}

void KeyOutbox::prepare() {
  if (uploaded_) return;
  pending_.emplace_back(Upload{});
  uploaded_ = true;
  flush();
}

void KeyOutbox::run(std::function<void()> request) {
  pending_.emplace_back(std::move(request));
  flush();
}

void KeyOutbox::barrier(uint64_t ticket, double timeout, std::function<OnTimeout()> decide) {
  pending_.emplace_back(Barrier{ticket, timeout, std::move(decide)});
  flush();
}

void KeyOutbox::whenCompositorCaughtUp(std::function<void()> done) {
  sink_.whenHandled([alive = alive_, done = std::move(done)] {
    if (*alive) done();
  });
}

void KeyOutbox::release(uint64_t ticket) {
  // A lower ticket cannot take released_ back: after 5, releasing 3 leaves 5, and a barrier with
  // ticket 4 still passes straight through flush.
  released_ = std::max(released_, ticket);
  if (hold_ == Hold::barrier && heldTicket_ <= released_) resume();
}

void KeyOutbox::resume() {
  settle_.cancel();
  hold_ = Hold::none;
  flush();
}

void KeyOutbox::armBarrier(double timeout, std::function<OnTimeout()> decide) {
  settle_ = queue_.after(timeout, [this, timeout, decide = std::move(decide)] {
    switch (decide ? decide() : OnTimeout::proceed) {
      case OnTimeout::proceed:
        resume();
        break;
      case OnTimeout::drop:
        dropQueued();
        break;
      case OnTimeout::wait:
        armBarrier(timeout, decide);
        break;
    }
  });
}

void KeyOutbox::dropQueued() {
  std::erase_if(pending_, [](const Item& item) { return !std::holds_alternative<Upload>(item); });
  // A keymap hold is left running, because the new keymap still needs its time before the next
  // key; the other two have nothing left to wait for.
  if (hold_ == Hold::barrier || hold_ == Hold::reuse) resume();
}

void KeyOutbox::press(NamedKey key) {
  pending_.emplace_back(Key{Keymap::code(key)});
  flush();
}

void KeyOutbox::pressAhead(NamedKey key) {
  if (!uploaded_) {
    pending_.emplace_front(Key{Keymap::code(key)});
    flush();
    return;
  }
  tap(Keymap::code(key));
}

void KeyOutbox::upload() {
  sink_.uploadKeymap(keymap_.text());
  uploaded_ = true;
  hold_ = Hold::keymap;
  whenCompositorCaughtUp([this] { settle_ = queue_.after(kKeymapSettle, [this] { resume(); }); });
}

void KeyOutbox::tap(uint32_t code) {
  sink_.tap(code, keymap_.keysym(code));
  lastTapped_[code] = queue_.now();
}

void KeyOutbox::send(char32_t c) {
  if (keymap_.has(c) && uploaded_) {
    tap(keymap_.code(c));
    return;
  }
  if (!keymap_.has(c)) {
    if (const auto givingWay = keymap_.codeGivingWay()) {
      const auto last = lastTapped_.find(*givingWay);
      // A key not tapped yet counts as old enough. One tapped 1.2 s ago holds the outbox for 1.8
      // s, then resume sends c through here again; the 1e-9 keeps a rounding error from causing
      // another tiny hold.
      const double age = last == lastTapped_.end() ? kReuseAge : queue_.now() - last->second;
      if (age < kReuseAge - 1e-9) {
        pending_.emplace_front(Character{c});
        hold_ = Hold::reuse;
        settle_ = queue_.after(kReuseAge - age, [this] { resume(); });
        return;
      }
    }
  }
  // code(c) assigns the key before upload writes out the keymap, so the text sent already contains
  // it. Put in front as a Key, it is tapped first once the hold ends.
  pending_.emplace_front(Key{keymap_.code(c)});
  upload();
}

void KeyOutbox::flush() {
  while (hold_ == Hold::none && !pending_.empty()) {
    // Moved out and popped before it acts, as a request may call back into the outbox and change
    // pending_.
    Item item = std::move(pending_.front());
    pending_.pop_front();
    if (std::holds_alternative<Upload>(item)) {
      upload();
    } else if (const auto* barrier = std::get_if<Barrier>(&item)) {
      if (barrier->ticket <= released_) continue;
      hold_ = Hold::barrier;
      heldTicket_ = barrier->ticket;
      armBarrier(barrier->timeout, barrier->decide);
    } else if (const auto* key = std::get_if<Key>(&item)) {
      if (!uploaded_) {
        pending_.emplace_front(*key);
        upload();
      } else {
        tap(key->code);
      }
    } else if (const auto* character = std::get_if<Character>(&item)) {
      send(character->c);
    } else {
      std::get<std::function<void()>>(item)();
    }
  }
}

}  // namespace fumblo
