#!/usr/bin/env bash
# As an ordinary user (root runs the checks again as nobody, since root reads a mode-000 file):
# a file whose name is not UTF-8 enters the library, stays in Db.txt and in the mobile library
# across runs, and an unreadable Db.txt is never replaced. Then, as root on a real tmpfs player,
# that file is synced.
# Usage: byte_names_as_user_test.sh VELMORA_CLI
set -euo pipefail
fail() { echo "FAIL: $1" >&2; exit 1; }

user_checks() {
  local cli=$1 work=$2
  local home="$work/home" music="$work/music"
  mkdir -p "$home" "$work/config" "$music"
  printf 'GEN|Generic MP3 Player|\\MUSIC|mp3|%%ARTIST%% - %%TRACK%%|\\VIDEO|avi||1\r\n' >"$home/Profiles.txt"
  # Past 4 KiB: the sync passes over a selection of smaller files.
  head -c 6000 /dev/zero >"$music/ok.mp3"
  head -c 5000 /dev/zero >"$music/bad"$'\xff'"name.mp3"
  run() { XDG_CONFIG_HOME="$work/config" "$cli" --home "$home" --profile GEN "$@"; }

  local out
  out=$(run scan "$music")
  [ "$out" = "scanned 2 files, added 2 entries, library holds 2 entries" ] || fail "first scan: $out"
  grep -aq "^$music/bad%FFname.mp3|.*|%"$'\r'"\$" "$home/Db.txt" || fail "Db.txt lacks the escaped name"
  out=$(run scan "$music")
  [ "$out" = "scanned 2 files, added 0 entries, library holds 2 entries" ] || fail "second scan: $out"

  run mobile all >/dev/null
  grep -aqxF "$music/bad"$'\xff'"name.mp3"$'\r' "$home/RemoteDb.txt" || fail "RemoteDb.txt lacks the name's bytes"
  [ "$(run mobile list | wc -l)" -eq 2 ] || fail "the mobile library lost an entry on reading"

  # An unreadable Db.txt: every write fails, the file is left as it is, no copy is made.
  cp "$home/Db.txt" "$work/Db.saved"
  chmod 000 "$home/Db.txt"
  if run scan "$music" >/dev/null 2>"$work/err"; then fail "a scan over an unreadable Db.txt succeeded"; fi
  grep -q "cannot write" "$work/err" || fail "no message: $(cat "$work/err")"
  chmod 600 "$home/Db.txt"
  cmp -s "$home/Db.txt" "$work/Db.saved" || fail "the unreadable Db.txt was replaced"
  [ ! -e "$home/Db.txt.bak" ] || fail "a backup appeared"
  echo "user checks passed as $(id -un)"
}

if [ "${1:-}" = "--user-checks" ]; then
  user_checks "$2" "$3"
  exit 0
fi

program=$1
work=$(mktemp -d)
player="$work/player"
cleanup() { mountpoint -q "$player" 2>/dev/null && umount "$player"; rm -rf "$work"; }
trap cleanup EXIT
cp "$program" "$work/velmora-cli"
script="$work/test.sh"
cp "$0" "$script"

if [ "$(id -u)" -ne 0 ]; then
  user_checks "$work/velmora-cli" "$work"
  echo "not root: the sync to a real player is left out"
  exit 0
fi

chmod 755 "$work"
chown nobody "$work"
setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
  env HOME="$work" bash "$script" --user-checks "$work/velmora-cli" "$work"

# As root: a real player, and the file copied to it by its bytes.
mkdir -p "$player"
mount -t tmpfs -o size=4m velmora-test "$player"
mkdir -p "$player/MUSIC" "$player/VIDEO"
out=$(XDG_CONFIG_HOME="$work/config" "$work/velmora-cli" --home "$work/home" --profile GEN \
      --drive "$player" sync) || fail "sync: $out"
echo "$out" | grep -q "Sync Complete!" || fail "sync did not complete: $out"
copies=$(find "$player/MUSIC" -type f | wc -l)
[ "$copies" -eq 2 ] || fail "$copies files on the player"
find "$player/MUSIC" -type f -size 5000c | grep -q . || fail "the file whose name is not UTF-8 was not copied"
echo "synced the file whose name is not UTF-8"
