# A terminal program's line editor, for the toolkit probe: reads its
# terminal raw and keeps one line as a shell does (a character appended per
# character typed, the last character removed per BackSpace, Return and
# ctrl+u starting over), printing "T[line]" to the file named by its argument whenever the
# line changes.
import os
import sys
import termios
import tty

log = open(sys.argv[1], "a", buffering=1, encoding="utf-8")
tty.setraw(0)
line = ""
pending = b""
log.write("READY\n")
while True:
    chunk = os.read(0, 4096)
    if not chunk:
        break
    pending += chunk
    try:
        text = pending.decode("utf-8")
        pending = b""
    except UnicodeDecodeError:
        continue
    for c in text:
        if c in "\x7f\b":
            line = line[:-1]
        elif c in "\r\n\x15":
            line = ""
        elif c == "\x03":
            termios.tcsetattr(0, termios.TCSANOW, termios.tcgetattr(0))
            sys.exit(0)
        elif c.isprintable():
            line += c
    log.write(f"T[{line}]\n")
