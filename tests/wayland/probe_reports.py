# Reads the toolkit probe's log (lines "STATE MS active=A serial=N
# cursor=C anchor=A cause=N text=[...]" and "SENT MS N") on stdin:
#   probe_reports.py holds-end TEXT  exits 0 if the last report holds the end
#                                    of TEXT just before its cursor
#   probe_reports.py window TEXT     how much of TEXT the reports that hold
#                                    its end show, their cursor, and whether
#                                    a preedit 가 is inside any of them
#   probe_reports.py latency         for the kth commit (of 가), the first
#                                    report after it and the first whose text
#                                    before the cursor ends with k 가
# A report may begin inside a character (a window cut by bytes): only its
# whole characters count.
import statistics
import sys

CONTINUATION = bytes(range(0x80, 0xC0))


def parse(line):
    rest = line.split(" ", 2)[2]
    cursor = int(rest.split("cursor=")[1].split()[0])
    raw = rest.split("text=[", 1)[1][:-1].encode("utf-8", "surrogateescape")
    raw = raw.replace(b"\\n", b"\n")
    head = len(raw) - len(raw.lstrip(CONTINUATION))
    return raw[head:].decode(errors="ignore"), raw[head:cursor].decode(errors="ignore"), raw


lines = sys.stdin.buffer.read().decode("utf-8", "surrogateescape").splitlines()
states = [line for line in lines if line.startswith("STATE")]
command = sys.argv[1]

if command == "holds-end":
    end = sys.argv[2][-20:]
    sys.exit(0 if states and parse(states[-1])[1].endswith(end) else 1)

if command == "window":
    field = sys.argv[2]
    end = field[-20:]
    holding = [s for s in states if parse(s)[0].rstrip("가").endswith(end)]
    if not holding:
        last = len(parse(states[-1])[0]) if states else 0
        print(f"no report holds the text ({len(states)} reports, the last of {last} chars)")
        sys.exit()
    with_preedit = any(parse(s)[0].endswith(end + "가") for s in holding)
    plain = [s for s in holding if parse(s)[0].endswith(end)] or holding
    window, before, raw = parse(plain[-1])
    cut = " (starts inside a character)" if raw[:1] and raw[0] in CONTINUATION else ""
    at = field.find(window)
    if window == field:
        kind = f"the whole text ({len(field)} chars)"
    elif at >= 0:
        kind = f"a window of {len(window)} of {len(field)} chars ({len(raw)} bytes{cut}) from char {at}"
    else:
        kind = f"{len(window)} chars that are not a piece of the text"
    truth = "at its end (true)" if before == window else f"at {len(before)} of {len(window)} (false: the field's is at the end)"
    print(f"report: {kind}, cursor {truth}; preedit " + ("inside the report" if with_preedit else "not in the report"))
    sys.exit()

if command == "latency":
    events = [line.split(" ", 2) for line in lines]
    sent = [(i, int(e[1])) for i, e in enumerate(events) if e[0] == "SENT"]
    first, holding, late = [], [], 0
    for k, (i, t) in enumerate(sent, 1):
        after = [e for e in events[i + 1:] if e[0] == "STATE"]
        if after:
            first.append(int(after[0][1]) - t)
        following = sent[k][0] if k < len(sent) else len(events)
        for j in range(i + 1, len(events)):
            if events[j][0] == "STATE" and parse(" ".join(events[j]))[1].endswith("가" * k):
                holding.append(int(events[j][1]) - t)
                late += j > following
                break

    def median(xs):
        return f"{statistics.median(xs):.0f} ms ({min(xs)}–{max(xs)})" if xs else "none"

    print(f"commit → first report {median(first)} ({len(first)} of {len(sent)}); "
          f"→ report holding it {median(holding)} ({len(holding)} of {len(sent)}"
          + (f", {late} only after the next commit" if late else "") + ")")
