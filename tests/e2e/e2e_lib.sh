# shellcheck shell=bash disable=SC2154  # $driver and $pid belong to the script
# Sourced by every end-to-end script right after it has read its arguments:
# the repository root, the Wine runner and its prefix, a display of our own
# when there is none, the failure count and the helpers that watch the
# installer. Uses the script's $driver and, for expect_exit, its $pid.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run=$root/scripts/wine-run
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/wine-display" "$0" "$@"; fi
# shellcheck source=../../scripts/wine-env
source "$root/scripts/wine-env"

# Where Windows differs: a 32-bit Windows (WINEARCH=win32) has one program
# folder, which the installer proposes; a 64-bit one gives the x86
# installer the folder of 32-bit programs.
if [ "${WINEARCH:-}" = win32 ]; then
  program_files='C:\Program Files'
else
  program_files='C:\Program Files (x86)'
fi
program_files_dir="$WINEPREFIX/drive_c/${program_files#C:\\}"

# Whether the part NAME of a script runs: all of them, unless the test was
# registered with SFXKIT_E2E_ROWS, a list of the parts it runs (the second
# run of the x86 stub's tests on a 32-bit Windows takes only the parts
# where that Windows differs).
row() {  # NAME
  [ -z "${SFXKIT_E2E_ROWS:-}" ] || [[ " $SFXKIT_E2E_ROWS " == *" $1 "* ]]
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
drive() { "$run" "$driver" "$@" | tr -d '\r'; }

# Without a native packer there are no packages to install: nothing to test.
skip_without_packer() {  # PACKER
  if [ ! -x "$1" ]; then echo "no packer at $1: nothing to test"; exit 0; fi
}

# Waits (at most LIMIT tenths of a second, 120 s unless given) for the
# installer started as $pid to end and checks its exit code (any: none),
# which it leaves in $exit_code.
# The limit only bounds a hang: a loaded machine may take long to start or
# end a process.
expect_exit() {  # WHAT CODE [LIMIT]
  local what=$1 want=$2 limit=${3:-1200} code=0
  for _ in $(seq "$limit"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: the installer is still running"
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || code=$?
  exit_code=$code
  [ "$want" = any ] || [ "$code" = "$want" ] || fail "$what: exit code $code, not $want"
  echo "$what: ended with $code"
}

# The prefix's desktop folder of the user the installers run as.
desktop_folder() {
  ls -d "$WINEPREFIX"/drive_c/users/*/Desktop 2>/dev/null | grep -v Public | head -n 1 || true
}

# Starts EXE as $pid, accepts the licence and waits for the install page;
# with FOLDER, puts it into the path box (as a folder chosen with Browse
# lands there). Uses the script's $licence_title and $install_title.
# An installer that does not get there is ended, so that no later step
# finds its window instead of the next one's.
to_install_page() {  # EXE [FOLDER]
  local why=
  "$run" "$1" & pid=$!
  if ! drive wait "$licence_title" 30000 >/dev/null; then
    why="no licence page"
  elif ! drive click "$licence_title" 按钮接受 || ! drive wait "$install_title" 30000 >/dev/null; then
    why="no install page"
  fi
  if [ -n "$why" ]; then
    fail "$(basename "$1"): $why"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  [ $# -lt 2 ] || drive set "$install_title" 编辑框路径 "$2"
}

# Waits (at most 60 s) until the status log holds TEXT; leaves it in $log.
log=
wait_log() {  # TEXT
  for _ in $(seq 600); do
    # Keeps the trailing empty lines that a bare substitution would drop.
    log=$(drive get "$install_title" 编辑框显示内容; echo .)
    log=${log%.}
    case "$log" in *"$1"*) break ;; esac
    sleep 0.1
  done
}

# The status lines that end a failed installation, each with its empty line.
failure_advice() {  # ERROR_PAGE
  printf '可能没有相应系统权限！\n\n请尝试 [以管理员身份运行] 安装：%s\n\n点击 [取消] 退出本次安装。\n\n' "$1"
}

# Ends the script: its exit code is the number of failures.
finish() {  # NAME
  [ "$failures" = 0 ] && echo "$1: all passed"
  exit "$failures"
}
