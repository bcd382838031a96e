#!/usr/bin/env bash
# Starts the real program in a real X server with prepared settings, waits for the main
# window, closes it like a window manager would, and checks that Db.txt was written.
# Usage: smoke_test.sh PROGRAM [installed]
#   default:   a prepared data folder through VELMORA_HOME
#   installed: no VELMORA_HOME; the program must make its data folder under XDG_DATA_HOME
#              and copy in the shipped Profiles.txt by itself
#   firstrun:  no settings; the first-run chooser "Media Profile" appears, is closed, and the
#              program ends without showing the library or writing any file
set -euo pipefail
program=$1
mode=${2:-prepared}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/share"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quarnell Inc" "$work/music"
if [ "$mode" = installed ]; then
  unset VELMORA_HOME
  data="$XDG_DATA_HOME/Quarnell Inc/Velmora"
else
  export VELMORA_HOME="$work/data"
  data="$VELMORA_HOME"
  mkdir -p "$data"
  printf 'GEN|Generic Player|\\MUSIC|mp3|%%ARTIST%% - %%TRACK%%|\\VIDEO|avi||1\r\n' > "$data/Profiles.txt"
  printf '%s\r\n' "$work/music" > "$data/MediaFolders.txt"
fi
settings="$XDG_CONFIG_HOME/Quarnell Inc/Velmora.conf"
window="Velmora Library"
if [ "$mode" = firstrun ]; then
  window="Media Profile"
else
  printf '[General]\nRemoteProfile=GEN\nRemoteDrive=\nFixNames=0\n' > "$settings"
fi

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  /usr/bin/python3 "$2" close "$3" 60 || { kill $pid; exit 1; }
  for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then echo "program did not end after close" >&2; kill $pid; exit 1; fi
  wait $pid
' smoke "$program" "$here/../support/x11_drive.py" "$window"

fail() { echo "$1" >&2; exit 1; }
if [ "$mode" = firstrun ]; then
  [ ! -e "$data/Db.txt" ] || fail "closing the first-run chooser wrote Db.txt"
  [ ! -e "$settings" ] || fail "closing the first-run chooser wrote the settings"
  echo "smoke test passed ($mode)"
  exit 0
fi
[ -f "$data/Db.txt" ] || fail "Db.txt was not written at shutdown"
first=$(head -n 1 "$data/Db.txt" | tr -d '\r')
[ "$first" = "DBVersion=2" ] || fail "Db.txt starts with '$first'"
grep -q '^MainWindowGeometry=.' "$settings" || fail "the window's place and size were not kept in $settings"
grep -q '^RemoteProfile=GEN$' "$settings" || fail "the profile setting changed"
if [ "$mode" = installed ]; then
  grep -q '^GEN|' "$data/Profiles.txt" || fail "the shipped Profiles.txt was not copied into $data"
fi
echo "smoke test passed ($mode)"
