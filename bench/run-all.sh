#!/usr/bin/env bash
# The library's speed and memory figures, each measured side by side with its reference in
# one run, printed as a table: ours, reference, ratio, target. Run by hand as root (the sync
# player is a tmpfs mount), never in CI. A Release build gives the honest figures:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
#   bench/run-all.sh build-rel
# Sizes come from the environment (0 skips that figure); a quick run:
#   STARTUP_SIZES=2000 GUI_ENTRIES=2000 RESCAN_FILES=2000 SCAN_FILES=300 SYNC_FILES=300 \
#     FLAC_FILES=300 CONVERT_FILES=2 CONVERT_SECONDS=10 REPEAT=1 bench/run-all.sh build-rel
#   STARTUP_SIZES  library sizes for start-up read + prune and peak memory ("100000 1000000")
#   GUI_ENTRIES    library size for the window's start-up (100000)
#   RESCAN_FILES   files in the media folders of a rescan with nothing new (100000)
#   SCAN_FILES     new MP3s scanned into an empty library (20000)
#   SYNC_FILES     tracks of a sync with nothing to do (20000)
#   FLAC_FILES     new tagged FLAC files scanned into an empty library (10000)
#   CONVERT_FILES  FLAC files converted to MP3 for the conversion throughput (8)
#   CONVERT_SECONDS  seconds of audio in each of them (60)
#   REPEAT         runs of each side, alternating; the median counts (3)
#   TMPDIR         where the scratch folder goes (/tmp); it is removed at the end
#   CORPORA        a folder that keeps the libraries and MP3s made for the figures, for the
#                  next run (a million entries take a few minutes to make); by default they
#                  go in the scratch folder
# Times are wall clock; the last column is the ratio of CPU times (user + system), the
# fairer one when other work shares the machine. The conversion rows give throughput in
# seconds of audio per second of wall time, so there a ratio above 1 is ours being faster;
# their CPU ratio stays ours / reference (CPU time for the same audio).
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
export LC_ALL=C

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd)
CLI="$BUILD/velmora-cli"
STARTUP_SIZES=${STARTUP_SIZES-100000 1000000}
GUI_ENTRIES=${GUI_ENTRIES:-100000}
RESCAN_FILES=${RESCAN_FILES:-100000}
SCAN_FILES=${SCAN_FILES:-20000}
SYNC_FILES=${SYNC_FILES:-20000}
FLAC_FILES=${FLAC_FILES:-10000}
CONVERT_FILES=${CONVERT_FILES:-8}
CONVERT_SECONDS=${CONVERT_SECONDS:-60}
REPEAT=${REPEAT:-3}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench.XXXXXX")
CORPORA=${CORPORA:-$WORK}
mkdir -p "$CORPORA"
CORPORA=$(cd "$CORPORA" && pwd)
XVFB_PID=
APP_PID=
source "$HERE/sync-lib.sh"

