// Requests for the focused field wait until every event the compositor sent
// before them was handled, and those meant for a field that lost the focus
// meanwhile never leave: a compositor would hand them to the next field. The
// fake compositor's events stand for taps on the keyboard (each makes an
// edit) and for the focus moving to another field.
#include "wayland/field_requests.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <string>
#include <vector>

#include "wayland/fake_compositor.h"
#include "wayland/wayland_reader.h"

namespace fumblo {
namespace {

using Kind = FieldRequests::Kind;
using Turn = FieldRequests::Turn;

// A keyboard's side: taps make edits (and, every `keymapEvery` taps, a new
// keymap that must go whatever the field); the focus moving drops what waits
// and the next field's first edit follows. `sent` lists what left, in order.
struct Keyboard {
  explicit Keyboard(wl_display* display) : requests(display) {}
  void tap(uint32_t serial) {
    if (onTap) onTap(serial);
    if (keymapEvery && serial % keymapEvery == 0) {
      requests.send(Kind::keep, [this, serial] { sent.push_back("keymap " + std::to_string(serial)); });
    }
    requests.send(Kind::edit, [this, serial] { sent.push_back("tap " + std::to_string(serial)); });
  }
  void focusMoved(uint32_t serial) {
    requests.focusMoved();
    requests.send(Kind::edit, [this, serial] { sent.push_back("next field " + std::to_string(serial)); });
  }
  // Dispatches as the display does, until nothing waits.
  void dispatchAll() {
    for (int turn = 0; turn < 100; ++turn) {
      const Turn result = requests.dispatch();
      ASSERT_NE(result, Turn::broken);
      if (result == Turn::done && !requests.holding()) return;
    }
    FAIL() << "requests still wait after 100 turns";
  }

  FieldRequests requests;
  std::vector<std::string> sent;
  uint32_t keymapEvery = 0;
  std::function<void(uint32_t)> onTap;
};

struct Session {
  FakeCompositor compositor;
  Keyboard keyboard{compositor.client()};
  CallbackObject<std::function<void(uint32_t)>> taps{compositor.client(),
                                                     [this](uint32_t serial) { keyboard.tap(serial); }};
  CallbackObject<std::function<void(uint32_t)>> focus{compositor.client(),
                                                      [this](uint32_t serial) { keyboard.focusMoved(serial); }};
  void tap(uint32_t serial) { ASSERT_TRUE(compositor.sendDone(taps.id(), serial)); }
  void moveFocus(uint32_t serial) { ASSERT_TRUE(compositor.sendDone(focus.id(), serial)); }
  // Reads on the main thread what came, as the display does without a reader.
  void read() {
    while (wl_display_prepare_read(compositor.client()) != 0) keyboard.requests.dispatch();
    pollfd socket{wl_display_get_fd(compositor.client()), POLLIN, 0};
    ASSERT_EQ(poll(&socket, 1, 5000), 1);
    ASSERT_EQ(wl_display_read_events(compositor.client()), 0);
  }
};

TEST(FieldRequestsTest, EditsLeaveInOrderOnceTheEventsBeforeThemAreHandled) {
  Session session;
  session.keyboard.keymapEvery = 2;
  for (uint32_t serial = 1; serial <= 3; ++serial) session.tap(serial);
  session.read();
  session.keyboard.dispatchAll();
  EXPECT_EQ(session.keyboard.sent, (std::vector<std::string>{"tap 1", "keymap 2", "tap 2", "tap 3"}));
}

// Taps the keyboard works through after the field closed (their events came
// first): none of their edits leaves; the keymap made among them does, and
// the next field gets only its own.
TEST(FieldRequestsTest, TheEditsOfAFieldThatLostTheFocusNeverLeave) {
  Session session;
  session.keyboard.keymapEvery = 2;
  for (uint32_t serial = 1; serial <= 3; ++serial) session.tap(serial);
  session.moveFocus(4);
  session.tap(5);
  session.read();
  session.keyboard.dispatchAll();
  EXPECT_EQ(session.keyboard.sent, (std::vector<std::string>{"keymap 2", "next field 4", "tap 5"}));
}

// The focus moves while the keyboard is still handling a tap (its event not
// read yet when the edit is made): the edit waits, the move is read first.
TEST(FieldRequestsTest, AFocusMoveThatCameWhileATapWasHandledIsReadBeforeItsEditLeaves) {
  Session session;
  session.keyboard.onTap = [&session](uint32_t serial) {
    if (serial == 2) session.moveFocus(3);
  };
  session.tap(1);
  session.tap(2);
  session.read();
  session.keyboard.dispatchAll();
  EXPECT_EQ(session.keyboard.sent, (std::vector<std::string>{"next field 3"}));
}

// Requests made outside any handler (a timer's) wait for the events already
// on their way, too.
TEST(FieldRequestsTest, ARequestMadeBetweenEventsWaitsForTheOnesOnTheirWay) {
  Session session;
  session.keyboard.requests.send(Kind::edit, [&session] { session.keyboard.sent.push_back("timer"); });
  session.moveFocus(1);
  session.keyboard.dispatchAll();
  EXPECT_EQ(session.keyboard.sent, (std::vector<std::string>{"next field 1"}));
}

// The reader thread reads for a main thread that is away; what it read is
// handled in order when the main thread is back, and a closing field's
// edits stay its own across that hand-over: those made from taps read by
// the reader, and those made from taps read after the main thread took the
// reading back, while the focus move is still on its way.
TEST(FieldRequestsTest, AClosingFieldsEditsStayItsOwnAcrossTheReadersHandOver) {
  Session session;
  session.keyboard.keymapEvery = 5;
  WaylandReader reader(session.compositor.client(), WaylandReader::Mode::whileMainIsAway);
  reader.mainWakes();
  constexpr uint32_t kTaps = 500;
  for (uint32_t serial = 1; serial <= kTaps; ++serial) session.tap(serial);
  // The main thread is away until the reader has read the taps.
  pollfd woken{reader.wakeFd(), POLLIN, 0};
  ASSERT_EQ(poll(&woken, 1, 5000), 1) << "the reader never read for the main thread";
  reader.acknowledge();
  session.keyboard.onTap = [&session](uint32_t serial) {
    if (serial == 1) {
      session.moveFocus(kTaps + 1);
      session.tap(kTaps + 2);
    }
  };
  session.keyboard.dispatchAll();
  std::vector<std::string> expected;
  for (uint32_t serial = 5; serial <= kTaps; serial += 5) expected.push_back("keymap " + std::to_string(serial));
  expected.push_back("next field " + std::to_string(kTaps + 1));
  expected.push_back("tap " + std::to_string(kTaps + 2));
  EXPECT_EQ(session.keyboard.sent, expected);
  EXPECT_FALSE(reader.failed());
}

TEST(FieldRequestsTest, SettlingDropsTheEditsAndSendsTheRest) {
  Session session;
  session.keyboard.keymapEvery = 1;
  session.keyboard.tap(1);
  session.keyboard.requests.settle();
  EXPECT_EQ(session.keyboard.sent, (std::vector<std::string>{"keymap 1"}));
  EXPECT_FALSE(session.keyboard.requests.holding());
}

TEST(FieldRequestsTest, SaysWhenTheCompositorHangsUp) {
  Session session;
  session.keyboard.tap(1);
  session.compositor.hangUp();
  Turn turn = Turn::done;
  for (int round = 0; round < 10 && turn != Turn::broken; ++round) turn = session.keyboard.requests.dispatch();
  EXPECT_EQ(turn, Turn::broken);
  EXPECT_TRUE(session.keyboard.sent.empty());
}

}  // namespace
}  // namespace fumblo
