#!/usr/bin/env bash
# Puzzles made to order, a second on two threads: for each of the ladder's eleven techniques
# (generate --technique) and for each SE rating its techniques reach (generate --se), COUNT
# puzzles each (default 40) with the default given ranges and a fixed seed. A rating of 1.0,
# full houses alone, needs more givens than any level keeps by default: it is made with
# --easy-givens 60-80, and said so.
# Usage: yields.sh VAKIDOGENERATOR [COUNT]
set -euo pipefail
generator=$1
count=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# yield LABEL ARGUMENTS...: makes the puzzles and prints how many a second; a LABEL of "-"
# names the technique the puzzles were made for.
yield() {
  local label=$1 start end
  shift
  start=$(date +%s.%N)
  "$generator" generate "$@" --count "$count" --seed 1 --jobs 2 --quiet > "$work/made" \
    || { echo "failed: generate $*" >&2; exit 1; }
  end=$(date +%s.%N)
  [ "$label" = - ] && label="$(head -n 1 "$work/made" | cut -f4)"
  printf '%-32s %8.1f puzzles/s\n' "$label" "$(echo "$count / ($end - $start)" | bc -l)"
}

echo "Puzzles to order on 2 threads of $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $count each"
for code in $(seq 1 11); do yield - --technique "$code"; done
for se in 1.0 1.2 1.5 1.7 2.0 2.3 2.5 2.6 2.8 3.0 3.2 3.4 3.6 3.8 4.0 4.2 4.4; do
  if [ "$se" = 1.0 ]; then yield "SE 1.0 (--easy-givens 60-80)" --se 1.0 --easy-givens 60-80
  else yield "SE $se" --se "$se"; fi
done
