/*
 * Turns a text into key strokes, plays them on a headless keyboard and prints what the document
 * then holds. The keyboard's queue is moved on by hand after each stroke.
 */
#include <ostream>

#include "fumblo-sim/commands.h"
#include "fumblo-sim/key_strokes.h"
#include "support/headless_keyboard.h"
#include "surface/key_ids.h"

namespace fumblo::sim {

int demoCommand(const Args& args, std::ostream& out) {
  const std::string text = args.empty() ? "안녕하세요 펌블로입니다. Hello there." : args[0];
  HeadlessKeyboard keyboard;
  KeyboardViewController& controller = keyboard.controller;

  constexpr double kKeyInterval = 0.38;  // about how fast a thumb types
  for (const KeyStroke& stroke : keyStrokesFor(text, controller.view().page())) {
    // Shift is pressed only where its state differs from what the letter needs, so the same press
    // turns it on or off.
    if (stroke.letter && controller.view().shift() != stroke.shifted) {
      controller.keyPressed(keyid::kShift, {0.5, 0.5}, keyid::kShift);
    }
    controller.keyPressed(stroke.id, {0.5, 0.5}, stroke.id);
    controller.keyReleased(stroke.id);
    keyboard.queue.advance(kKeyInterval);
  }
  controller.viewWillDisappear();
  out << keyboard.document.text() << '\n';
  return 0;
}

}  // namespace fumblo::sim
