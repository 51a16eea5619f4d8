#!/usr/bin/env bash
# Installs what is missing, builds the client for the local demo backend, starts that
# backend on 127.0.0.1, runs the application against it and stops the backend when the
# application closes.
# Usage: bash scripts/run-app.sh   (as root, or with sudo available)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OVIK_APP_BUILD_DIR:-$here/build-app}"
port="${OVIK_DEMO_PORT:-8765}"

bash "$here/scripts/install-deps.sh"

# The demo build talks to the loopback origin; a release build keeps its https origin.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVIK_BUILD_TESTS=OFF \
  -DOVIK_BACKEND_ORIGIN="http://127.0.0.1:$port"
cmake --build "$build" --parallel "$(nproc)" --target ovik-app ovik-demo-backend demo_seed

data_dir="$(grep -E '^OVIK_DEMO_DATA_DIR:' "$build/CMakeCache.txt" | cut -d= -f2-)"
storage_dir="$(mktemp -d)"
log="$(mktemp)"
"$build/demo_backend/ovik-demo-backend" --port "$port" --data "$data_dir" --storage "$storage_dir" >"$log" 2>&1 &
backend=$!
cleanup() {
  kill "$backend" 2>/dev/null || true
  wait "$backend" 2>/dev/null || true
  rm -rf "$storage_dir" "$log"
}
trap cleanup EXIT

for _ in $(seq 1 100); do
  grep -q "listening on" "$log" && break
  kill -0 "$backend" 2>/dev/null || { cat "$log"; echo "the demo backend did not start" >&2; exit 1; }
  sleep 0.1
done
echo "Demo backend on http://127.0.0.1:$port (accounts: demo_backend/README.md)"

run_app() { "$build/src/ovik-app" "$@"; }
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: set DISPLAY (or run under xvfb-run) to see the window." >&2
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  # No desktop session: give the application a session bus with a throwaway keyring,
  # so that logging in can store its session for this run.
  keyring_home="$(mktemp -d)"
  XDG_DATA_HOME="$keyring_home" dbus-run-session -- bash -c '
    printf "\\n" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    "$0"' "$build/src/ovik-app"
  rm -rf "$keyring_home"
else
  run_app
fi
