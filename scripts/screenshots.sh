#!/usr/bin/env bash
# Takes the README's screenshots from the real program in a private X server (Xvfb), so they
# show the windows as they are now: docs/screenshot-main.png (the main window with a library),
# docs/screenshot-editor.png (the entry editor) and docs/screenshot-sync.png (a sync in
# progress). The library is made by scripts/make-sample-library.py and the player is a FAT
# image mounted with fusefat (slow enough to watch a sync), so this runs as root. Nothing of
# the user's own settings or data is touched.
#
# Usage: scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   (default build/ and docs/)
# QT_SCALE_FACTOR and LANG pass through to the program, to look at it scaled or localised.
# Needs: xvfb, lame, python3-mutagen, python3-xlib, dosfstools, fusefat (Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build=$(cd "${1:-build}" && pwd)
out=${2:-docs}
mkdir -p "$out"
[ "$(id -u)" -eq 0 ] || { echo "screenshots.sh: run as root (the player is a FUSE mount)" >&2; exit 2; }
export PATH="$PATH:/usr/sbin:/sbin"
for tool in Xvfb lame mkfs.vfat fusefat "$build/velmora" "$build/velmora-cli"; do
  command -v "$tool" > /dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d /tmp/velmora-shots.XXXXXX)
player="$work/PLAYER"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2> /dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true
  wait 2> /dev/null || true
  mountpoint -q "$player" 2> /dev/null && umount -l "$player"
  rm -rf "$work"
}
trap cleanup EXIT
drive() { DISPLAY=$display /usr/bin/python3 "$repo/tests/support/x11_drive.py" "$@"; }
say() { echo "== $*" >&2; }

say "making the sample library"
/usr/bin/python3 scripts/make-sample-library.py "$work/Music" --big 4 2> /dev/null
mkdir -p "$player"
truncate -s 512M "$work/player.img"
mkfs.vfat -n PLAYER "$work/player.img" > /dev/null
# The image as the mount's source, so the card's serial is read from it.
fusefat -o "rw+,fsname=$work/player.img" "$work/player.img" "$player" > /dev/null
mkdir -p "$player/MUSIC" "$player/VIDEO"

# A data folder and settings of its own: the GEN profile, the FAT player, the library as
# the one media folder, scanned and all of it chosen for the player.
home="$work/data"
config="$work/config"
mkdir -p "$home" "$config/Quarnell Inc"
printf '[General]\nRemoteProfile=GEN\nRemoteDrive=%s\nFixNames=0\n' "$player" > "$config/Quarnell Inc/Velmora.conf"
printf '%s\r\n' "$work/Music" > "$home/MediaFolders.txt"
cli() { env XDG_CONFIG_HOME="$config" HOME="$work" "$build/velmora-cli" --home "$home" "$@"; }
cli scan > /dev/null
cli mobile all > /dev/null

display=:$(( 200 + RANDOM % 200 ))
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

say "starting velmora on $display"
env DISPLAY="$display" QT_QPA_PLATFORM=xcb VELMORA_HOME="$home" XDG_CONFIG_HOME="$config" \
  HOME="$work" ASAN_OPTIONS=detect_leaks=0 "$build/velmora" > "$work/velmora.log" 2>&1 &
app_pid=$!
drive wait "Velmora Library" 60
# The player is a card the program has not seen: no library of its own for it.
drive wait "Velmora" 20
drive keys "Velmora" 20 Escape
# The start-up prune and rescan run with the window shown; give them a moment.
sleep 3

say "main window"
# From the artist list to the track list, the first row chosen.
drive keys "Velmora Library" 20 Tab Tab Down Down
sleep 0.5
drive shot "$out/screenshot-main.png" "Velmora Library"

say "entry editor"
drive keys "Velmora Library" 20 alt+e
drive wait "Edit DB Entry" 20
sleep 1
drive shot "$out/screenshot-editor.png" "Velmora Library" "Edit DB Entry"
drive keys "Edit DB Entry" 20 Escape

say "sync in progress"
drive keys "Velmora Library" 20 alt+s
drive wait "Sync Media" 20
sleep 2
drive shot "$out/screenshot-sync.png" "Velmora Library" "Sync Media"

say "written: $out/screenshot-main.png $out/screenshot-editor.png $out/screenshot-sync.png"
