#!/usr/bin/env bash
# The simulated typist's memory follows --taps, not the size of the text it is
# handed: a text of over a megabyte costs what a two-line text does.
set -euo pipefail
sim=$1 texts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for _ in $(seq 1 600); do cat "$texts"/*.txt; done >"$work/big.txt"
head -n 2 "$texts/korean.txt" >"$work/small.txt"
peak() { /usr/bin/time -f %M "$sim" typist --text "$1" --taps 3000 --seed 4 2>&1 >/dev/null | tail -n 1; }
small=$(peak "$work/small.txt")
big=$(peak "$work/big.txt")
size=$(($(stat -c %s "$work/big.txt") / 1024))
echo "peak RSS: ${small} KB with a two-line text, ${big} KB with a ${size} KB text"
# The big text itself is read into memory once (twice while it is split).
[ "$big" -lt $((small + 3 * size + 8192)) ] || { echo "typist memory grows with the text" >&2; exit 1; }
[ "$big" -lt 102400 ] || { echo "typist needs over 100 MB" >&2; exit 1; }
