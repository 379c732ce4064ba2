#!/usr/bin/env bash
# Set-up and all tests: installs what is missing, builds four trees and runs
# every test through ctest:
#   build-fuzz     clang, the libFuzzer targets (run from the main tree's ctest);
#   build-asan     clang with AddressSanitizer and UndefinedBehaviorSanitizer,
#                  the unit and widget tests (a sanitizer report fails the test);
#   build-windows  the MinGW-w64 cross build for Windows (no window): its tests
#                  run under Wine, and the main tree's ctest runs its
#                  tarnvik-compile.exe beside the Linux one;
#   build          g++ Release, as a user builds it: the tests, the benchmarks,
#                  the fuzz runs and the Debian package (package_install).
# All four treat compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=build-fuzz CXX=clang++ scripts/setup.sh -DT7366_WERROR=ON -DT7366_BUILD_FUZZ=ON \
  -DT7366_BUILD_TESTS=OFF -DT7366_BUILD_BENCH=OFF -DT7366_BUILD_GUI=OFF
BUILD_DIR=build-asan BUILD_TYPE=Debug CXX=clang++ scripts/setup.sh -DT7366_WERROR=ON \
  -DT7366_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DT7366_BUILD_BENCH=OFF
BUILD_DIR=build-windows scripts/setup.sh -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DT7366_BUILD_GUI=OFF -DT7366_WERROR=ON
scripts/setup.sh -DT7366_WERROR=ON -DT7366_FUZZ_BUILD_DIR="$PWD/build-fuzz" \
  -DT7366_WINDOWS_BUILD_DIR="$PWD/build-windows"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions="$PWD/tests/support/lsan.supp":print_suppressions=0
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
(cd build-windows && ctest --output-on-failure -j "$(nproc)")
(cd build && ctest --output-on-failure -j "$(nproc)")
