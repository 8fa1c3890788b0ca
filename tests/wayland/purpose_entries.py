# GTK 4 entries that say what they are for, in one window: TEXT (ordinary
# text), PHONE (input-purpose phone) and MAIL (input-purpose email). Each
# prints its text as it changes ("PHONE[...]") and "FOCUS PHONE" when it takes
# the focus.
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402

PURPOSES = {"TEXT": Gtk.InputPurpose.FREE_FORM, "PHONE": Gtk.InputPurpose.PHONE, "MAIL": Gtk.InputPurpose.EMAIL}


def watch(entry, name):
    entry.connect("changed", lambda e: print(f"{name}[{e.get_text()}]", flush=True))
    focus = Gtk.EventControllerFocus()
    focus.connect("enter", lambda *_: print(f"FOCUS {name}", flush=True))
    entry.add_controller(focus)


def activate(app):
    Gtk.Settings.get_default().set_property("gtk-double-click-time", 1)
    window = Gtk.ApplicationWindow(application=app)
    window.set_decorated(False)  # the entries sit at known points from the top
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=40, margin_top=10, margin_start=10, margin_end=10)
    for name, purpose in PURPOSES.items():
        entry = Gtk.Entry(input_purpose=purpose)
        watch(entry, name)
        box.append(entry)
    window.set_child(box)
    window.present()


app = Gtk.Application(application_id="app.fumblo.PurposeEntries")
app.connect("activate", activate)
sys.exit(app.run([]))
