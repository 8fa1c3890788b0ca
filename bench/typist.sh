#!/usr/bin/env bash
# The simulated-typist benchmark: one and two thumbs, Korean and English text,
# 4,000 letter touches each. Prints the summaries and draws the learning curves
# (share of wrong keys per 500 touches) to build/typist.png.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${FUMBLO_SIM:-build/apps/fumblo-sim}
out=${1:-build/typist}
taps=${TAPS:-4000}
mkdir -p "$out"
for thumbs in one two; do
  for lang in korean english; do
    name=$thumbs-$lang
    echo "== $thumbs thumb(s), $lang"
    "$sim" typist --text "bench/texts/$lang.txt" --thumbs "$thumbs" --taps "$taps" --seed 7 \
      --csv "$out/$name.csv" | tail -n 6
  done
done
gnuplot <<GNUPLOT
set terminal pngcairo size 1100,700 font ",10"
set output "$out.png"
set datafile separator ","
set multiplot layout 2,2 title "Wrong keys per 500 letter touches"
do for [name in "one-korean one-english two-korean two-english"] {
  set title name
  set xlabel "letter touches"
  set ylabel "share wrong"
  set yrange [0:*]
  set key top right
  plot "$out/".name.".csv" using 2:3 with linespoints title "nearest key", \
       "" using 2:4 with linespoints title "picked key", \
       "" using 2:5 with linespoints title "best possible"
}
unset multiplot
GNUPLOT
echo "curves: $out.png"
