#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "wayland/key_outbox.h"

namespace fumblo {

// A virtual keyboard that records what it sent.
struct RecordingSink : KeySink {
  std::vector<std::string> sent;  // "keymap", or a key's evdev code
  std::vector<std::function<void()>> handled;
  std::string lastKeymap;
  void uploadKeymap(const std::string& text) override {
    sent.push_back("keymap");
    lastKeymap = text;
  }
  void tap(uint32_t code, uint32_t) override { sent.push_back(std::to_string(code)); }
  void whenHandled(std::function<void()> done) override { handled.push_back(std::move(done)); }
  void compositorCatchesUp() {
    auto callbacks = std::exchange(handled, {});
    for (auto& callback : callbacks) callback();
  }
};

}  // namespace fumblo
