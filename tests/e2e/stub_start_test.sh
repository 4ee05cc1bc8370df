#!/usr/bin/env bash
# The real stub started under Wine: with no package, and with a damaged one,
# it shows the refusal box (its first line is the executable's own name),
# never its window, and ends with 0 once OK is pressed; a sound
# installer shows no box but its licence page. Screenshots go to build/shots/.
# Parts for SFXKIT_E2E_ROWS (see e2e_lib.sh): no-package, damaged, sound.
#   stub_start_test.sh STUB DRIVER PACKER SHOTS_DIR WORK_DIR
set -euo pipefail
stub=$1 driver=$2 packer=$3 shots=$4 work=$5
source "$(dirname "$0")/e2e_lib.sh"
rm -rf "$work" && mkdir -p "$work" "$shots"
title="安装程序已经损坏"

# $1: installer to start, $2: screenshot name. Expects the refusal box.
expect_refusal() {
  local exe=$1 shot=$2 name
  name=$(basename "$exe")
  "$run" "$exe" & local pid=$!
  if ! "$run" "$driver" wait-shown "$title" 30000; then
    fail "$name: no refusal box"; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return
  fi
  # Only the box: the installer window stays hidden behind it.
  local shown
  shown=$("$run" "$driver" shown-class SfxkitInstallerWindow | tr -d '\r')
  [ "$shown" = 0 ] || fail "$name: $shown installer windows shown beside the box"
  local text first
  text=$("$run" "$driver" text "$title" | tr -d '\r')
  first=$(head -n 1 <<<"$text")
  [ "$first" = "$name" ] || fail "$name: box starts with '$first', not the executable's name"
  echo "$name: box says: $(tr '\n' ' ' <<<"$text")"
  # Taken once the box has answered, so that it has had its turn to paint
  # (the 32-bit Windows' box can be seen before it is drawn).
  "$root/scripts/wine-screenshot" "$shots/$shot" || echo "no screenshot $shot"
  "$run" "$driver" press "$title" 1
  expect_exit "$name after OK" 0
}

# The bare stub carries no package at all; its copy has a Chinese name.
if row no-package; then
  cp "$stub" "$work/测试安装.exe"
  expect_refusal "$work/测试安装.exe" stub-refusal-no-package.png
fi

if [ -x "$packer" ]; then
  mkdir -p "$work/payload/App"
  printf 'hello\r\n' > "$work/payload/App/readme.txt"
  (cd "$work/payload" && zip -qr -X ../app.zip App)
  "$packer" build -o "$work/setup.exe" --stub "$stub" --zip "$work/app.zip" --name App --run 'App\readme.txt' >/dev/null
  # One byte of the package changed: the integrity text no longer matches.
  cp "$work/setup.exe" "$work/damaged.exe"
  size=$(stat -c %s "$work/damaged.exe")
  printf 'X' | dd of="$work/damaged.exe" bs=1 seek=$((size - 40)) conv=notrunc status=none
  if row damaged; then expect_refusal "$work/damaged.exe" stub-refusal-damaged.png; fi

  if row sound; then
    "$run" "$work/setup.exe" & pid=$!
    # A sound installer shows no box but its licence page (the packer's
    # default title), and Esc ends it.
    if "$run" "$driver" wait "许可协议" 30000; then
      "$run" "$driver" absent "$title" 1000 || fail "setup.exe: a sound installer was refused"
      "$run" "$driver" keys "许可协议" esc
    else
      fail "setup.exe: no licence page"
      kill "$pid" 2>/dev/null || true
    fi
    expect_exit setup.exe 0
  fi
else
  echo "no packer at $packer: packed installers not tried"
fi

finish "stub start"
