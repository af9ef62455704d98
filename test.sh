#!/usr/bin/env bash
# Set-up, sanitizer build and every test through ctest; then the same tests in the Release build
# that players run, where a freed address can be reused at once (the sanitizers never reuse one).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# ccache keys on paths relative to the checkout, so a clone in another folder reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

# Formatting: every tracked C and C++ file follows .clang-format.
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror

# Includes point down the layer order (ARCHITECTURE.md).
./scripts/check-includes.sh

# As CMake does: CMAKE_BUILD_PARALLEL_LEVEL when it is set, else every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# And ctest its own CTEST_PARALLEL_LEVEL, else as many as the build.
tests=${CTEST_PARALLEL_LEVEL:-$jobs}
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKITE_SANITIZE=ON
cmake --build "$build" -j "$jobs"

# The fuzz targets need clang: their own small tree, built and run briefly.
fuzz=build/fuzz
cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKITE_FUZZ=ON -DKITE_BUILD_TESTS=OFF -DKITE_BUILD_BENCH=OFF
fuzzers=(plist bmfont particles pvr tmx armature_json armature_xml ui_file tables)
cmake --build "$fuzz" -j "$jobs" $(printf -- '--target fuzz_%s ' "${fuzzers[@]}")
# The readers log each input they refuse: their output is closed. The table target saves rows as
# the game does and is slower per input, so each target runs for at most half a minute.
for name in "${fuzzers[@]}"; do
  mkdir -p "$fuzz/corpus-$name"
  "$fuzz/fuzz/fuzz_$name" -runs=20000 -max_total_time=30 -close_fd_mask=1 "$fuzz/corpus-$name" "fuzz/corpus/$name"
done

ctest --test-dir "$build" --output-on-failure -j "$tests"

# Release, as ./run.sh builds the game; its own tree, so the two builds never reconfigure each other.
release=build/release-test
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITE_BUILD_BENCH=OFF
cmake --build "$release" -j "$jobs"
# Last, so its summary closes the output.
ctest --test-dir "$release" --output-on-failure -j "$tests"
