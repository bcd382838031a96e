#!/usr/bin/env bash
# Closes the real program while its sync copies a large file to a FAT player (a card image
# mounted with fusefat): the program asks whether to stop the sync, stops it as Cancel does
# (the partial copy removed, the player flushed) and ends. The copy is held after its first
# chunk by a preloaded shim until the question is answered, so the close always comes mid-copy.
# Usage: close_during_sync_test.sh PROGRAM SHIM   (needs root and fusefat; exit 77 = skipped)
set -euo pipefail
program=$1
shim=$2
here=$(cd "$(dirname "$0")" && pwd)
drive="$here/../support/x11_drive.py"
if [ "$(id -u)" -ne 0 ] || ! command -v fusefat > /dev/null || ! command -v mkfs.vfat > /dev/null; then
  echo "skipped: needs root, fusefat and mkfs.vfat"
  exit 77
fi
work=$(mktemp -d)
player="$work/player"
cleanup() {
  umount -l "$player" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" VELMORA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quarnell Inc" "$VELMORA_HOME" "$work/music" "$player"
mkfs.vfat -C -i 12345678 "$work/card.img" 131072 > /dev/null
fusefat -o "rw+,fsname=$work/card.img" "$work/card.img" "$player" > /dev/null
for _ in $(seq 1 50); do mountpoint -q "$player" && break; sleep 0.1; done
mkdir -p "$player/MUSIC" "$player/VIDEO"

printf '[General]\nRemoteProfile=GEN\nRemoteDrive=%s\nFixNames=0\n' "$player" > "$XDG_CONFIG_HOME/Quarnell Inc/Velmora.conf"
printf 'GEN|Generic Player|\\MUSIC|mp3|%%ARTIST%% - %%TRACK%%|\\VIDEO|avi||1\r\n' > "$VELMORA_HOME/Profiles.txt"
head -c 3000 /dev/urandom > "$work/music/small.mp3"
head -c $((60 * 1024 * 1024)) /dev/urandom > "$work/music/big.mp3"
printf 'DBVersion=2\r\n%s|Pop|A|A|B|2001|01|Small|01|1\r\n%s|Pop|A|A|B|2001|02|Big|01|2\r\n' \
  "$work/music/small.mp3" "$work/music/big.mp3" > "$VELMORA_HOME/Db.txt"
# The card (volume ID 1234-5678) has its own mobile library holding both tracks.
printf '#V.0.2\r\n%s\r\n%s\r\n' "$work/music/small.mp3" "$work/music/big.mp3" > "$VELMORA_HOME/RemoteDb-305419896.txt"

hold="$work/hold"
mkdir -p "$hold"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  program=$1 drive=$2 music=$3 shim=$4 hold=$5
  LD_PRELOAD="$shim" VELMORA_TEST_HOLD_DIR="$hold" "$program" & pid=$!
  fail() { echo "$1" >&2; touch "$hold/release"; kill $pid 2> /dev/null; exit 1; }
  /usr/bin/python3 "$drive" keys "Velmora Library" 60 alt+s || fail "no main window"
  for _ in $(seq 1 600); do [ -e "$hold/held" ] && break; sleep 0.1; done
  [ -e "$hold/held" ] || fail "the sync never copied the big track"
  [ -e "$music/A - Small.mp3" ] || fail "the small track was not copied first"
  ls -A "$music" | grep -q "^\.velmora-partial-" || fail "no partial copy while the copy is held"
  /usr/bin/python3 "$drive" close "Velmora Library" 10 --once || fail "no main window to close"
  # A second close while the question is open changes nothing.
  /usr/bin/python3 "$drive" close "Velmora Library" 10 --once || true
  /usr/bin/python3 "$drive" keys "Velmora" 30 alt+y || fail "closing mid-sync asked nothing"
  touch "$hold/release"
  # The sync stops at its next chunk; flushing a FAT image may take a moment on a loaded machine.
  for _ in $(seq 1 600); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
  kill -0 $pid 2> /dev/null && fail "the program did not end after the sync stopped"
  wait $pid
' close_during_sync "$program" "$drive" "$player/MUSIC" "$shim" "$hold" || status=$?

fail() { echo "$1" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "the program failed or did not end (status $status)"
listing=$(ls -A "$player/MUSIC")
echo "player after the close: $listing"
# Nothing but whole copies: no partial file under any name, temporary or selected.
while IFS= read -r name; do
  case "$name" in
    "A - Small.mp3") cmp -s "$work/music/small.mp3" "$player/MUSIC/$name" || fail "$name is damaged" ;;
    "A - Big.mp3") cmp -s "$work/music/big.mp3" "$player/MUSIC/$name" || fail "a partial copy is under $name" ;;
    *) fail "a partial copy was left on the player: $name" ;;
  esac
done <<< "$listing"
[ -e "$player/MUSIC/A - Small.mp3" ] || fail "the track copied before the close is gone"
echo "closed during the sync: stopped cleanly"
