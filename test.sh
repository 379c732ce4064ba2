#!/usr/bin/env bash
# Set-up and all tests: installs what is missing, builds, runs every test
# through ctest (the fuzz target of the file reader included).
set -euo pipefail
cd "$(dirname "$0")"
# The fuzz targets need clang and libFuzzer; they get their own build tree.
BUILD_DIR=build-fuzz CXX=clang++ scripts/setup.sh -DT7366_BUILD_FUZZ=ON \
  -DT7366_BUILD_TESTS=OFF -DT7366_BUILD_BENCH=OFF -DT7366_BUILD_GUI=OFF
scripts/setup.sh -DT7366_FUZZ_BUILD_DIR="$PWD/build-fuzz"
cd build
ctest --output-on-failure -j "$(nproc)"
