#include "wayland/key_outbox.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace fumblo {

KeyOutbox::KeyOutbox(KeySink& sink, MainQueue& queue) : sink_(sink), queue_(queue) {}

KeyOutbox::~KeyOutbox() { *alive_ = false; }

void KeyOutbox::type(std::string_view utf8) {
  int32_t i = 0;
  const auto length = static_cast<int32_t>(utf8.size());
  while (i < length) {
    UChar32 c;
    U8_NEXT(utf8.data(), i, length, c);
    if (c < 0) continue;  // not UTF-8: nothing to type
    const uint64_t before = keymap_.generation();
    add(keymap_.code(static_cast<char32_t>(c)), before);
  }
  flush();
}

void KeyOutbox::prepare() {
  if (uploaded_) return;
  pending_.push_back(Upload{keymap_.text()});
  uploaded_ = true;
  flush();
}

void KeyOutbox::run(std::function<void()> request) {
  pending_.push_back(std::move(request));
  flush();
}

void KeyOutbox::barrier(uint64_t ticket, double timeout, std::function<bool()> proceed) {
  pending_.push_back(Barrier{ticket, timeout, std::move(proceed)});
  flush();
}

void KeyOutbox::release(uint64_t ticket) {
  released_ = std::max(released_, ticket);
  if (hold_ == Hold::barrier && heldTicket_ <= released_) resume();
}

void KeyOutbox::resume() {
  settle_.cancel();
  hold_ = Hold::none;
  flush();
}

void KeyOutbox::dropQueued() {
  std::erase_if(pending_, [](const Item& item) { return !std::holds_alternative<Upload>(item); });
  if (hold_ == Hold::barrier) resume();
}

void KeyOutbox::press(NamedKey key) {
  add(Keymap::code(key), keymap_.generation());
  flush();
}

void KeyOutbox::add(uint32_t code, uint64_t generationBefore) {
  // The first key ever, or one whose character just got a key, needs the
  // keymap that has it sent first.
  if (!uploaded_ || keymap_.generation() != generationBefore) {
    pending_.push_back(Upload{keymap_.text()});
    uploaded_ = true;
  }
  pending_.push_back(Key{code, keymap_.keysym(code)});
}

void KeyOutbox::flush() {
  while (hold_ == Hold::none && !pending_.empty()) {
    Item item = std::move(pending_.front());
    pending_.pop_front();
    if (const auto* upload = std::get_if<Upload>(&item)) {
      sink_.uploadKeymap(upload->text);
      hold_ = Hold::keymap;
      sink_.whenHandled([this, alive = alive_] {
        if (!*alive) return;
        settle_ = queue_.after(kKeymapSettle, [this] { resume(); });
      });
    } else if (const auto* barrier = std::get_if<Barrier>(&item)) {
      if (barrier->ticket <= released_) continue;
      hold_ = Hold::barrier;
      heldTicket_ = barrier->ticket;
      settle_ = queue_.after(barrier->timeout, [this, proceed = barrier->proceed] {
        if (proceed && !proceed()) {
          dropQueued();
        } else {
          resume();
        }
      });
    } else if (const auto* key = std::get_if<Key>(&item)) {
      sink_.tap(key->code, key->keysym);
    } else {
      std::get<std::function<void()>>(item)();
    }
  }
}

}  // namespace fumblo
