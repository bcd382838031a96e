#!/usr/bin/env bash
# Sets up, builds the two programs and starts Velmora with the default data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# Its own build folder: switching between this and the test build rebuilds nothing.
export VELMORA_BUILD_DIR=build-run
# The programs alone: the test suite is built by scripts/test.sh.
export VELMORA_BUILD_TARGETS="velmora velmora-cli"
scripts/setup.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=OFF
exec build-run/velmora
