#!/usr/bin/env bash
# Rates the puzzles of the SE table again with Sudoku Explainer's own serate and writes the
# table anew, its comment lines kept: the reference the tests hold `rate` and `dump` to.
#   Usage: tools/se_table.sh SE_CLASSES [TABLE]
# SE_CLASSES is the folder of Sudoku Explainer 1.2.1.3's compiled classes (the README says how
# to build them); TABLE defaults to tests/scale/se_ratings.tsv. Nothing is written unless
# serate rates every puzzle.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
classes=$1
table=${2:-$(dirname "$0")/../tests/scale/se_ratings.tsv}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

java -cp "$classes" diuf.sudoku.test.serate --version 2>&1 | grep -q '1\.2\.1\.3' \
  || { echo "se_table.sh: $classes is not Sudoku Explainer 1.2.1.3" >&2; exit 1; }
grep -v '^#' "$table" | cut -f1 > "$work/puzzles"
java -cp "$classes" diuf.sudoku.test.serate --format="$(printf '%%g\t%%r')" --input="$work/puzzles" > "$work/rated"
[ "$(wc -l < "$work/rated")" -eq "$(wc -l < "$work/puzzles")" ] \
  || { echo "se_table.sh: serate rated $(wc -l < "$work/rated") of $(wc -l < "$work/puzzles") puzzles" >&2; exit 1; }
{ grep '^#' "$table"; cat "$work/rated"; } > "$work/table"
mv "$work/table" "$table"
echo "rated $(wc -l < "$work/puzzles") puzzles into $table"
