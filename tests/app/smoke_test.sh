#!/usr/bin/env bash
# Starts the real program in a real X server with a prepared data folder and settings, waits
# for the main window, closes it like a window manager would, and checks Db.txt was written.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export VELMORA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$VELMORA_HOME" "$XDG_CONFIG_HOME/Quarnell Inc" "$work/music"
printf 'GEN|Generic Player|\\MUSIC|mp3|%%ARTIST%% - %%TRACK%%|\\VIDEO|avi||1\r\n' > "$VELMORA_HOME/Profiles.txt"
printf '[General]\nRemoteProfile=GEN\nRemoteDrive=\nFixNames=0\n' > "$XDG_CONFIG_HOME/Quarnell Inc/Velmora.conf"
printf '%s\r\n' "$work/music" > "$VELMORA_HOME/MediaFolders.txt"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  /usr/bin/python3 "$2" "Velmora Library" 60 || { kill $pid; exit 1; }
  for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then echo "program did not end after close" >&2; kill $pid; exit 1; fi
  wait $pid
' smoke "$program" "$here/x11_close_window.py"

if [ ! -f "$VELMORA_HOME/Db.txt" ]; then
  echo "Db.txt was not written at shutdown" >&2
  exit 1
fi
first=$(head -n 1 "$VELMORA_HOME/Db.txt" | tr -d '\r')
if [ "$first" != "DBVersion=2" ]; then
  echo "Db.txt starts with '$first'" >&2
  exit 1
fi
echo "smoke test passed"
