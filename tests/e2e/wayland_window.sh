#!/usr/bin/env bash
# The real game under a real Wayland compositor (wayland_window.py), at scale 1 and 2.
# Usage: wayland_window.sh VAKIDO VAKIDOGENERATOR
# Exit status 77 (skipped) only where Weston or Qt's Wayland support is not installed.
set -euo pipefail
vakido=$1
generator=$2
here=$(cd "$(dirname "$0")" && pwd)
for needed in weston weston-debug weston-screenshooter; do
  command -v "$needed" >/dev/null || { echo "SKIP: $needed is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
mkdir "$work/game"
cp "$vakido" "$work/game/vakido"
"$generator" --out "$work/game" --count 3 --seed 11 --quiet
for scale in 1 2; do
  mkdir -m 700 "$work/run$scale"
  /usr/bin/python3 "$here/wayland_window.py" "$work/game/vakido" "$work/run$scale" "$scale"
done

# Without Qt's Wayland support, in a session with no X server to fall back on, the game
# names the package it lacks. Hiding the platform plugins needs a mount namespace of its
# own, which only root may make.
platforms=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms
if [ -d "$platforms" ] && unshare -m true 2>/dev/null; then
  mkdir "$work/no-plugins"
  said=$(unshare -m sh -c 'mount --bind "$1" "$2" && QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$3" "$4"' \
    sh "$work/no-plugins" "$platforms" "$work/run1" "$work/game/vakido" 2>&1 || true)
  if ! grep -q 'install the package qt6-wayland' <<< "$said"; then
    echo "FAIL: without Qt's Wayland support the game does not name the package: $said" >&2
    exit 1
  fi
  echo "without Qt's Wayland support, the game names the package qt6-wayland"
else
  echo "not checked here: the message for a missing qt6-wayland (it needs a mount namespace)"
fi
