#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  # compilers and build tools
  g++ clang libclang-rt-14-dev clang-format cmake ninja-build ccache pkg-config git python3
  # window, GL ES 2.0 on Mesa, input
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # audio
  libopenal-dev libopenal1 libsndfile1-dev libmpg123-dev
  # text
  libfreetype-dev libfontconfig-dev fontconfig fonts-wqy-microhei fonts-dejavu-core
  # images
  libpng-dev libjpeg-dev libtiff-dev libwebp-dev
  # data
  libsqlite3-dev libjsoncpp-dev rapidjson-dev libtinyxml2-dev libminizip-dev zlib1g-dev uthash-dev libbox2d-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # resource generator
  libcairo2-dev libpango1.0-dev libmp3lame-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  elif ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Run as root:"
  echo "  apt-get update && apt-get install -y ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