cleanup() {
  [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  drop_players
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say() { echo "== $*" >&2; }
fail() { echo "run-all: $*" >&2; exit 1; }

for tool in bc rsync Xvfb /usr/bin/time /usr/bin/python3 gst-launch-1.0; do
  command -v "$tool" > /dev/null ||
    fail "$tool is missing (Debian packages: bc rsync xvfb time python3-xlib gstreamer1.0-tools)"
done
cmake -B "$BUILD" -DVELMORA_BENCH=ON > "$WORK/configure.log" || { cat "$WORK/configure.log" >&2; fail "configure failed"; }
cmake --build "$BUILD" -j2 --target velmora velmora-cli db_stat_reference scan_floor_reference \
  gui_startup_bench taglib_scan_reference conversion_bench > "$WORK/build.log" ||
  { cat "$WORK/build.log" >&2; fail "build failed"; }

# --- timing ---------------------------------------------------------------------------------
declare -A WALL CPU RSS

# sample NAME CMD...: runs CMD once (its output in $WORK/out) and adds its wall time, CPU time
# (user + system, of the process and its children) and peak resident memory to NAME's lists.
# With UNTIL=MARK set, the wall time ends at the line "MARK NS" that CMD prints (NS: wall
# clock in ns since the epoch) rather than at its exit.
sample() {
  local name=$1 TIMEFORMAT='%3R %3U %3S' status=0 start wall user sys rss mark
  shift
  start=$EPOCHREALTIME
  { time /usr/bin/time -f '%M' -o "$WORK/rss" "$@" > "$WORK/out" 2> "$WORK/err" || status=$?; } 2> "$WORK/time"
  [ "$status" -eq 0 ] || { cat "$WORK/err" >&2; fail "failed: $*"; }
  read -r wall user sys < "$WORK/time"
  if [ -n "${UNTIL:-}" ]; then
    mark=$(awk -v mark="$UNTIL" '$1 == mark { print $2; exit }' "$WORK/out")
    [ -n "$mark" ] || { cat "$WORK/out" >&2; fail "no '$UNTIL' line from: $*"; }
    wall=$(echo "$mark / 1000000000 - $start" | bc -l)
  fi
  rss=$(tail -n 1 "$WORK/rss")
  WALL[$name]+="$wall "
  CPU[$name]+="$(echo "$user + $sys" | bc -l) "
  RSS[$name]+="$rss "
}
median() { tr ' ' '\n' <<< "$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { tr ' ' '\n' <<< "$1" | grep . | sort -g | tail -n 1; }
ratio() {  # 0 when the reference took no measurable time
  if [ "$(echo "$2 > 0" | bc -l)" = 1 ]; then echo "scale=4; $1 / $2" | bc -l; else echo 0; fi
}
expect_out() {  # the last command's output holds TEXT
  grep -qiF -- "$1" "$WORK/out" || { cat "$WORK/out" >&2; fail "expected '$1' in the output above"; }
}

# row FIGURE OURS REFERENCE TARGET: the medians of two sampled commands and their ratios.
row() {
  local ow rw oc rc
  ow=$(median "${WALL[$2]}"); rw=$(median "${WALL[$3]}")
  oc=$(median "${CPU[$2]}"); rc=$(median "${CPU[$3]}")
  printf '| %s | %.3f s | %.3f s | %.2f | %s | %.2f |\n' "$1" "$ow" "$rw" "$(ratio "$ow" "$rw")" "$4" \
    "$(ratio "$oc" "$rc")"
}
mb() { echo "scale=1; $1 / 1024" | bc -l; }
# throughput_row FIGURE OURS REFERENCE TARGET SECONDS: as row, for two commands that each
# convert SECONDS of audio, in seconds of audio per second.
throughput_row() {
  local ow rw oc rc
  ow=$(median "${WALL[$2]}"); rw=$(median "${WALL[$3]}")
  oc=$(median "${CPU[$2]}"); rc=$(median "${CPU[$3]}")
  printf '| %s | %.1f s/s | %.1f s/s | %.2f | %s | %.2f |\n' "$1" "$(ratio "$5" "$ow")" "$(ratio "$5" "$rw")" \
    "$(ratio "$rw" "$ow")" "$4" "$(ratio "$oc" "$rc")"
}

# --- libraries ------------------------------------------------------------------------------
# Settings shared by every run: the GEN profile chosen (no first-run chooser), names as stored.
mkdir -p "$WORK/config/Quarnell Inc"
printf '[General]\nRemoteProfile=GEN\nRemoteDrive=\nFixNames=0\n' > "$WORK/config/Quarnell Inc/Velmora.conf"

# make_corpus NAME ARGS...: bench/make-corpus ARGS... into $CORPORA/NAME unless a whole one
# is there already (NAME.done beside it); its folder goes to CORPUS.
make_corpus() {
  local name=$1
  shift
  CORPUS="$CORPORA/$name"
  [ ! -e "$CORPUS.done" ] || return 0
  say "making the corpus $name"
  rm -rf "$CORPUS"
  "$HERE/make-corpus" "$@" "$CORPUS"
  touch "$CORPUS.done"
}
# db_corpus N: a Db.txt of N entries over N small files, in CORPUS.
db_corpus() { make_corpus "db-$1" --db-only "$1"; }
# fresh_home DIR [DB [MEDIA_FOLDER]]: a data folder holding a copy of DB and listing
# MEDIA_FOLDER, so that every run starts from the same files.
fresh_home() {
  rm -rf "$1"
  mkdir -p "$1"
  [ -z "${2:-}" ] || cp "$2" "$1/Db.txt"
  [ -z "${3:-}" ] || printf '%s\r\n' "$3" > "$1/MediaFolders.txt"
  return 0
}
# velmora-cli as a command line for sample: "${VELMORA_CLI[@]}" --home DIR ... Every run sees
# the shared settings through the environment: a wrapper such as env would add its own start
# to one side of a ratio only.
export XDG_CONFIG_HOME="$WORK/config"
VELMORA_CLI=("$CLI" --profile GEN)

# --- the window -----------------------------------------------------------------------------
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$WORK/display" 2> "$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  DISPLAY=":$(head -n 1 "$WORK/display")"
  export DISPLAY
  unset QT_QPA_PLATFORM
}

# map_sample NAME HOME: starts the real program on HOME and adds the wall time to its mapped
# main window to NAME's list. No CPU or memory figure: the program is stopped there. It checks
# gui_startup_bench against the real program: the two agree while the window is shown only
# once the track view is filled; a window shown earlier maps before the fill.
map_sample() {
  local name=$1 home=$2 line start waiter
  rm -f "$WORK/map.fifo"
  mkfifo "$WORK/map.fifo"
  /usr/bin/python3 "$HERE/x11-wait-map.py" "Velmora Library" 600 > "$WORK/map.fifo" 2> "$WORK/waiter.err" &
  waiter=$!
  exec 4< "$WORK/map.fifo"
  read -r line <&4 || true
  [ "$line" = ready ] || fail "x11-wait-map.py did not start"
  start=$EPOCHREALTIME
  VELMORA_HOME="$home" "$BUILD/velmora" > /dev/null 2>&1 &
  APP_PID=$!
  read -r line <&4 || true
  exec 4<&-
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
  wait "$waiter" || true
  [[ $line == mapped* ]] || fail "the main window of build/velmora was not mapped"
  WALL[$name]+="$(echo "${line#mapped } / 1000000000 - $start" | bc -l) "
}

# --- the figures ----------------------------------------------------------------------------
commit=$(git -C "$HERE" rev-parse --short HEAD 2>/dev/null || echo unknown)
build_type=$(grep -s '^CMAKE_BUILD_TYPE:' "$BUILD/CMakeCache.txt" | cut -d= -f2)
echo "velmora bench/run-all.sh, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit, ${build_type:-unknown} build"
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
  "$(free -g | awk '/^Mem:/ { print $2 }') GB RAM, $(df -PT "$WORK" | awk 'NR == 2 { print $2 }') scratch; median of $REPEAT"
echo
echo '| figure | ours | reference | ratio | target | CPU ratio |'
echo '|---|---|---|---|---|---|'

for n in $STARTUP_SIZES; do
  [ "$n" -gt 0 ] || continue
  db_corpus "$n"
  say "start-up read + prune, $n entries: velmora-cli scan (no folder) vs db_stat_reference"
  home="$WORK/home-startup"
  fresh_home "$home" "$CORPUS/Db.txt"
  "$BUILD/db_stat_reference" "$home/Db.txt" > /dev/null  # warms the page cache
  for ((r = 0; r < REPEAT; r++)); do
    fresh_home "$home" "$CORPUS/Db.txt"
    sample "startup$n" "${VELMORA_CLI[@]}" --home "$home" scan
    expect_out "scanned 0 files, added 0 entries, library holds $n entries"
    sample "startup-ref$n" "$BUILD/db_stat_reference" "$home/Db.txt"
    expect_out "entries $n, present $n"
  done
  row "start-up read + prune, $n entries (velmora-cli scan, no folder) vs read Db.txt + stat" \
    "startup$n" "startup-ref$n" "<= 2.0"
done

if [ "$GUI_ENTRIES" -gt 0 ]; then
  db_corpus "$GUI_ENTRIES"
  say "window start-up, $GUI_ENTRIES entries: gui_startup_bench and build/velmora vs db_stat_reference"
  start_xvfb
  home="$WORK/home-gui"
  fresh_home "$home" "$CORPUS/Db.txt" "$CORPUS/media"
  "$BUILD/db_stat_reference" "$home/Db.txt" > /dev/null
  export VELMORA_HOME="$home"
  # The first window on a new X server pays for font and theme caches: not counted.
  sample gui-warm "$BUILD/gui_startup_bench" "$GUI_ENTRIES"
  for ((r = 0; r < REPEAT; r++)); do
    fresh_home "$home" "$CORPUS/Db.txt" "$CORPUS/media"
    UNTIL=filled sample gui "$BUILD/gui_startup_bench" "$GUI_ENTRIES"
    sample gui-ref "$BUILD/db_stat_reference" "$home/Db.txt"
    fresh_home "$home" "$CORPUS/Db.txt" "$CORPUS/media"
    map_sample gui-map "$home"
  done
  row "window start-up to the first paint of a filled track view, $GUI_ENTRIES entries vs read Db.txt + stat" \
    gui gui-ref "<= 2.0"
  ow=$(median "${WALL[gui-map]}")
  rw=$(median "${WALL[gui-ref]}")
  printf '| (check) build/velmora to its mapped main window, %s entries | %.3f s | %.3f s | %.2f | - | - |\n' \
    "$GUI_ENTRIES" "$ow" "$rw" "$(ratio "$ow" "$rw")"
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  unset VELMORA_HOME
fi

if [ "$RESCAN_FILES" -gt 0 ]; then
  db_corpus "$RESCAN_FILES"
  say "rescan with nothing new, $RESCAN_FILES files: velmora-cli scan (media folders) vs find"
  home="$WORK/home-rescan"
  find "$CORPUS/media" > /dev/null
  for ((r = 0; r < REPEAT; r++)); do
    fresh_home "$home" "$CORPUS/Db.txt" "$CORPUS/media"
    sample rescan "${VELMORA_CLI[@]}" --home "$home" scan
    expect_out "scanned $RESCAN_FILES files, added 0 entries, library holds $RESCAN_FILES entries"
    sample rescan-ref find "$CORPUS/media"
  done
  row "rescan with nothing new, $RESCAN_FILES files (whole process, start-up included) vs find" \
    rescan rescan-ref "<= 1.5"
fi

if [ "$SCAN_FILES" -gt 0 ]; then
  make_corpus "mp3-$SCAN_FILES" "$SCAN_FILES"
  mp3=$CORPUS
  say "scan of $SCAN_FILES new MP3s: velmora-cli scan DIR into an empty library vs scan_floor_reference"
  home="$WORK/home-scan"
  "$BUILD/scan_floor_reference" "$mp3" > /dev/null 2>&1
  for ((r = 0; r < REPEAT; r++)); do
    fresh_home "$home"
    sample scan "${VELMORA_CLI[@]}" --home "$home" scan "$mp3"
    expect_out "added $SCAN_FILES entries"
    sample scan-ref "$BUILD/scan_floor_reference" "$mp3"
    [ "$(wc -l < "$WORK/out")" -eq "$SCAN_FILES" ] || fail "scan_floor_reference listed $(wc -l < "$WORK/out") files"
  done
  row "scan of $SCAN_FILES new MP3s into an empty library vs read 64 KiB + 8 KiB of each" \
    scan scan-ref "<= 1.5"
fi

if [ "$FLAC_FILES" -gt 0 ]; then
  make_corpus "flac-$FLAC_FILES" --flac "$FLAC_FILES"
  flac=$CORPUS
  say "scan of $FLAC_FILES new FLACs: velmora-cli --convert yes scan DIR into an empty library" \
    "vs taglib_scan_reference"
  home="$WORK/home-flac"
  "$BUILD/taglib_scan_reference" "$flac" flac > /dev/null
  for ((r = 0; r < REPEAT; r++)); do
    fresh_home "$home"
    # The profile lists no FLAC: the library takes it because it converts for the player.
    sample flac "${VELMORA_CLI[@]}" --convert yes --home "$home" scan "$flac"
    expect_out "added $FLAC_FILES entries"
    # Every field came from the tags: no "(Unknown)" anywhere, and the titles are the files'.
    ! grep -qF '(Unknown)' "$home/Db.txt" || fail "FLAC fields read as (Unknown) in $home/Db.txt"
    [ "$(grep -c '|Title [0-9]* é|' "$home/Db.txt")" -eq "$FLAC_FILES" ] || fail "FLAC titles missing from Db.txt"
    sample flac-ref "$BUILD/taglib_scan_reference" "$flac" flac
    expect_out "files $FLAC_FILES, tagged $FLAC_FILES,"
  done
  row "scan of $FLAC_FILES new FLACs into an empty library vs a TagLib loop reading the same fields" \
    flac flac-ref "<= 1.2"
fi

# The MP3 pipeline the program converts with, taken from its source so that the reference
# always runs the very same one: the text of the Mp3 case in ConversionJob.cpp.
conversion_pipeline() {
  awk '/case ConversionTarget::Mp3:/ { on = 1; next }
       on { line = $0
            while (match(line, /"[^"]*"/)) {
              printf "%s", substr(line, RSTART + 1, RLENGTH - 2)
              line = substr(line, RSTART + RLENGTH)
            } }
       on && /;/ { exit }' "$HERE/../src/convert/ConversionJob.cpp"
}
# converted FOLDER SECONDS: the number of MP3s in FOLDER, after checking that each is whole
# (mutagen reads a length within 2% of SECONDS).
converted() {
  /usr/bin/python3 -c '
import glob, sys
import mutagen.mp3
files = glob.glob(sys.argv[1] + "/*.mp3")
expected = float(sys.argv[2])
for f in files:
    length = mutagen.mp3.MP3(f).info.length
    if abs(length - expected) > 0.02 * expected:
        sys.exit("%s: %.2f s of audio, not %.2f" % (f, length, expected))
print(len(files))' "$@"
}

if [ "$CONVERT_FILES" -gt 0 ]; then
  make_corpus "audio-$CONVERT_FILES-$CONVERT_SECONDS" --audio "$CONVERT_FILES" "$CONVERT_SECONDS"
  audio=("$CORPUS"/*.flac)
  seconds=$(echo "$CONVERT_FILES * $CONVERT_SECONDS" | bc -l)
  pipeline=$(conversion_pipeline)
  [[ $pipeline == *name=source*lamemp3enc*name=sink* ]] || fail "no MP3 pipeline in ConversionJob.cpp: '$pipeline'"
  say "conversion of $CONVERT_FILES x $CONVERT_SECONDS s of FLAC to MP3: conversion_bench vs gst-launch-1.0 $pipeline"
  cat "${audio[@]}" > /dev/null
  out="$WORK/converted"
  for ((r = 0; r < REPEAT; r++)); do
    for n in 1 2; do
      rm -rf "$out"
      sample "convert$n" "$BUILD/conversion_bench" "$n" "$out" "${audio[@]}"
      expect_out "converted $CONVERT_FILES files"
      [ "$(converted "$out" "$CONVERT_SECONDS")" = "$CONVERT_FILES" ] || fail "conversion_bench made too few MP3s"
      rm -rf "$out"
      mkdir -p "$out"
      sample "convert-ref$n" "$HERE/gst-convert" "$n" "$out" "$pipeline" "${audio[@]}"
      [ "$(converted "$out" "$CONVERT_SECONDS")" = "$CONVERT_FILES" ] || fail "gst-convert made too few MP3s"
    done
  done
  rm -rf "$out"
  throughput_row "conversion throughput, one at a time (ConversionQueue) vs gst-launch one at a time" \
    convert1 convert-ref1 ">= 0.9" "$seconds"
  throughput_row "conversion throughput, two at a time (ConversionQueue) vs gst-launch one at a time" \
    convert2 convert-ref1 "about 1.8" "$seconds"
  throughput_row "(check) conversion throughput, two at a time vs gst-launch two at a time" \
    convert2 convert-ref2 "-" "$seconds"
fi

if [ "$SYNC_FILES" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    say "no-op sync skipped: its tmpfs player needs root"
  else
    say "no-op sync of $SYNC_FILES tracks: velmora-cli sync vs rsync -rn"
    idle_player "$WORK/idle" "$WORK/home-idle" "$SYNC_FILES"
    mkdir -p "$IDLE_PLAYER/RSYNC"
    rsync -r "$WORK/idle/" "$IDLE_PLAYER/RSYNC/"
    for ((r = 0; r < REPEAT; r++)); do
      sample sync "${VELMORA_CLI[@]}" --home "$WORK/home-idle" --drive "$IDLE_PLAYER" sync
      expect_out "nothing to sync"
      sample sync-ref rsync -r --dry-run "$WORK/idle/" "$IDLE_PLAYER/RSYNC/"
    done
    row "no-op sync, $SYNC_FILES tracks vs rsync -rn" sync sync-ref "<= 1.0"
    drop "$IDLE_PLAYER"
  fi
fi

# Peak memory of the start-up runs above.
sizes=()
for n in $STARTUP_SIZES; do
  [ "$n" -gt 0 ] || continue
  sizes+=("$n")
  ours=$(largest "${RSS[startup$n]}")
  ref=$(largest "${RSS[startup-ref$n]}")
  target="report"
  [ "$n" -ne 1000000 ] || target="< 600 MB"
  printf '| peak memory, %s entries (velmora-cli scan vs reference) | %.1f MB | %.1f MB | %.2f | %s | - |\n' \
    "$n" "$(mb "$ours")" "$(mb "$ref")" "$(ratio "$ours" "$ref")" "$target"
done
if [ "${#sizes[@]}" -ge 2 ]; then
  small=${sizes[0]}
  large=${sizes[-1]}
  per_entry() { echo "($(largest "${RSS[$1$large]}") - $(largest "${RSS[$1$small]}")) * 1024 / ($large - $small)" | bc -l; }
  ours=$(per_entry startup)
  ref=$(per_entry startup-ref)
  printf '| memory per entry, from %s to %s entries | %.0f B | %.0f B | %.2f | <= 400 B | - |\n' \
    "$small" "$large" "$ours" "$ref" "$(ratio "$ours" "$ref")"
fi
