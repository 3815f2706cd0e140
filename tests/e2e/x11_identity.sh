#!/usr/bin/env bash
# The game's window on X11 names its desktop entry and carries the game's icon: WM_CLASS's
# class is the entry's StartupWMClass, and _NET_WM_ICON holds the icon, for the main window
# and for the About dialog. A dock matches windows to entries by these.
# Usage: x11_identity.sh VAKIDO VAKIDOGENERATOR DESKTOP_ENTRY
set -euo pipefail
vakido=$1
generator=$2
entry=$3
if [ -z "${VAKIDO_IN_DISPLAY:-}" ]; then
  exec env VAKIDO_IN_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
chmod 700 "$work"
cp "$vakido" "$work/vakido"
"$generator" --out "$work" --count 1 --seed 11 --quiet
XDG_RUNTIME_DIR="$work" "$work/vakido" 2>"$work/err" &
game=$!

window=$(timeout 30 xdotool search --sync --name '^Vakido - Easy #1$' | head -1)
class=$(xprop -id "$window" WM_CLASS)
[[ $class =~ ^WM_CLASS\(STRING\)\ =\ \"([^\"]*)\",\ \"([^\"]*)\"$ ]] || fail "no WM_CLASS: $class"
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || fail "the desktop entry names no StartupWMClass"
[ "${BASH_REMATCH[2]}" = "$wanted" ] || fail "WM_CLASS's class ${BASH_REMATCH[2]} is not the entry's StartupWMClass $wanted"
echo "WM_CLASS ${BASH_REMATCH[1]}, ${BASH_REMATCH[2]} matches the desktop entry's StartupWMClass"

icon_of() {
  # The icon's first size, as _NET_WM_ICON gives it: width, height, then the pixels.
  xprop -id "$1" -notype 32c _NET_WM_ICON > "$work/icon"
  head -c 200 "$work/icon"
}
icon=$(icon_of "$window")
[[ $icon =~ _NET_WM_ICON\ =\ ([0-9]+),\ ([0-9]+), ]] || fail "the main window carries no icon: $icon"
[ "${BASH_REMATCH[1]}" -ge 16 ] && [ "${BASH_REMATCH[2]}" -ge 16 ] || fail "the icon is ${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
echo "the main window carries a ${BASH_REMATCH[1]}x${BASH_REMATCH[2]} icon"

# The About dialog, through its button (Shift+Tab from the board, then Space).
xdotool windowfocus --sync "$window" key --clearmodifiers shift+Tab space
dialog=$(timeout 30 xdotool search --sync --name '^About$' | head -1)
[[ $(icon_of "$dialog") =~ _NET_WM_ICON\ =\ [0-9]+,\ [0-9]+, ]] || fail "the About dialog carries no icon"
[[ $(xprop -id "$dialog" WM_CLASS) == *"\"$wanted\""* ]] || fail "the About dialog has another WM_CLASS"
echo "the About dialog carries the icon and the class too"
