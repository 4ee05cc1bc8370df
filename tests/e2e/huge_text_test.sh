#!/usr/bin/env bash
# Page texts far beyond the ordinary, started by the real stub under Wine
# (the x86 one through 32-bit Wine), each within seconds and never in the
# system's crash dialog:
#   pages:  licences of one line of 5,000 and of 50,000 characters, in ASCII
#           and in code page 936, packed by the packer (which warns), show
#           from their first row and wrap; one line of 4,000,000 characters
#           (just inside the whole-text limit) and a licence of 4 MB in
#           ordinary lines show their page (the time it took is printed);
#           one of 20 MB on one line (11 million characters) and one of
#           100 MB of '<' and a two-byte character pass the whole-text limit
#           and are refused with their box;
#   memory: a licence of 1.1 GB, more than the x86 installer's 2 GiB of
#           address space can copy, ends that one with the out-of-memory box
#           and exit code 8; the x64 installer refuses it as too long.
# The largest packages are crafted (the packer refuses texts past the limit).
#   huge_text_test.sh MODE STUB DRIVER CRAFTER WORK_DIR [PACKER SHOTS_DIR]
set -euo pipefail
mode=$1 stub=$2 driver=$3 crafter=$4 work=$5 packer=${6:-} shots=${7:-}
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
    # 26 characters in 46 bytes: 4,000,000 characters, then 11.3 million.
    write("one-line-4M-characters.txt", ("许可协议" * 5 + "terms ").encode("gbk"), 4_000_000 * 46 // 26)
    write("one-line-20MB.txt", ("许可协议" * 5 + "terms ").encode("gbk"), 20_000_000)
    # UTF-8 files for the packer: one paragraph each, no line break.
    for chars in (5000, 50000):
        for kind, unit in (("ascii", "Licence terms apply to every copy. "),
                           ("cp936", "本软件许可协议是您与软件作者之间的法律协议，")):
            text = (unit * (chars // len(unit) + 1))[:chars]
            open(f"{work}/{kind}-{chars}.txt", "w", encoding="utf-8").write(text)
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
# Starts INSTALLER and waits for its licence page; prints how long it took.
show_page() {  # INSTALLER TITLE WHAT
  local start
  start=$(date +%s.%N)
  "$run" "$1" & pid=$!
  if drive wait-shown "$2" 120000; then
    echo "$arch: the licence page of $3 shows after $(seconds_since "$start") s"
    return 0
  fi
  fail "$arch: no licence page for $3"; kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  return 1
}

# The display box of window TITLE shows LINE from its first row and wraps it.
expect_first_row() {  # TITLE WHAT LINE
  local title=$1 rows first_row
  shift
  rows=$(drive rows "$title" 编辑框显示内容)
  first_row=$(tail -n +2 <<<"$rows")
  echo "$arch: $1: $(head -n 1 <<<"$rows"), first row of ${#first_row} characters"
  [[ "$(head -n 1 <<<"$rows")" =~ ^first=0\ rows=([0-9]+)$ ]] || fail "$arch: $1: the box shows $(head -n 1 <<<"$rows")"
  [ "${BASH_REMATCH[1]:-0}" -gt $((${#2} / 200)) ] || fail "$arch: $1: not wrapped: $(head -n 1 <<<"$rows")"
  [ -n "$first_row" ] && [ "${#first_row}" -lt "${#2}" ] && [[ "$2" == "$first_row"* ]] ||
    fail "$arch: $1: the first row reads '$first_row'"
}

if [ "$mode" = pages ]; then
  if [ -x "$packer" ]; then
    for f in ascii-5000 cp936-5000 ascii-50000 cp936-50000; do
      said=$("$packer" build -o "$work/$f-$arch.exe" --stub "$stub" --zip "$work/app.zip" --name App \
               --licence "$work/$f.txt" --licence-title "长行 许可协议" 2>&1 >/dev/null) ||
        { fail "$f: the packer refused one long line: $said"; continue; }
      [[ "$said" == *": a line of ${f#*-} characters"* ]] || fail "$f: the packer did not warn of the line: $said"
      if show_page "$work/$f-$arch.exe" "长行 许可协议" "one line of $f"; then
        expect_first_row "长行 许可协议" "one line of $f" "$(cat "$work/$f.txt")"
        [ "$f" != cp936-50000 ] || [ -z "$shots" ] ||
          "$root/scripts/wine-screenshot" "$shots/long-line-licence-$arch.png" || echo "no screenshot"
        drive keys "长行 许可协议" esc
        expect_exit "$arch: one line of $f" 0
      fi
    done
  else
    echo "no packer at '$packer': the long lines it packs are not tried"
  fi
  craft one-line-4M one-line-4M-characters.txt
  if show_page "$work/one-line-4M-$arch.exe" 许可协议 "one line of 4,000,000 characters"; then
    first=$(drive rows 许可协议 编辑框显示内容 | tail -n +2)
    [[ "$first" == "许可协议许可协议"* ]] || fail "$arch: one line of 4,000,000 characters starts '$first'"
    drive keys 许可协议 esc
    expect_exit "$arch: one line of 4,000,000 characters" 0
  fi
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
