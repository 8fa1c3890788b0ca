# A GTK 4 window whose two entries take the focus from each other every
# millisecond, 2,000 times or as often as the first argument says (each move
# disables one field's text input and enables the other's): an activation
# storm for the keyboard. (As fast as GTK can, a loaded machine's compositor
# falls behind GTK itself and drops it.) Prints "DONE"
# when the storm is over, "A[...]" when entry A changes and "FOCUS A" when
# it takes the focus afterwards.
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import GLib, Gtk  # noqa: E402

MOVES = int(sys.argv[1]) if len(sys.argv) > 1 else 2000


def activate(app):
    window = Gtk.ApplicationWindow(application=app)
    window.set_decorated(False)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=40, margin_top=10, margin_start=10, margin_end=10)
    entries = [Gtk.Entry(), Gtk.Entry()]
    for entry in entries:
        box.append(entry)
    entries[0].connect("changed", lambda e: print(f"A[{e.get_text()}]", flush=True))
    window.set_child(box)
    window.present()
    moves = iter(range(MOVES))

    def move():
        for i in moves:
            entries[i % 2].grab_focus()
            return GLib.SOURCE_CONTINUE
        entries[0].grab_focus()
        print("DONE", flush=True)
        return GLib.SOURCE_REMOVE

    # Starts once the window has the keyboard focus.
    GLib.timeout_add(500, lambda: GLib.timeout_add(1, move) and False)


app = Gtk.Application(application_id="app.fumblo.FocusStorm")
app.connect("activate", activate)
sys.exit(app.run([]))
