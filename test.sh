#!/usr/bin/env bash
# Set-up, sanitizer build and every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# Formatting: every tracked C and C++ file follows .clang-format.
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror

# Includes point down the layer order (ARCHITECTURE.md).
./scripts/check-includes.sh

jobs=$(nproc)
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKITE_SANITIZE=ON
cmake --build "$build" -j "$jobs"

# The fuzz targets need clang: their own small tree, built and run briefly.
fuzz=build/fuzz
cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKITE_FUZZ=ON -DKITE_BUILD_TESTS=OFF -DKITE_BUILD_BENCH=OFF
cmake --build "$fuzz" -j "$jobs" --target fuzz_plist fuzz_bmfont
mkdir -p "$fuzz/corpus-plist" "$fuzz/corpus-bmfont"
"$fuzz/fuzz/fuzz_plist" -runs=20000 "$fuzz/corpus-plist" fuzz/corpus/plist
# The font reader logs each line it skips: its output is closed.
"$fuzz/fuzz/fuzz_bmfont" -runs=20000 -close_fd_mask=1 "$fuzz/corpus-bmfont" fuzz/corpus/bmfont

# Last, so its summary closes the output.
ctest --test-dir "$build" --output-on-failure -j "$jobs"
