#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: bash scripts/run-tests.sh   (as root, or with sudo available)
# The environment may name another build tree (OVIK_TEST_BUILD_DIR), add CMake options to its
# configuration (OVIK_CMAKE_ARGS, split at blanks) and limit the build and test jobs (OVIK_JOBS):
#   OVIK_TEST_BUILD_DIR=build-asan OVIK_CMAKE_ARGS=-DOVIK_SANITIZE=ON bash scripts/run-tests.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OVIK_TEST_BUILD_DIR:-$here/build-tests}"
read -r -a extra_cmake_args <<<"${OVIK_CMAKE_ARGS:-}"
jobs="${OVIK_JOBS:-$(nproc)}"

bash "$here/scripts/install-deps.sh"

launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Without these ccache refuses every file compiled with a precompiled header (nearly all).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${extra_cmake_args[@]}"
cmake --build "$build" --parallel "$jobs"

# A private session bus with a throwaway, unlocked keyring, so the real keyring test
# runs without touching the user's own keyrings.
export QT_QPA_PLATFORM=offscreen
# The quiz player's sound and video tests run here, or fail saying why; they never skip.
export OVIK_EXPECT_MEDIA=1
keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"' EXIT
XDG_DATA_HOME="$keyring_home" dbus-run-session -- bash -c '
  if printf "\n" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
    export OVIK_EXPECT_KEYRING=1
  fi
  ctest --test-dir "$0" --output-on-failure --parallel "$1"
' "$build" "$jobs"
