# Reads a LibreOffice Writer document's text as it changes, for the toolkit
# probe: connects to the office listening on the pipe named by its first
# argument and prints "F[text]" (paragraphs joined by \n) whenever the text
# changes and "CUR F n" (the view cursor, in characters) whenever it moves.
import sys
import time

import uno

pipe = sys.argv[1]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
for _ in range(600):
    try:
        context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
        break
    except Exception:
        time.sleep(0.1)
else:
    sys.exit("no office on the pipe")
desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
document = None
for _ in range(600):
    document = desktop.getCurrentComponent()
    if document is not None and hasattr(document, "getText"):
        break
    time.sleep(0.1)
print("READY", flush=True)
last_text = last_cursor = None
while True:
    try:
        text = document.getText()
        value = text.getString().replace("\r\n", "\n")
        view = document.getCurrentController().getViewCursor()
        before = text.createTextCursorByRange(text.getStart())
        before.gotoRange(view.getStart(), True)
        cursor = len(before.getString().replace("\r\n", "\n"))
    except Exception:
        time.sleep(0.05)
        continue
    if value != last_text:
        print("F[" + value.replace("\n", "\\n") + "]", flush=True)
        last_text = value
    if cursor != last_cursor:
        print(f"CUR F {cursor}", flush=True)
        last_cursor = cursor
    time.sleep(0.03)
