#!/usr/bin/env bash
# Sync speed against the reference tools, on tmpfs players (run as root, by hand):
#   1. copying FILES files of SIZE_KB KiB each (default 2,000 x 1 MiB = 2 GiB) with
#      `velmora-cli sync`, `cp -r` and `rsync -r` of the same files in the same run;
#   2. a sync with nothing to do over IDLE_FILES tracks (default 20,000) against rsync's
#      dry check of the same tree.
# Usage: bench/sync-bench.sh [BUILD_DIR]   (a Release build gives the honest figures)
#   BASE_BUILD=DIR also times the no-op sync of another build (the code before a change) in
#   the same run, on a player that build synced itself.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
CLI="$BUILD/velmora-cli"
BASE_CLI=${BASE_BUILD:+$(cd "$BASE_BUILD" && pwd)/velmora-cli}
FILES=${FILES:-2000}
SIZE_KB=${SIZE_KB:-1024}
IDLE_FILES=${IDLE_FILES:-20000}
WORK=$(mktemp -d /tmp/velmora-sync-bench.XXXXXX)

source "$(dirname "$0")/sync-lib.sh"
cleanup() {
  drop_players
  rm -rf "$WORK"
}
trap cleanup EXIT

ratio() { echo "scale=2; $1 / $2" | bc -l; }

# measure VAR COMMAND...: runs the command and sets VAR_real and VAR_cpu (user + system
# seconds). On a busy machine the CPU figure is the fairer one.
measure() {
  local var=$1; shift
  /usr/bin/time -f '%e %U %S' -o "$WORK/time" "$@" > "$WORK/out"
  read -r real user sys < "$WORK/time"
  printf -v "${var}_real" '%s' "$real"
  printf -v "${var}_cpu" '%s' "$(echo "$user + $sys" | bc -l)"
}
report() {  # report LABEL VAR [REFERENCE_VAR]
  local real="${2}_real" cpu="${2}_cpu"
  if [ $# -eq 3 ]; then
    local rreal="${3}_real" rcpu="${3}_cpu"
    printf '%-18s %8.3f s wall %7.3f s cpu   ratio to velmora: wall %s cpu %s\n' "$1" "${!real}" "${!cpu}" \
      "$(ratio "$velmora_real" "${!rreal}")" "$(ratio "$velmora_cpu" "${!rcpu}")"
  else
    printf '%-18s %8.3f s wall %7.3f s cpu\n' "$1" "${!real}" "${!cpu}"
  fi
}

echo "== copy: $FILES files of $SIZE_KB KiB"
corpus "$WORK/music" "$FILES" "$SIZE_KB"
total_mb=$(( FILES * (SIZE_KB + 4) / 1024 + 64 ))m
p=$(player player-velmora "$total_mb")
cli "$WORK/home" "$p" scan "$WORK/music" > /dev/null
cli "$WORK/home" "$p" mobile all > /dev/null
measure velmora env XDG_CONFIG_HOME="$WORK/config" "$CLI" --home "$WORK/home" --profile GEN --drive "$p" sync
drop "$p"
p=$(player player-cp "$total_mb")
measure cp cp -r "$WORK/music/." "$p/MUSIC/"
drop "$p"
p=$(player player-rsync "$total_mb")
measure rsync rsync -r "$WORK/music/" "$p/MUSIC/"
drop "$p"
report "velmora-cli sync" velmora
report "cp -r" cp cp
report "rsync -r" rsync rsync

echo "== nothing to do: $IDLE_FILES tracks"
idle_player "$WORK/idle" "$WORK/idle-home" "$IDLE_FILES"
p=$IDLE_PLAYER
measure velmora env XDG_CONFIG_HOME="$WORK/config" "$CLI" --home "$WORK/idle-home" --profile GEN --drive "$p" sync
echo "velmora-cli says: $(tail -1 "$WORK/out")"
mkdir -p "$p/RSYNC"
rsync -r "$WORK/idle/" "$p/RSYNC/"
measure dry rsync -r --dry-run "$WORK/idle/" "$p/RSYNC/"
if [ -n "$BASE_CLI" ]; then
  # The other build syncs its own copy of the same tracks to a player of its own.
  mkdir -p "$WORK/base-home"
  base_player=$(player player-base "$(( IDLE_FILES * 16 / 1024 * 2 + 64 ))m")
  cp "$WORK/idle-home/Db.txt" "$WORK/idle-home/RemoteDb.txt" "$WORK/base-home/"
  CLI=$BASE_CLI cli "$WORK/base-home" "$base_player" sync > /dev/null
  measure base env XDG_CONFIG_HOME="$WORK/config" "$BASE_CLI" --home "$WORK/base-home" --profile GEN --drive "$base_player" sync
  echo "base velmora-cli says: $(tail -1 "$WORK/out")"
  drop "$base_player"
fi
drop "$p"
report "velmora-cli sync" velmora
report "rsync -r -n" dry dry
if [ -n "$BASE_CLI" ]; then
  printf '%-18s %8.3f s wall %7.3f s cpu   (%s)\n' "base velmora-cli" "$base_real" "$base_cpu" "$BASE_CLI"
fi
