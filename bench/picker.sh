#!/usr/bin/env bash
# The pickers side by side. The simulated thumb (fumblo-sim typist) types
# each kind of input once with each picker and each seed; every run must end
# with exactly the text intended, or the table stops. "fresh" starts with
# nothing learned; "warm" first types 2,500 letter touches of other Korean
# text (learned from, not counted), as a user who has typed a while.
#
# What "the limit" assumes: it is the best a picker could do from the touch
# alone. It knows the simulated thumb's true offset and scatter for every key
# from the first touch, chooses only among letter keys (a letter touch is
# never taken by a function key), and knows no language. So it is a limit
# for the touch, not for a picker with a language model: on words of the
# model's language the smart picker may beat it, and a picker still learning
# the thumb (fresh) is far from it.
#
# Both pickers judge every letter touch of both runs (the run the designed
# picker typed and the run the smart picker typed, each with the learning
# that run made), so each ratio compares them on the same touches. Each
# ratio is the mean over seeds with its 95 % interval (Student's t over the
# seeds' ratios). The error columns are each picker's own run.
# Goals: on prose, all of the smart picker's errors against the designed
# picker's (Korean <= 0.35 once the thumb is learned, <= 0.5 fresh; English
# <= 0.5); on every other kind of input,
# its letter-to-letter errors (a letter touch that typed another letter,
# not a function key) at most the designed picker's (<= 1.0).
# Korean prose is bench/texts/korean.txt and English prose
# bench/texts/english.txt: no text the models were counted from.
#   SEEDS (default 40), TAPS (default 3000), WARM (default 2500), JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
export FUMBLO_SIM=${FUMBLO_SIM:-build/apps/fumblo-sim}
export TAPS=${TAPS:-3000} WARM=${WARM:-2500} SEEDS=${SEEDS:-40} JOBS=${JOBS:-$(nproc)}
exec python3 - <<'PYTHON'
import concurrent.futures, json, math, os, statistics, subprocess, sys

sim, taps, warm = os.environ["FUMBLO_SIM"], int(os.environ["TAPS"]), int(os.environ["WARM"])
seeds = range(1, int(os.environ["SEEDS"]) + 1)
T = "bench/texts/"
# name, text, which errors the goal counts, goal for smart / designed
kinds = [
    ("Korean prose", T + "korean.txt", "all", 0.35),  # fresh: 0.5, as when the smart picker came
    ("chat runs", T + "chat-runs.txt", "letter", 1.0),
    ("names", T + "names.txt", "letter", 1.0),
    ("English on the Korean page", T + "english-on-korean-page.txt", "letter", 1.0),
    ("random jamo", T + "random-jamo.txt", "letter", 1.0),
    ("English prose, English page", T + "english.txt", "all", 0.5),
    ("romanised, names, code, English page", T + "english-unusual.txt", "letter", 1.0),
]
# The warm-up text: Korean sentences none of the kinds above holds.
warm_text = T + "warm-up.txt"

def run(job):
    text, thumbs, fresh, picker, seed = job
    args = [sim, "typist", "--text", text, "--thumbs", thumbs, "--taps", str(taps), "--seed", str(seed),
            "--picker", picker, "--json"]
    if not fresh:
        args += ["--warm", str(warm), "--warm-text", warm_text]
    out = subprocess.run(args, capture_output=True, text=True)
    r = json.loads(out.stdout)
    if not r["finalTextMatches"]:
        sys.exit("a typist run ended with other text than intended: " + " ".join(args))
    return job, r["total"]

jobs = [(text, thumbs, fresh, picker, seed) for _, text, _, _ in kinds for thumbs in ("one", "two")
        for fresh in (True, False) for picker in ("designed", "smart") for seed in seeds]
with concurrent.futures.ThreadPoolExecutor(int(os.environ["JOBS"])) as pool:
    results = dict(pool.map(run, jobs))

# Two-sided 95 % Student's t quantiles by degrees of freedom.
T95 = {1: 12.71, 2: 4.30, 3: 3.18, 4: 2.78, 5: 2.57, 6: 2.45, 7: 2.36, 8: 2.31, 9: 2.26, 10: 2.23,
       11: 2.20, 12: 2.18, 13: 2.16, 14: 2.14, 15: 2.13, 19: 2.09, 24: 2.06, 29: 2.05}
def interval(values):
    m = statistics.mean(values)
    if len(values) < 2:
        return m, m, m
    t = T95.get(len(values) - 1) or T95[max(k for k in T95 if k <= len(values) - 1)]
    h = t * statistics.stdev(values) / math.sqrt(len(values))
    return m, m - h, m + h
def pct(values):
    return "%.2f%%" % (100 * statistics.mean(values))
def ratio(m, lo, hi):
    return "%.2f [%.2f–%.2f]" % (m, lo, hi)

print("Letter touches that typed another key than meant: %d seeds x %d touches per picker and row;"
      " warm: after %d touches of other text." % (len(seeds), taps, warm))
print("limit: knows the thumb's true offsets and scatter from the first touch, letters only, no language.")
print("smart/designed: all errors, and letter-to-letter only (l2l); mean [95 % interval] over seeds.")
print()
head = "%-37s %-5s %-5s %7s %7s %7s  %-17s %-17s %-13s %-8s %-17s" % (
    "input", "thumb", "state", "design", "smart", "limit", "smart/designed", "l2l s/d", "goal", "", "smart/limit")
print(head)
print("-" * len(head))
def wrong(t, who, letter_only):
    return t[who + "Wrong"] - (t[who + "Function"] if letter_only else 0)
failed = 0
for name, text, counted, kind_goal in kinds:
    for thumbs in ("one", "two"):
        for fresh in (True, False):
            runs = [(results[(text, thumbs, fresh, "designed", s)], results[(text, thumbs, fresh, "smart", s)])
                    for s in seeds]
            def ratios(top, bottom, letter_only):
                # Both runs of a seed: the touches both pickers judged.
                return [sum(wrong(t, top, letter_only) for t in pair) /
                        max(sum(wrong(t, bottom, letter_only) for t in pair), 1e-9) for pair in runs]
            designed = [d["designedWrong"] for d, _ in runs]
            smart = [m["smartWrong"] for _, m in runs]
            limit = [(d["limitWrong"] + m["limitWrong"]) / 2 for d, m in runs]
            all_ratio = interval(ratios("smart", "designed", False))
            l2l_ratio = interval(ratios("smart", "designed", True))
            vs_limit = interval(ratios("smart", "limit", False))
            judged = all_ratio if counted == "all" else l2l_ratio
            goal = kind_goal if not (fresh and name == "Korean prose") else 0.5
            met = judged[0] <= goal
            failed += not met
            verdict = ("met" if met else "NOT met") + ("" if judged[2] <= goal or not met else "*")
            print("%-37s %-5s %-5s %7s %7s %7s  %-17s %-17s %-13s %-8s %-17s" % (
                name, thumbs, "fresh" if fresh else "warm", pct(designed), pct(smart), pct(limit),
                ratio(*all_ratio), ratio(*l2l_ratio), "%s <= %.2f" % ("all" if counted == "all" else "l2l", goal),
                verdict, ratio(*vs_limit)))
print()
print("* the mean meets the goal; the upper end of its interval does not.")
print("%d of %d rows meet their goal." % (len(kinds) * 4 - failed, len(kinds) * 4))
PYTHON
