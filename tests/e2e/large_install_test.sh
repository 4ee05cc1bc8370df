#!/usr/bin/env bash
# A package past 2 GiB installed end to end by either stub under Wine
# (the x86 one with its 2 GiB of address space), driven through its
# window: the stub reads its image in windows, writes the archive into the
# target folder from them, extracts it and ends with 0. The 2.3 GB file
# arrives whole, the temporary archive is gone; the installer's time and
# its process's peak resident memory are printed. With "solid", the package
# carries the tree as one LZMA2 stream (its local headers copied plain),
# which the stub decodes as it extracts.
#   large_install_test.sh STUB DRIVER PACKER WORK_DIR [solid]
set -euo pipefail
stub=$1 driver=$2 packer=$3 work=$4 form=${5:-deflated}
source "$(dirname "$0")/e2e_lib.sh"
if [ ! -x "$packer" ]; then echo "no packer at $packer"; exit 1; fi
rm -rf "$work" && mkdir -p "$work"

name="LargeApp$$"
target=$program_files_dir
desktop=$(desktop_folder)
trap 'rm -rf "$work/payload" "${target:?}/$name" "$desktop/$name.lnk"' EXIT
payload_size=$((2300 * 1024 * 1024))
mkdir -p "$work/payload/$name"
truncate -s "$payload_size" "$work/payload/$name/big.bin"
# A few marks through it, so the bytes compared are not all zero.
for at in 0 1 700 1500 2047 2048 2299; do
  printf 'mark at %s MiB' "$at" | dd of="$work/payload/$name/big.bin" bs=1M seek="$at" conv=notrunc status=none
done
expected_md5=$(md5sum < "$work/payload/$name/big.bin")
printf 'hello\r\n' > "$work/payload/$name/readme.txt"
licence_title="大型安装 许可协议"
install_title="大型安装 安装"
form_options=(--level 0)
[ "$form" = solid ] && form_options=(--solid)
"$packer" build -o "$work/setup.exe" --stub "$stub" --dir "$work/payload" "${form_options[@]}" --name "$name" \
  --licence-title "$licence_title" --install-title "$install_title" >/dev/null
rm -rf "$work/payload"

"$run" "$work/setup.exe" & pid=$!
drive wait "$licence_title" 600000 >/dev/null || fail "no licence page"
drive click "$licence_title" 按钮接受
drive wait "$install_title" 120000 >/dev/null || fail "no install page"
started=$(date +%s)
drive click "$install_title" 按钮接受
code=0
# The high-water mark of resident memory that /proc gives for the process
# started, read until it ends. Wine may start the program again in the
# same process (the x86 stub through its 32-bit loader and the emulator),
# which resets the mark: a figure to read with that in mind.
peak=0
for _ in $(seq 36000); do
  kill -0 "$pid" 2>/dev/null || break
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [ "${hwm:-0}" -le "$peak" ] || peak=$hwm
  sleep 0.1
done
echo "installed in $(($(date +%s) - started)) s; peak resident memory $((peak / 1024)) MiB"
kill -0 "$pid" 2>/dev/null && { fail "the installer is still running after an hour"; kill "$pid" || true; }
wait "$pid" || code=$?
[ "$code" = 0 ] || fail "exit code $code after installing"

[ "$(cat "$target/$name/readme.txt" 2>/dev/null)" = $'hello\r' ] || fail "readme.txt not installed"
size=$(stat -c %s "$target/$name/big.bin" 2>/dev/null || echo 0)
[ "$size" = "$payload_size" ] || fail "big.bin installed with $size bytes, not $payload_size"
[ "$(md5sum < "$target/$name/big.bin")" = "$expected_md5" ] || fail "big.bin installed with other bytes"
[ ! -e "$target/${name}安装包文件.zip" ] || fail "the temporary archive was left behind"
echo "installed $(stat -c %s "$work/setup.exe") bytes of installer: big.bin $size bytes"

finish "large install ($form)"
