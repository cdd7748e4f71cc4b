#!/usr/bin/env bash
# Demo run: starts the sample proxy on a free loopback port, runs the program against it (arguments are
# passed through, e.g. a route such as /board/g/thread/100) and stops the proxy when the program exits.
# Builds first when needed (scripts/setup.sh installs the packages and builds into ./build).
# Usage: scripts/run.sh [program arguments...]
# Environment: OSTRIVANE_BUILD_DIR (default ./build); OSTRIVANE_SKIP_BUILD=1 runs what is already built.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${OSTRIVANE_BUILD_DIR:-$ROOT/build}"
PROXY="$BUILD/tools/sample-proxy/ostrivane-sample-proxy"
APP="$BUILD/src/ostrivane"

if [[ "${OSTRIVANE_SKIP_BUILD:-}" == 1 ]]; then
  :
elif [[ ! -f "$BUILD/build.ninja" ]]; then
  "$ROOT/scripts/setup.sh" "$(realpath --relative-to="$ROOT" "$BUILD")"
else
  cmake --build "$BUILD" --target ostrivane ostrivane-sample-proxy
fi

workdir="$(mktemp -d -t ostrivane-demo.XXXXXX)"
endpoints="$workdir/endpoints.json"
proxy_pid=""

# shellcheck disable=SC2317  # called by the EXIT trap
stop_proxy() {
  if [[ -n "$proxy_pid" ]] && kill -0 "$proxy_pid" 2>/dev/null; then
    kill "$proxy_pid" 2>/dev/null || true
    wait "$proxy_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap stop_proxy EXIT
# Ctrl+C reaches the program (same process group); the proxy, started in the background, ignores it,
# so the traps stop it.
trap 'exit 130' INT
trap 'exit 143' TERM

"$PROXY" --port 0 --write-endpoints "$endpoints" --exit-with-parent >"$workdir/proxy.out" &
proxy_pid=$!

for _ in $(seq 200); do
  grep -q '^listening on ' "$workdir/proxy.out" 2>/dev/null && break
  if ! kill -0 "$proxy_pid" 2>/dev/null; then
    echo "run.sh: the sample proxy did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if ! grep -q '^listening on ' "$workdir/proxy.out"; then
  echo "run.sh: the sample proxy did not start listening" >&2
  exit 1
fi
echo "run.sh: sample proxy $(head -n 1 "$workdir/proxy.out" | cut -d' ' -f3-)" >&2

status=0
OSTRIVANE_ENDPOINTS="$endpoints" "$APP" "$@" || status=$?
exit "$status"
