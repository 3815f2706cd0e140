#!/usr/bin/env bash
# Plays the real game under the real screen reader, Debian's Orca, and checks what it says
# (orca_speech.py). Everything runs in a display, a D-Bus session and a HOME of its own;
# speech-dispatcher speaks through espeak-ng into ALSA's null device, since there is no
# sound server (without one it would wait on the first utterance for ever).
# Usage: orca_speech.sh VAKIDO VAKIDOGENERATOR
# Exit status 77 (skipped) only where Orca cannot run at all.
set -euo pipefail
vakido=$1
generator=$2
here=$(cd "$(dirname "$0")" && pwd)
for needed in orca speech-dispatcher openbox xvfb-run xdotool dbus-run-session; do
  if ! command -v "$needed" >/dev/null; then
    echo "SKIP: $needed is not installed, so the screen reader cannot run"
    exit 77
  fi
done
if [ ! -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ]; then
  echo "SKIP: speech-dispatcher has no espeak-ng voice, so the screen reader cannot speak"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
mkdir -p "$work/home/.config/speech-dispatcher" "$work/run" "$work/game"
chmod 700 "$work/run"
cat >"$work/home/.asoundrc" <<'ALSA'
pcm.!default { type null }
ALSA
cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<'SPEECHD'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
Include "clients/*.conf"
SPEECHD

# A copy of the game with one-puzzle files beside it, so the puzzles on the board are known.
cp "$vakido" "$work/game/vakido"
"$generator" --out "$work/game" --count 1 --seed 11 --quiet
record=$("$generator" dump "$work/game/makkelijk.vdb" | sed -n 2p)
givens=$(echo "$record" | cut -d' ' -f2)
solution=$(echo "$record" | cut -d' ' -f3)

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
status=0
timeout 240 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/orca_speech.py" "$work/game/vakido" "$work" "$givens" "$solution" \
  2> >(grep -v -e 'dbus-daemon' -e 'SpiRegistry' -e 'Failed to set fd limit' >&2) || status=$?
# VAKIDO_ORCA_LOG=FILE keeps Orca's whole debug log, to see why it said what it said.
if [ -n "${VAKIDO_ORCA_LOG:-}" ] && [ -f "$work/orca.log" ]; then cp "$work/orca.log" "$VAKIDO_ORCA_LOG"; fi
if [ "$status" -ne 0 ] && [ -f "$work/orca.log" ]; then
  echo "--- the last of what Orca said:"
  grep "SPEECH OUTPUT" "$work/orca.log" | tail -40
  echo "--- what the game printed:"
  cat "$work/game.err" 2>/dev/null || true
fi
exit "$status"
