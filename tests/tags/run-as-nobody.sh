#!/usr/bin/env bash
# Runs the tag writer's permission test as the unprivileged user "nobody", as a user meets
# those files: as root, a folder that only nobody may use gets copies of a sample file with
# several owners and modes; then the test binary runs as nobody, without supplementary
# groups. Skipped (exit 77) when not run as root.
# Usage: run-as-nobody.sh TEST_BINARY SAMPLE_MP3
set -euo pipefail
binary="$1"
sample="$2"
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: only root can run the test as nobody"
  exit 77
fi
if ! command -v setpriv >/dev/null || ! "${as_nobody[@]}" test -x "$binary"; then
  echo "skipped: setpriv is missing, or nobody can't run $binary"
  exit 77
fi

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
chown nobody:nogroup "$dir"  # mode 0700: nobody's alone

put() {  # NAME OWNER MODE
  cp "$sample" "$dir/$1"
  chown "$2" "$dir/$1"
  chmod "$3" "$dir/$1"
}
put own.mp3 nobody:nogroup 0640
put read_only.mp3 nobody:nogroup 0444
put root_owned_group_writable.mp3 root:nogroup 0664
put foreign_group.mp3 nobody:root 0664

status=0
"${as_nobody[@]}" env VELMORA_UNPRIVILEGED_DIR="$dir" "$binary" || status=$?
exit "$status"
