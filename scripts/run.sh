#!/usr/bin/env bash
# Sets up, builds and starts Velmora with the default data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# Its own build folder: switching between this and the test build rebuilds nothing.
export VELMORA_BUILD_DIR=build-run
scripts/setup.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=OFF
exec build-run/velmora
