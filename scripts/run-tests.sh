#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: bash scripts/run-tests.sh   (as root, or with sudo available)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OVIK_TEST_BUILD_DIR:-$here/build-tests}"

bash "$here/scripts/install-deps.sh"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

# A private session bus with an unlocked keyring, so the real keyring test runs.
export QT_QPA_PLATFORM=offscreen
dbus-run-session -- bash -c '
  printf "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  ctest --test-dir "$0" --output-on-failure --parallel "$(nproc)"
' "$build"
