# GTK 4 entries stacked in one undecorated window, one for each name given
# (the first at 27 points from the top, then 74 points apart). Each prints its
# text as it changes ("NAME[...]") and "FOCUS NAME" when it takes the focus.
# --fullscreen puts the window at the screen's corner where a compositor
# places windows as it likes (KWin).
# Usage: gtk_entries.py [--fullscreen] NAME...
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402


def watch(entry, name):
    entry.connect("changed", lambda e: print(f"{name}[{e.get_text()}]", flush=True))
    focus = Gtk.EventControllerFocus()
    focus.connect("enter", lambda *_: print(f"FOCUS {name}", flush=True))
    entry.add_controller(focus)


def activate(app):
    window = Gtk.ApplicationWindow(application=app)
    window.set_decorated(False)  # the entries sit at known points from the top
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=40, margin_top=10, margin_start=10, margin_end=10)
    for name in names:
        entry = Gtk.Entry()
        watch(entry, name)
        box.append(entry)
    window.set_child(box)
    if fullscreen:
        window.fullscreen()
    window.present()


fullscreen = len(sys.argv) > 1 and sys.argv[1] == "--fullscreen"
names = sys.argv[2:] if fullscreen else sys.argv[1:]
# No application id: two of these may run at once, each its own program.
app = Gtk.Application()
app.connect("activate", activate)
sys.exit(app.run([]))
