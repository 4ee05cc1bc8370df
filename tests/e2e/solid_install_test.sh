#!/usr/bin/env bash
# A solid installer (--solid) under Wine, driven through its window: the
# packer's own tools read it (verify, info, list, extract), Accept twice
# installs it into a fresh folder under the default one with every file
# byte for byte as in the payload (one of them larger than the decoder's
# window, so the stream runs across entries), no archive left behind, and
# the installer ends with 0. The same installer with one byte of its stream
# changed is refused with the damaged-package box before any window.
#   solid_install_test.sh STUB DRIVER PACKER WORK_DIR
set -euo pipefail
stub=$1 driver=$2 packer=$3 work=$4
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
rm -rf "$work" && mkdir -p "$work"

name="E2ESolid$$"
mkdir -p "$work/payload/$name/docs" "$work/payload/$name/bin"
printf 'hello\r\n' > "$work/payload/$name/readme.txt"
printf '说明\r\n' > "$work/payload/$name/docs/说明.txt"
python3 - "$work/payload/$name" <<'PY'
import random, sys
rng = random.Random(26)
root = sys.argv[1]
open(root + "/bin/noise.bin", "wb").write(bytes(rng.getrandbits(8) for _ in range(1_500_000)))
open(root + "/bin/words.txt", "w").write("".join("%d installed words\n" % rng.randrange(10**6) for _ in range(120_000)))
for i in range(40):
    open(root + "/docs/page%02d.txt" % i, "w").write(("page %d " % i) * (50 * i + 1))
PY
licence_title="固实测试 许可协议"
install_title="固实测试 安装"
"$packer" build -o "$work/setup.exe" --stub "$stub" --dir "$work/payload" --name "$name" --solid \
  --licence-title "$licence_title" --install-title "$install_title" >/dev/null

"$packer" verify "$work/setup.exe" | grep -q 'solid archive' || fail "verify does not say solid"
"$packer" info "$work/setup.exe" | grep -q '^solid: LZMA2, dictionary' || fail "info does not describe the stream"
"$packer" list "$work/setup.exe" | grep -q 'bin/noise.bin' || fail "list does not show the entries"
"$packer" extract "$work/setup.exe" -d "$work/extracted" >/dev/null || fail "extract failed"
diff -r "$work/payload" "$work/extracted" >/dev/null || fail "extract gave other files than the payload"

target="$WINEPREFIX/drive_c/Program Files (x86)"
"$run" "$work/setup.exe" & pid=$!
drive wait "$licence_title" 60000 >/dev/null || fail "no licence page"
drive click "$licence_title" 按钮接受
drive wait "$install_title" 30000 >/dev/null || fail "no install page"
drive click "$install_title" 按钮接受
expect_exit "installing" 0
diff -r "$work/payload/$name" "$target/$name" >/dev/null || fail "the installed files differ from the payload"
[ ! -e "$target/${name}安装包文件.zip" ] || fail "the temporary archive was left behind"
rm -rf "${target:?}/$name" "$(desktop_folder)/$name.lnk"

# One byte of the stream changed: the integrity text no longer matches.
cp "$work/setup.exe" "$work/damaged.exe"
size=$(stat -c %s "$work/damaged.exe")
printf '\x55' | dd of="$work/damaged.exe" bs=1 seek=$((size - 5000)) conv=notrunc status=none
"$run" "$work/damaged.exe" & pid=$!
if "$run" "$driver" wait "安装程序已经损坏" 60000; then
  "$run" "$driver" press "安装程序已经损坏" 1
  expect_exit "the damaged solid installer after OK" 0
else
  fail "no refusal box for the damaged solid installer"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
fi
finish solid_install_test
