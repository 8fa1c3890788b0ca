# GTK 4 entries in one window, for moving the focus between fields of one
# program: A and B, and C, which is full (at most 2 characters, holding
# "보존"). Each entry prints its text as it changes ("A[...]") and "FOCUS A"
# when it takes the focus.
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
    # Taps on one entry that GTK would count as a double click select its
    # word, which the next letter replaces: the test moves the focus back and
    # forth faster than a person, so GTK counts no double clicks here.
    Gtk.Settings.get_default().set_property("gtk-double-click-time", 1)
    window = Gtk.ApplicationWindow(application=app)
    window.set_decorated(False)  # the entries sit at known points from the top
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=40, margin_top=10, margin_start=10, margin_end=10)
    for name in "ABC":
        entry = Gtk.Entry()
        if name == "C":
            entry.set_text("보존")
            entry.set_max_length(2)
        watch(entry, name)
        box.append(entry)
    window.set_child(box)
    window.present()


app = Gtk.Application(application_id="app.fumblo.TwoEntries")
app.connect("activate", activate)
sys.exit(app.run([]))
