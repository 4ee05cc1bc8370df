#!/usr/bin/env bash
# Page texts far beyond the ordinary, started by the real stub under Wine
# (the x86 one through 32-bit Wine), each within seconds and never in the
# system's crash dialog:
#   pages:  a licence of 4 MB in ordinary lines shows its page (and the time
#           it took is printed); one of 20 MB on one line, and one of 100 MB
#           of '<' and a two-byte character, are refused with their box;
#   memory: a licence of 1.1 GB, more than the x86 installer's 2 GiB of
#           address space can copy, ends that one with the out-of-memory box
#           and exit code 8; the x64 installer refuses it as too long.
# Packages are crafted (the packer refuses such texts).
#   huge_text_test.sh MODE STUB DRIVER CRAFTER WORK_DIR
set -euo pipefail
mode=$1 stub=$2 driver=$3 crafter=$4 work=$5
source "$(dirname "$0")/e2e_lib.sh"
[ -x "$crafter" ] || { echo "no package crafter at $crafter: nothing to test"; exit 0; }
rm -rf "$work" && mkdir -p "$work/payload/App"
printf 'hello\r\n' > "$work/payload/App/readme.txt"
(cd "$work/payload" && zip -qr -X ../app.zip App)
refused="安装程序已经损坏"
no_memory="安装程序内存不足"

# Code page 936 texts, written straight as bytes.
python3 - "$mode" "$work" <<'PY'
import sys
mode, work = sys.argv[1], sys.argv[2]
def write(name, unit, size):
    with open(f"{work}/{name}", "wb") as f:
        block = unit * (4 * 1024 * 1024 // len(unit) + 1)
        left = size
        while left > 0:
            f.write(block[:left]); left -= len(block)
line = "本软件许可协议是您与软件作者之间的法律协议。Licence terms apply to every copy, 第1条。\r\n".encode("gbk")
if mode == "pages":
    write("lines-4MB.txt", line, 4_000_000)
    write("one-line-20MB.txt", ("许可协议" * 5 + "terms ").encode("gbk"), 20_000_000)
    write("tags-100MB.txt", "<安".encode("gbk"), 100_000_000)
else:
    write("lines-1100MB.txt", line, 1_100_000_000)
PY

seconds_since() { echo "$(date +%s.%N) - $1" | bc; }

# Starts INSTALLER; expects the box TITLE saying TEXT, presses OK, expects CODE.
expect_box() {  # INSTALLER TITLE TEXT CODE
  local exe=$1 title=$2 text=$3 want=$4 name start said
  name=$(basename "$exe")
  start=$(date +%s.%N)
  "$run" "$exe" & pid=$!
  if ! drive wait "$title" 120000 >/dev/null; then
    fail "$name: no box '$title'"; kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; return
  fi
  echo "$name: box '$title' after $(seconds_since "$start") s"
  said=$(drive text "$title" | tr '\n' ' ')
  [[ "$said" == *"$text"* ]] || fail "$name: the box says '$said'"
  [ "$(drive shown-class SfxkitInstallerWindow)" = 0 ] || fail "$name: the installer window shows beside the box"
  drive press "$title" 1 >/dev/null
  expect_exit "$name" "$want" 600
}

arch=$(basename "$stub" .exe)
arch=${arch##*-}
craft() { "$crafter" "$stub" "$work/app.zip" "$work/$1-$arch.exe" App "licence-file=$work/$2"; }
if [ "$mode" = pages ]; then
  craft lines lines-4MB.txt
  start=$(date +%s.%N)
  "$run" "$work/lines-$arch.exe" & pid=$!
  if drive wait-shown 许可协议 120000; then
    echo "$arch: the licence page of 4 MB shows after $(seconds_since "$start") s"
    shown=$(drive get 许可协议 编辑框显示内容)
    first=${shown%%$'\n'*}
    [ "$first" = "本软件许可协议是您与软件作者之间的法律协议。Licence terms apply to every copy, 第1条。" ] ||
      fail "$arch: the licence page starts '$first'"
    drive keys 许可协议 esc
    expect_exit "$arch: 4 MB licence" 0
  else
    fail "$arch: no licence page for 4 MB"; kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  fi
  craft one-line one-line-20MB.txt
  expect_box "$work/one-line-$arch.exe" "$refused" "许可协议或安装说明太长" 0
  craft tags tags-100MB.txt
  expect_box "$work/tags-$arch.exe" "$refused" "许可协议或安装说明太长" 0
  rm -f "$work"/*-"$arch".exe
else
  craft huge lines-1100MB.txt
  if [ "$arch" = x86 ]; then
    expect_box "$work/huge-$arch.exe" "$no_memory" "内存不足，安装程序无法继续" 8
  else
    expect_box "$work/huge-$arch.exe" "$refused" "许可协议或安装说明太长" 0
  fi
  rm -f "$work/huge-$arch.exe"
fi
rm -f "$work"/*.txt
finish "huge texts ($mode)"
