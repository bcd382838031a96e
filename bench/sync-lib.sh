# shellcheck shell=bash
# Tmpfs players and the no-op sync set-up, shared by sync-bench.sh and run-all.sh (sourced).
# The caller sets WORK (a scratch folder it removes) and CLI (velmora-cli), and runs as root.

# A fresh tmpfs player of the given size with the GEN profile's folders.
player() {
  local point="$WORK/$1"
  mkdir -p "$point"
  mount -t tmpfs -o "size=$2" tmpfs "$point"
  mkdir -p "$point/MUSIC" "$point/VIDEO"
  echo "$point"
}
drop() { umount "$1"; rmdir "$1"; }
# Unmounts every player left under WORK (for the caller's exit trap).
drop_players() {
  local point
  for point in "$WORK"/player*; do
    mountpoint -q "$point" 2>/dev/null && umount "$point"
  done
  return 0
}

corpus() {  # corpus DIR COUNT SIZE_KB
  mkdir -p "$1"
  head -c "$(( $3 * 1024 ))" /dev/urandom > "$WORK/block"
  for i in $(seq -w 1 "$2"); do cp "$WORK/block" "$1/track$i.mp3"; printf '%s' "$i" >> "$1/track$i.mp3"; done
}

cli() {  # cli HOME DRIVE ARGS...
  local home=$1 drive=$2; shift 2
  env XDG_CONFIG_HOME="$WORK/config" "$CLI" --home "$home" --profile GEN --drive "$drive" "$@"
}

# idle_player DIR HOME COUNT: COUNT tracks of 8 KiB in DIR, scanned into HOME, all selected
# and synced once to a fresh tmpfs player, whose mount point goes to IDLE_PLAYER. A sync from
# HOME to that player then has nothing to do.
idle_player() {
  local dir=$1 home=$2 count=$3
  corpus "$dir" "$count" 8
  IDLE_PLAYER=$(player "player-idle" "$(( count * 16 / 1024 * 2 + 64 ))m")
  cli "$home" "$IDLE_PLAYER" scan "$dir" > /dev/null
  cli "$home" "$IDLE_PLAYER" mobile all > /dev/null
  cli "$home" "$IDLE_PLAYER" sync > /dev/null
}
