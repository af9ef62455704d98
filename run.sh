#!/usr/bin/env bash
# Set-up, release build, then start the game. Extra arguments go to skyrun.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# ccache keys on paths relative to the checkout, so a clone in another folder reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITE_BUILD_TESTS=OFF -DKITE_BUILD_BENCH=OFF
# As CMake does: CMAKE_BUILD_PARALLEL_LEVEL when it is set, else every core.
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec "$build/proj.linux/skyrun" "$@"
