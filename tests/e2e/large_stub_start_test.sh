#!/usr/bin/env bash
# The real stub (either build) under Wine with a package past 2 GiB, read in
# windows: a sound installer checks its package and shows its licence page,
# not the refusal box; one byte changed near the end of the archive (far
# beyond any single window) gives the refusal box.
#   large_stub_start_test.sh STUB DRIVER PACKER WORK_DIR
set -euo pipefail
stub=$1 driver=$2 packer=$3 work=$4
source "$(dirname "$0")/e2e_lib.sh"
if [ ! -x "$packer" ]; then echo "no packer at $packer"; exit 1; fi
rm -rf "$work" && mkdir -p "$work/payload/Big"
trap 'rm -rf "$work/payload"' EXIT
title="安装程序已经损坏"

payload_size=$((2300 * 1024 * 1024))
truncate -s "$payload_size" "$work/payload/Big/big.bin"
"$packer" build --dir "$work/payload" --level 0 --name Big -o "$work/big-setup.exe" --stub "$stub"

# $1: installer. Waits for it to show its licence page (a sound package:
# the packer's default title; Esc ends it) or the refusal box, or to end.
outcome() {
  "$run" "$1" & local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if "$run" "$driver" wait "$title" 2000; then
      "$run" "$driver" press "$title" 1
      wait "$pid" || true
      echo refused
      return
    fi
    if "$run" "$driver" wait 许可协议 100; then
      "$run" "$driver" keys 许可协议 esc
      local code=0
      wait "$pid" || code=$?
      echo "licence page, exit $code"
      return
    fi
  done
  local code=0
  wait "$pid" || code=$?
  echo "exit $code"
}

result=$(outcome "$work/big-setup.exe")
[ "$result" = "licence page, exit 0" ] || fail "big-setup.exe: $result, not its licence page"
echo "big-setup.exe ($(stat -c %s "$work/big-setup.exe") bytes): $result"

cp --sparse=always "$work/big-setup.exe" "$work/big-damaged.exe"
size=$(stat -c %s "$work/big-damaged.exe")
printf 'X' | dd of="$work/big-damaged.exe" bs=1 seek=$((size - 1000)) conv=notrunc status=none
result=$(outcome "$work/big-damaged.exe")
[ "$result" = refused ] || fail "big-damaged.exe: $result, not refused"
echo "big-damaged.exe: $result"
rm -f "$work/big-damaged.exe"

finish "large stub start"
