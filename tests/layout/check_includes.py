#!/usr/bin/env python3
"""Fails when an include points the wrong way between the project's folders.

Layers, from the bottom: the core (its folders include one another only);
key feedback and the Qt platform parts (over the core); the painter (over the
Qt platform parts); the keyboard's host (over the painter and feedback); then
the shells (widgets, companion, wayland), which never include one another. A test folder follows the rule of the code it tests;
the tests of the Qt shells and the simulator may use what those programs use.
The test doubles (tests/support/, included as "support/...") stay out of the
product: no library under src/, no installed keyboard or app and not the
plugin may include them; the tests, the simulator and the preview renderer may.
Usage: check_includes.py PROJECT_DIR
"""
import pathlib
import re
import sys

CORE = {"hangul", "input", "learn", "surface", "picking", "report", "app", "theme", "platform"}
SHARED_QT = {"qtplatform", "paint"}
ALLOWED = {folder: CORE for folder in CORE}
ALLOWED.update({
    "feedback": CORE | {"feedback"},
    "qtplatform": CORE | {"qtplatform"},
    "paint": CORE | {"qtplatform", "paint"},
    "host": CORE | SHARED_QT | {"feedback", "host"},
    "widgets": CORE | SHARED_QT | {"feedback", "host", "widgets"},
    "companion": CORE | SHARED_QT | {"companion"},
    "wayland": CORE | SHARED_QT | {"feedback", "host", "wayland"},
})
# Test folders named for something else than one library.
TEST_ALLOWED = {
    "sim": CORE | {"fumblo-sim"},
    "qt": CORE | SHARED_QT | {"feedback", "host", "widgets", "companion", "qt"},
}
# The test doubles, over the core; every test folder may use them.
SUPPORT = "support"
TEST_ALLOWED = {folder: allowed | {SUPPORT} for folder, allowed in TEST_ALLOWED.items()}
TEST_ALLOWED[SUPPORT] = CORE | {SUPPORT}
# The programs that may be built with the test doubles: the headless
# simulator and the renderer of the theme previews (run at build time).
PROGRAMS_WITH_DOUBLES = {"fumblo-sim", "fumblo-previews"}
KNOWN = set(ALLOWED) | {"fumblo-sim", SUPPORT}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.MULTILINE)


def allowed_for(path, root):
    parts = path.relative_to(root).parts
    if parts[0] == "src":
        folder = parts[2] if parts[1] == "core" else parts[1]
        return folder, ALLOWED.get(folder)
    if parts[0] == "tests" and len(parts) > 2:
        folder = parts[1]
        if folder in TEST_ALLOWED:
            return folder, TEST_ALLOWED[folder]
        allowed = ALLOWED.get(folder)
        return folder, None if allowed is None else allowed | {SUPPORT}
    if parts[0] in ("apps", "plugins") and len(parts) > 2:
        folder = parts[1]
        if folder in PROGRAMS_WITH_DOUBLES:
            return folder, KNOWN
        return folder, KNOWN - {SUPPORT}
    return None, None


def main(root):
    root = pathlib.Path(root)
    wrong = []
    paths = [path for top in ("src", "tests", "apps", "plugins") for path in (root / top).rglob("*")]
    for path in sorted(paths):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder, allowed = allowed_for(path, root)
        if allowed is None:
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included in KNOWN and included not in allowed:
                wrong.append(f"{path.relative_to(root)}: includes {included}/, which {folder}/ may not use")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} include(s) point the wrong way (see the top of src/CMakeLists.txt)")
        return 1
    print("every include points downward")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check_includes.py PROJECT_DIR")
    sys.exit(main(sys.argv[1]))
