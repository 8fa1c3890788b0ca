# A password entry alone in a window, in GTK 4 (PasswordEntry) or GTK 3 (an
# Entry that only hides its text, with no content type): prints its text as
# it changes ("P[...]"), so a test can check that Korean composed there.
# Usage: password_entry.py 3|4
import sys

import gi

VERSION = sys.argv[1] if len(sys.argv) > 1 else "4"
gi.require_version("Gtk", f"{VERSION}.0")
from gi.repository import Gtk  # noqa: E402


def report(entry):
    print(f"P[{entry.get_text()}]", flush=True)


if VERSION == "3":
    window = Gtk.Window()
    window.set_decorated(False)  # the entry sits at a known point from the top
    window.connect("destroy", Gtk.main_quit)
    entry = Gtk.Entry(margin=10)
    entry.set_visibility(False)
    entry.connect("changed", report)
    window.add(entry)
    window.show_all()
    Gtk.main()
else:

    def activate(app):
        window = Gtk.ApplicationWindow(application=app)
        window.set_decorated(False)
        entry = Gtk.PasswordEntry(margin_top=10, margin_start=10, margin_end=10)
        entry.connect("changed", report)
        window.set_child(entry)
        window.present()

    app = Gtk.Application(application_id="app.fumblo.PasswordEntry")
    app.connect("activate", activate)
    sys.exit(app.run([]))
