#!/usr/bin/env bash
# The demo's sample program under Wine, started from a folder whose name has
# spaces and Chinese characters: it writes started.txt beside itself with
# its own full path, the time of its start, its command line and current
# folder, shows that folder in its window, and ends with 0 when closed.
# With --exit it writes the marker and ends at once.
#   sample_app_test.sh SAMPLE_APP INSTALL_DRIVER SHOTS_DIR WORK_DIR
set -euo pipefail
app=$1 driver=$2 shots=$3 work=$4
source "$(dirname "$0")/e2e_lib.sh"
field() { sed -n "s/^$1: //p" "$2" | tr -d '\r'; }

dir="$work/演示 软件 (测试)"
rm -rf "$work" && mkdir -p "$dir" "$shots"
cp "$app" "$dir/演示软件.exe"
marker="$dir/started.txt"
title="演示软件 已启动"
win_dir=$("$run" winepath -w "$dir" | tr -d '\r')

before=$(($(date +%s%N) / 1000000))
(cd "$work" && "$run" "$dir/演示软件.exe") & pid=$!
if "$run" "$driver" wait "$title" 30000; then
  "$root/scripts/wine-screenshot" "$shots/sample-app.png" || echo "no screenshot sample-app.png"
  after=$(($(date +%s%N) / 1000000))
  if [ -f "$marker" ]; then
    [ "$(field program "$marker")" = "$win_dir\\演示软件.exe" ] || fail "marker names '$(field program "$marker")'"
    [ "$(field folder "$marker")" = "$win_dir" ] || fail "marker folder '$(field folder "$marker")'"
    ms=$(field unix-ms "$marker")
    { [ "$ms" -ge "$before" ] && [ "$ms" -le "$after" ]; } || fail "start time $ms not within $before..$after"
    # Started from another folder: the marker still lands beside the program.
    [ "$(field current-folder "$marker")" = "$("$run" winepath -w "$work" | tr -d '\r')" ] ||
      fail "current folder '$(field current-folder "$marker")'"
    echo "marker: $(tr -d '\r' < "$marker" | tr '\n' ' ')"
  else
    fail "no started.txt beside the program"
  fi
  shown=$("$run" "$driver" status "$title" | tr -d '\r')
  grep -qxF "$win_dir" <<<"$shown" || fail "window does not show its folder: $shown"
  "$run" "$driver" close "$title"
else
  fail "no window '$title'"
  kill "$pid" 2>/dev/null || true
fi
code=0
wait "$pid" || code=$?
[ "$code" = 0 ] || fail "exit code $code after closing"

rm -f "$marker"
code=0
"$run" "$dir/演示软件.exe" --exit || code=$?
[ "$code" = 0 ] || fail "--exit: exit code $code"
[ -f "$marker" ] || fail "--exit: no marker"

finish "sample app"
