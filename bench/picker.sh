#!/usr/bin/env bash
# The pickers side by side: the simulated thumb types each text twice, once
# with each picker, and the table shows the share of letter touches each
# picker got wrong, with the goal beside it; "warm" is the smart picker and
# the limit after the first 500 touches, once the thumb offsets are learned.
# Every run must end with exactly the text intended, or the table stops.
# Korean prose (bench/texts/korean.txt, not part of the text the Korean
# model was built from), then unusual input where the model must not hurt.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${FUMBLO_SIM:-build/apps/fumblo-sim}
taps=${TAPS:-3000}
seeds=${SEEDS:-"7 8 9"}

# run TEXT THUMBS: the summed figures of every seed, for each picker.
run() {
  for picker in designed smart; do
    for seed in $seeds; do
      "$sim" typist --text "$1" --thumbs "$2" --taps "$taps" --seed "$seed" --picker "$picker" --json
    done
  done | python3 -c '
import json, sys
rows = [json.loads(line) for line in sys.stdin]
# A run whose text did not come out as intended measured nothing.
if not all(r["finalTextMatches"] for r in rows):
    sys.exit("a typist run ended with other text than intended")
def share(picker, key):
    picked = [r["total"] for r in rows if r["picker"] == picker]
    return 100 * sum(t[key] * t["touches"] for t in picked) / sum(t["touches"] for t in picked)
def warm(key):
    # After the first 500 touches, once the offsets are learned.
    later = [w for r in rows if r["picker"] == "smart" for w in r["windows"][1:]]
    return 100 * sum(w[key] * w["touches"] for w in later) / max(1, sum(w["touches"] for w in later))
# Each picker judged on the touches it typed (its learning, its context).
print("%.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f" % (share("designed", "nearestWrong"),
      share("designed", "designedWrong"), share("smart", "smartWrong"), share("smart", "limitWrong"),
      share("designed", "designedFunction"), share("smart", "smartFunction"),
      warm("smartWrong"), warm("limitWrong")))'
}

printf "%-26s %6s %8s %6s %6s %10s %9s %12s  %s\n" text nearest designed smart limit "fn:design" "fn:smart" \
  "warm:sm/lim" goal
row() {
  local name=$1 text=$2 thumbs=$3 goal=$4
  read -r nearest designed smart limit fdesigned fsmart warmsmart warmlimit < <(run "$text" "$thumbs")
  local verdict
  verdict=$(python3 -c "
d, s, l = $designed, $smart, $limit
goal = '$goal'
if goal == 'prose':
    ok = s <= 0.5 * d and s <= l
    print(('met' if ok else 'NOT met') + ': smart %.2fx designed (<= 0.5), %.2fx limit (<= 1.0)' % (s / d, s / max(l, 1e-9)))
else:
    ok = s <= 1.3 * d
    print(('met' if ok else 'NOT met') + ': smart %.2fx designed (<= 1.3)' % (s / max(d, 1e-9)))")
  printf "%-26s %5s%% %7s%% %5s%% %5s%% %9s%% %8s%% %5s/%5s%%  %s\n" "$name" "$nearest" "$designed" "$smart" \
    "$limit" "$fdesigned" "$fsmart" "$warmsmart" "$warmlimit" "$verdict"
}
row "Korean prose, one thumb" bench/texts/korean.txt one prose
row "Korean prose, two thumbs" bench/texts/korean.txt two prose
for text in random-jamo chat-runs english-on-korean-page names; do
  row "$text" "bench/texts/$text.txt" one unusual
done
