# One GTK text field in an undecorated window, for the toolkit probe:
#   probe_field.py GTK_VERSION entry|text NAME
# An entry has a second entry, G, below it (for focus moves inside one
# window). Prints "NAME[text]" whenever its text changes (a new line as \n),
# "CUR NAME n" when its cursor moves (in characters), "FOCUS NAME" and
# "UNFOCUS NAME" as its window takes and loses the keyboard. Reads commands
# on stdin: "set TEXT" (TEXT with \n, the cursor at its end), "clear", and
# "chat" (from then on Return empties the field, as a chat page does on
# Send). With PROBE_FULLSCREEN set, the window is full-screen (on a
# compositor that does not maximize every window).
import os
import sys

import gi

version, kind, name = sys.argv[1], sys.argv[2], sys.argv[3]
gi.require_version("Gtk", f"{version}.0")
from gi.repository import GLib, Gtk  # noqa: E402

chat = False


def show(text):
    print(f"{name}[{text.replace(chr(10), chr(92) + 'n')}]", flush=True)


def build():
    global chat
    if kind == "entry":
        field = Gtk.Entry()
        field.connect("changed", lambda e: show(e.get_text()))
        field.connect("notify::cursor-position", lambda e, _: print(f"CUR {name} {e.get_position()}", flush=True))

        def activated(e):
            if chat:
                e.set_text("")

        field.connect("activate", activated)

        def set_text(text):
            field.set_text(text)
            field.set_position(-1)
    else:
        field = Gtk.TextView()
        field.set_wrap_mode(Gtk.WrapMode.WORD_CHAR)
        buffer = field.get_buffer()
        buffer.connect("changed", lambda b: show(b.get_text(b.get_start_iter(), b.get_end_iter(), True)))
        buffer.connect("notify::cursor-position",
                       lambda b, _: print(f"CUR {name} {b.get_property('cursor-position')}", flush=True))

        def inserted(b, where, text, _length):
            if chat and text == "\n":
                GLib.idle_add(lambda: b.set_text("") and False)

        buffer.connect_after("insert-text", inserted)

        def set_text(text):
            buffer.set_text(text)
            buffer.place_cursor(buffer.get_end_iter())

    def command(line):
        global chat
        line = line.rstrip("\n")
        if line.startswith("set "):
            set_text(line[4:].replace("\\n", "\n"))
        elif line == "clear":
            set_text("")
        elif line == "chat":
            chat = True
        print(f"DID {line.split(' ')[0]}", flush=True)

    return field, command


def on_stdin(channel, _condition):
    line = channel.readline()
    if not line:
        return False
    handler(line)
    return True


field, handler = build()
second = Gtk.Entry()
second.connect("changed", lambda e: print(f"G[{e.get_text()}]", flush=True))
GLib.io_add_watch(GLib.IOChannel.unix_new(0), GLib.IO_IN | GLib.IO_HUP, on_stdin)

if version == "4":
    def activate(app):
        window = Gtk.ApplicationWindow(application=app)
        window.set_decorated(False)
        window.set_default_size(360, 300)
        window.connect("notify::is-active",
                       lambda w, _: print(("FOCUS " if w.is_active() else "UNFOCUS ") + name, flush=True))
        if kind == "text":
            scroller = Gtk.ScrolledWindow()
            scroller.set_child(field)
            window.set_child(scroller)
        else:
            box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=20)
            box.append(field)
            box.append(second)
            window.set_child(box)
        if os.environ.get("PROBE_FULLSCREEN"):
            window.fullscreen()
        window.present()

    app = Gtk.Application(application_id=f"app.fumblo.Probe{name}")
    app.connect("activate", activate)
    sys.exit(app.run([]))
else:
    window = Gtk.Window()
    window.set_decorated(False)
    window.set_default_size(360, 300)
    window.connect("notify::is-active",
                   lambda w, _: print(("FOCUS " if w.is_active() else "UNFOCUS ") + name, flush=True))
    window.connect("destroy", Gtk.main_quit)
    if kind == "text":
        scroller = Gtk.ScrolledWindow()
        scroller.add(field)
        window.add(scroller)
    else:
        box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=20)
        box.pack_start(field, False, False, 0)
        box.pack_start(second, False, False, 0)
        window.add(box)
    if os.environ.get("PROBE_FULLSCREEN"):
        window.fullscreen()
    window.show_all()
    Gtk.main()
