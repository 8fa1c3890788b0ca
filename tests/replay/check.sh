#!/usr/bin/env bash
# Runs a replay script and compares what it prints with the expected output.
set -euo pipefail
sim=$1 script=$2 expected=$3
actual=$(TZ=UTC "$sim" replay "$script" --now 2026-03-01T09:00:00)
if [ "$actual" != "$(cat "$expected")" ]; then
  echo "replay of $script differs from $expected:"
  diff <(printf '%s\n' "$actual") "$expected" || true
  exit 1
fi
