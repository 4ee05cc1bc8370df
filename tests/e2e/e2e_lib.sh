# shellcheck shell=bash disable=SC2154  # $driver and $pid belong to the script
# Sourced by every end-to-end script right after it has read its arguments:
# the repository root, the Wine runner, a display of our own when there is
# none, the failure count and the helpers that watch the installer.
# Uses the script's $driver and, for expect_exit, its $pid.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run=$root/scripts/wine-run
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/wine-display" "$0" "$@"; fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
drive() { "$run" "$driver" "$@" | tr -d '\r'; }

# Without a native packer there are no packages to install: nothing to test.
skip_without_packer() {  # PACKER
  if [ ! -x "$1" ]; then echo "no packer at $1: nothing to test"; exit 0; fi
}

# Waits (at most LIMIT tenths of a second, 120 s unless given) for the
# installer started as $pid to end and checks its exit code. The limit only
# bounds a hang: a loaded machine may take long to start or end a process.
expect_exit() {  # WHAT CODE [LIMIT]
  local what=$1 want=$2 limit=${3:-1200} code=0
  for _ in $(seq "$limit"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: the installer is still running"
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || code=$?
  [ "$code" = "$want" ] || fail "$what: exit code $code, not $want"
  echo "$what: ended with $code"
}

# Ends the script: its exit code is the number of failures.
finish() {  # NAME
  [ "$failures" = 0 ] && echo "$1: all passed"
  exit "$failures"
}
