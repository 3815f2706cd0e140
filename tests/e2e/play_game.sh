#!/usr/bin/env bash
# Starts the real game under Xvfb with small puzzle files beside a copy of it, plays as a
# person would (click a cell, type digits, press Check, read the message), looks at the
# screen, then closes the window and expects exit code 0. It waits for what it needs to see
# (a window, a colour on the screen), never for a guessed time.
# Usage: play_game.sh VAKIDO VAKIDOGENERATOR [SCREENSHOT.png]
set -euo pipefail
vakido=$1
generator=$2
screenshot=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the game with one-puzzle files beside it, so the puzzle on screen is known.
cp "$vakido" "$work/vakido"
"$generator" --out "$work" --count 1 --seed 11 --quiet
record=$("$generator" dump "$work/makkelijk.vdb" | sed -n 2p)
givens=$(echo "$record" | cut -d' ' -f2)
solution=$(echo "$record" | cut -d' ' -f3)
given_count=$(echo "$record" | cut -d' ' -f4)

# A display of our own.
exec 3< <(Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>&1 2>/dev/null)
xvfb_pid=$!
read -r -t 10 display_number <&3 || fail "Xvfb did not start"
export DISPLAY=":$display_number"
export XDG_RUNTIME_DIR="$work"

(cd / && exec "$work/vakido") &
game_pid=$!
window=$(timeout 10 xdotool search --sync --name '^Vakido - Easy #1$' | head -n1) || fail "no game window titled 'Vakido - Easy #1'"

shot() { xwd -root -silent -display "$DISPLAY" | convert xwd:- "$1"; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# The client area's top-left is at (100, 100) without a window manager; the canvas at (30, 30).
cell_x() { echo $((100 + 30 + 2 + 40 * ($1 % 9) + 20)); }
cell_y() { echo $((100 + 30 + 2 + 40 * ($1 / 9) + 20)); }

# The first empty cell gets a wrong digit.
cell=-1
for i in $(seq 0 80); do
  if [ "${givens:$i:1}" = 0 ]; then cell=$i; break; fi
done
[ "$cell" -ge 0 ] || fail "the puzzle has no empty cell"
right=${solution:$cell:1}
wrong=$(( right % 9 + 1 ))

# Input goes to the game in order, so each step is seen once its effect shows.
message_box() { timeout 10 xdotool search --sync --onlyvisible --name '^Vakido$' | head -n1; }
box_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name '^Vakido$' >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the message box did not close"
}
# Takes screenshots until the pixel has the colour, for at most ten seconds.
wait_pixel() {
  local x=$1 y=$2 wanted=$3 seen=
  for _ in $(seq 100); do
    shot "$work/screen.png"
    seen=$(pixel "$work/screen.png" "$x" "$y")
    [ "$seen" = "$wanted" ] && return 0
    sleep 0.1
  done
  fail "the pixel at $x,$y is $seen, not $wanted"
}

xdotool mousemove "$(cell_x $cell)" "$(cell_y $cell)" click 1
xdotool type "$wrong"
xdotool key Right       # move the selection off the cell so that its mark shows
xdotool mousemove $((100 + 440 + 75)) $((100 + 186 + 14)) click 1   # "Check"
[ -n "$(message_box)" ] || fail "no message box after Check"
shot "$work/check.png"
xdotool key Return
box_gone
wait_pixel $(( $(cell_x $cell) + 15 )) $(( $(cell_y $cell) - 14 )) "srgb(255,200,200)"   # marked red
cp "$work/screen.png" "$work/after.png"
[ -n "$screenshot" ] && cp "$work/after.png" "$screenshot"

title=$(xdotool getwindowname "$window")
[ "$title" = "Vakido - Easy #1" ] || fail "title is '$title'"
background=$(pixel "$work/after.png" 105 105)
[ "$background" = "srgb(255,255,255)" ] || fail "the window background is $background"
thick=$(pixel "$work/after.png" $((100 + 30 + 1)) $((100 + 30 + 100)))
[ "$thick" = "srgb(0,0,0)" ] || fail "the left thick bar is $thick"

# Typing the right digit, then Check again, finds nothing wrong: the mark is gone.
xdotool key Left
xdotool type "$right"
xdotool mousemove $((100 + 440 + 75)) $((100 + 186 + 14)) click 1
[ -n "$(message_box)" ] || fail "no message box after the second Check"
xdotool key Return
box_gone
xdotool key Right
wait_pixel $(( $(cell_x $cell) + 15 )) $(( $(cell_y $cell) - 14 )) "srgb(235,242,250)"   # highlighted, not red

"$here/send_close_request.py" "$window"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game exited with $status"
echo "played puzzle with $given_count givens: typed $wrong then $right at cell $cell; exit code 0"
