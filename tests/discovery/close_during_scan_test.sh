#!/usr/bin/env bash
# Closes the real program while its start-up media-folder scan is held at a known point (the
# open of one file never returns): the program must end at once, exit 0 and leave a whole
# Db.txt holding the library as scanned up to that point, and nothing from there on.
# Usage: close_during_scan_test.sh PROGRAM OPEN_HOLD_SHIM
set -euo pipefail
program=$1
shim=$2
here=$(cd "$(dirname "$0")" && pwd)
drive="$here/../support/x11_drive.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=4000

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" VELMORA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quarnell Inc" "$VELMORA_HOME" "$work/music"
printf '[General]\nRemoteProfile=GEN\nRemoteDrive=\nFixNames=0\n' > "$XDG_CONFIG_HOME/Quarnell Inc/Velmora.conf"
printf 'GEN|Generic Player|\\MUSIC|mp3|%%ARTIST%% - %%TRACK%%|\\VIDEO|avi||1\r\n' > "$VELMORA_HOME/Profiles.txt"
printf '%s\r\n' "$work/music" > "$VELMORA_HOME/MediaFolders.txt"
kept="$work/kept.mp3"
echo "kept" > "$kept"
printf 'DBVersion=2\r\n%s|Rock|Band|Band|Album|1999|01|Kept Live %%7C Acoustic|01|7|%%\r\n' "$kept" > "$VELMORA_HOME/Db.txt"
/usr/bin/python3 - "$work/music" "$count" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "f%03d" % (i % 400))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "t%06d.mp3" % i), "wb") as f:
        f.write(b"not audio")
PY

# The scan goes folder by folder (f000, f001, ...): it is held at the first file of f002.
held="$work/music/f002/t000002.mp3"
mark="$work/held"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  LD_PRELOAD="$3" VELMORA_TEST_HOLD_OPEN="$4" VELMORA_TEST_HOLD_MARK="$5" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" "$1" & pid=$!
  for _ in $(seq 1 600); do [ -e "$5" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  [ -e "$5" ] || { echo "the scan never reached the held file" >&2; kill $pid; exit 1; }
  /usr/bin/python3 "$2" close "Velmora Library" 120 || { kill $pid; exit 1; }
  for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then echo "program did not end after close" >&2; kill $pid; exit 1; fi
  wait $pid
' close_during_scan "$program" "$drive" "$shim" "$held" "$mark"

fail() { echo "$1" >&2; exit 1; }
db="$VELMORA_HOME/Db.txt"
[ "$(head -n 1 "$db" | tr -d '\r')" = "DBVersion=2" ] || fail "Db.txt lost its version line"
grep -q "Kept Live %7C Acoustic|01|7|%" "$db" || fail "the entry read at start-up was not written back"
entries=$(($(wc -l < "$db") - 1))
bad=$(tail -n +2 "$db" | awk -F'|' 'NF != 10 && NF != 11' | wc -l)
[ "$bad" -eq 0 ] || fail "$bad damaged lines in Db.txt"
dupes=$(tail -n +2 "$db" | cut -d'|' -f1 | sort | uniq -d | wc -l)
[ "$dupes" -eq 0 ] || fail "repeated entries in Db.txt"
[ "$entries" -ge 1 ] || fail "the library read at start-up was not written"
# Every file of f000 and f001 was handed over before the held read began; none from f002 on.
before=$(tail -n +2 "$db" | grep -c -E '/music/f00[01]/' || true)
[ "$before" -eq $((2 * count / 400)) ] || fail "$before entries from the folders scanned before the held file"
past=$(tail -n +2 "$db" | grep -c -v -E '/music/f00[01]/|/kept\.mp3\|' || true)
[ "$past" -eq 0 ] || fail "the scan went on past the held file ($past entries)"
echo "closed during the scan with $entries of $((count + 1)) entries written"
