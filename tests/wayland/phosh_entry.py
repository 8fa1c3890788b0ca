# A GTK 4 entry at the bottom of a window that fills what the shell gives it,
# as a chat program's: prints its text as it changes ("TEXT[...]") and the
# window's size in points whenever it changes ("SIZE W H"), so a test knows
# where the entry is: its bottom edge sits at the window's.
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title="Fumblo entry")
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    area = Gtk.DrawingArea(vexpand=True, hexpand=True)
    area.connect("resize", lambda a, w, h: print(f"SIZE {window.get_width()} {window.get_height()}", flush=True))
    entry = Gtk.Entry(margin_start=8, margin_end=8, margin_bottom=8)
    entry.connect("changed", lambda e: print(f"TEXT[{e.get_text()}]", flush=True))
    box.append(area)
    box.append(entry)
    window.set_child(box)
    window.present()


app = Gtk.Application(application_id="app.fumblo.PhoshEntry")
app.connect("activate", activate)
sys.exit(app.run([]))
