#!/usr/bin/env bash
# The longest event-loop gap of the main window while it loads and checks its library at
# start-up, scans N new MP3s, and then syncs all of them to a tmpfs player (target: no gap
# over 50 ms in the start-up's phases). Run by hand as root, with an optimised build for
# honest figures:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
#   bench/gap-bench.sh build-rel [N]          (N defaults to 20000)
# ENTRIES=M starts from a Db.txt of M entries (bench/make-corpus --db-only; DB_CORPUS=DIR keeps
# it) instead of an empty library. CORPUS=DIR keeps the generated MP3s there for the next run. The files are scanned from album
# folders of ALBUM files each (default 10, hard links into the corpus); ALBUM=0 scans the
# corpus's single flat folder. The window runs in Xvfb when it is installed, else on the
# offscreen platform.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd)
COUNT=${2:-20000}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velmora-gap.XXXXXX")
CORPUS=${CORPUS:-$WORK/corpus}
PLAYER="$WORK/player"
XVFB_PID=
cleanup() {
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2> /dev/null || true
  mountpoint -q "$PLAYER" 2> /dev/null && umount "$PLAYER"
  rm -rf "$WORK"
}
trap cleanup EXIT
[ "$(id -u)" -eq 0 ] || { echo "gap-bench: run as root (the player is a tmpfs mount)" >&2; exit 2; }

cmake -B "$BUILD" -DVELMORA_BENCH=ON > /dev/null
cmake --build "$BUILD" -j2 --target event_loop_gap_bench > /dev/null
[ -d "$CORPUS" ] || "$HERE/make-corpus" "$COUNT" "$CORPUS"

ALBUM=${ALBUM:-10}
MEDIA=$CORPUS
if [ "$ALBUM" -gt 0 ]; then
  MEDIA="$WORK/media"
  n=0
  for file in "$CORPUS"/*.mp3; do
    folder="$MEDIA/artist$(( n / (ALBUM * 10) ))/album$(( n / ALBUM ))"
    [ $(( n % ALBUM )) -eq 0 ] && mkdir -p "$folder"
    ln "$file" "$folder/" 2> /dev/null || cp "$file" "$folder/"
    n=$(( n + 1 ))
  done
fi

mkdir -p "$PLAYER" "$WORK/data" "$WORK/config/Quarnell Inc"
mount -t tmpfs -o size=$(( $(du -sm "$CORPUS" | cut -f1) * 3 + 256 ))m tmpfs "$PLAYER"
mkdir -p "$PLAYER/MUSIC" "$PLAYER/VIDEO"
printf '[General]\nRemoteProfile=GEN\nRemoteDrive=%s\nFixNames=0\n' "$PLAYER" > "$WORK/config/Quarnell Inc/Velmora.conf"
printf '%s\r\n' "$MEDIA" > "$WORK/data/MediaFolders.txt"
ENTRIES=${ENTRIES:-0}
if [ "$ENTRIES" -gt 0 ]; then
  DB_CORPUS=${DB_CORPUS:-$WORK/db-corpus}
  [ -f "$DB_CORPUS/Db.txt" ] || "$HERE/make-corpus" --db-only "$ENTRIES" "$DB_CORPUS"
  cp "$DB_CORPUS/Db.txt" "$WORK/data/Db.txt"
fi

platform=offscreen
if command -v Xvfb > /dev/null; then
  display=:$(( 400 + RANDOM % 200 ))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  XVFB_PID=$!
  sleep 1
  export DISPLAY=$display
  platform=xcb
fi
echo "== $(find "$MEDIA" -name '*.mp3' | wc -l) files in $(find "$MEDIA" -type d | wc -l) folders, window on $platform"
env QT_QPA_PLATFORM=$platform VELMORA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" HOME="$WORK" \
  ASAN_OPTIONS=detect_leaks=0 "$BUILD/event_loop_gap_bench"
