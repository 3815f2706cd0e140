#!/usr/bin/env bash
# The default puzzle files, checked by programs outside the project: every puzzle has one
# solution by Debian's qqwing, and each record's hardest technique and path score are those
# of the independent transcription of the ladder (tools/ladder_transcription.py), for every
# EVERY-th record (1, the default, checks them all; `make test` checks every fourth, which
# the transcription reads in a quarter of the time, and `make soak` all).
# Usage: shipped_files.sh VAKIDOGENERATOR PUZZLE_DIRECTORY [EVERY]
set -euo pipefail
generator=$1
directory=$2
every=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for file in makkelijk gemiddeld moeilijk expert; do
  "$generator" dump "$directory/$file.vdb" | tail -n +2
done | awk '{print $2, $5, $6}' > "$work/records"
records=$(wc -l < "$work/records")
[ "$records" -eq 4000 ] || fail "the default files hold $records records, not 4000"

# qqwing reads '.' for an empty cell.
cut -d' ' -f1 "$work/records" | tr 0 . | qqwing --solve --count-solutions --csv --nosolution > "$work/counts"
[ "$(tail -n +2 "$work/counts" | grep -c '^1,$')" -eq 4000 ] \
  || fail "qqwing finds other than one solution for $(tail -n +2 "$work/counts" | grep -vc '^1,$') puzzle(s)"
echo "qqwing finds one solution for each of the 4000 puzzles"

awk -v every="$every" '(NR - 1) % every == 0' "$work/records" > "$work/sample"
python3 "$here/../tools/ladder_transcription.py" --expect-codes "$generator" "$work/sample"
