#!/usr/bin/env bash
# Sets up, builds and starts Velmora with the default data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=OFF
exec build/velmora
