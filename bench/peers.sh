#!/usr/bin/env bash
# The tool's speed beside its peers', in one run on this machine, so that the figures are
# comparable: the same puzzles, one thread each where the peer has one, each command run
# three times and its best time kept.
#   - rating: `rate --jobs 1` against Debian's qqwing (`--solve --stats`, which rates as it
#     solves) on the same 28,000 puzzles, the default files' 4,000 seven times over; and
#     `rate --steps`, which adds SE's rating, against the plain rate;
#   - solving: `solve --count 2 --jobs 1` on the same puzzles, and beside it the command in
#     $PEER_SOLVER, when set, which must solve the puzzles of its standard input (one a
#     line, '.' for an empty cell);
#   - making: 3,000 Hard and 3,000 Expert puzzles, and the default set, on two threads.
# Usage: peers.sh VAKIDOGENERATOR PUZZLE_DIRECTORY
set -euo pipefail
generator=$1
directory=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for file in makkelijk gemiddeld moeilijk expert; do
  "$generator" dump "$directory/$file.vdb" | tail -n +2 | cut -d' ' -f2
done > "$work/default"
[ "$(wc -l < "$work/default")" -eq 4000 ] || { echo "the default files do not hold 4000 puzzles" >&2; exit 1; }
for _ in 1 2 3 4 5 6 7; do cat "$work/default"; done | tr 0 . > "$work/puzzles"

# best SECONDS_VAR COMMAND...: runs the command three times, its output discarded, and keeps
# the shortest wall time; a command that fails stops the run.
best() {
  local result=$1 shortest="" start end took
  shift
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc)
    if [ -z "$shortest" ] || [ "$(echo "$took < $shortest" | bc)" -eq 1 ]; then shortest=$took; fi
  done
  printf -v "$result" '%.3f' "$shortest"
}
from_file() { "$@" < "$work/puzzles"; }

echo "Peers side by side on $(nproc) cores of $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
count=$(wc -l < "$work/puzzles")
best ours from_file "$generator" rate --jobs 1 -
if command -v qqwing > /dev/null; then
  best theirs from_file qqwing --solve --stats
  printf '%-44s %8s s   qqwing %8s s   %.1fx\n' "rate, $count puzzles, one thread:" "$ours" "$theirs" \
    "$(echo "$theirs / $ours" | bc -l)"
else
  printf '%-44s %8s s   (qqwing is not installed)\n' "rate, $count puzzles, one thread:" "$ours"
fi
# SE's rating costs what rate --steps costs beyond the plain rate, which the project holds
# to 3 times the plain rate at most.
plain=$ours
best withSe from_file "$generator" rate --steps --jobs 1 -
printf '%-44s %8s s   plain %8s s   %.2fx the plain rate\n' "rate --steps, with SE's rating, one thread:" \
  "$withSe" "$plain" "$(echo "$withSe / $plain" | bc -l)"
best ours from_file "$generator" solve --count 2 --jobs 1 -
if [ -n "${PEER_SOLVER:-}" ]; then
  # shellcheck disable=SC2086  # the command's words are split on purpose
  best theirs from_file $PEER_SOLVER
  printf '%-44s %8s s   peer %8s s   %.2fx its time\n' "solve --count 2, $count puzzles, one thread:" \
    "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
else
  printf '%-44s %8s s   (set PEER_SOLVER to compare)\n' "solve --count 2, $count puzzles, one thread:" "$ours"
fi
mkdir "$work/out"
best hard "$generator" generate --out "$work/out" --level 3 --count 3000 --jobs 2 --quiet
printf '%-44s %8s s\n' "Hard, 3,000 puzzles, two threads:" "$hard"
best expert "$generator" generate --out "$work/out" --level 4 --count 3000 --jobs 2 --quiet
printf '%-44s %8s s\n' "Expert, 3,000 puzzles, two threads:" "$expert"
best whole "$generator" generate --out "$work/out" --jobs 2 --quiet
printf '%-44s %8s s\n' "the default set, 4 x 1,000, two threads:" "$whole"
