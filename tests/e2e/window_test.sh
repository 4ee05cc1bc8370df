#!/usr/bin/env bash
# The installer window, seen for real under Wine: the licence page's layout
# (every control's class, place, size, styles and text, in z-order), the
# centred window, the package's icon and tiled cover, the focus and Tab
# cycles, keys that must do nothing, the install page, and every way of
# closing the window ending the process with 0. Driven from outside by the
# driver program; every step waits on a condition with a limit. With
# SFXKIT_E2E_ROWS=pages the parts "focus" (the Tab cycles) and "more" (ways
# out, icons) are left out: the two pages and the proposed folder remain.
#   window_test.sh STUB DRIVER PACKER SHOTS_DIR WORK_DIR
set -euo pipefail
stub=$1 driver=$2 packer=$3 shots=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"
skip_without_packer "$packer"
rm -rf "$work" && mkdir -p "$work/payload/App" "$shots"

licence_title="窗口测试 许可协议"
install_title="窗口测试 安装"
printf 'hello\r\n' > "$work/payload/App/readme.txt"
printf '第一行：许可条款\n第二行\n' > "$work/licence.txt"
convert -size 32x32 xc:red "$work/icon-32.png"
convert "$work/icon-32.png" \( +clone -resize 16x16 \) "$work/icon.ico"
# Two bands, so a tile's edge can be told: red x 0..19, green 20..46.
convert -size 47x150 xc:lime -fill red -draw 'rectangle 0,0 19,149' "$work/cover.png"
printf 'not an icon file' > "$work/bad.ico"
# One 256-pixel PNG-compressed image, as most modern icons carry: the
# system's own support draws it with red and blue swapped on some Windows.
convert -size 256x256 xc:red "$work/icon-256.png"
python3 - "$work/icon-256.png" "$work/png.ico" <<'PY'
import struct, sys
png = open(sys.argv[1], "rb").read()
entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png), 6 + 16)
open(sys.argv[2], "wb").write(struct.pack("<HHH", 0, 1, 1) + entry + png)
PY
pack() {  # OUT [extra packer options]
  local out=$1
  shift
  "$packer" build -o "$out" --stub "$stub" --dir "$work/payload" --name App \
    --licence-title "$licence_title" --licence "$work/licence.txt" --install-title "$install_title" "$@" >/dev/null
}
pack "$work/setup.exe" --icon "$work/icon.ico" --cover "$work/cover.png"
pack "$work/bad-icon.exe" --icon "$work/bad.ico" --unshowable-pictures
pack "$work/no-icon.exe"
pack "$work/png-icon.exe" --icon "$work/png.ico"

pid=
start() {  # EXE: starts it and waits for its licence page
  "$run" "$1" & pid=$!
  if ! drive wait "$licence_title" 30000 >/dev/null; then
    fail "$(basename "$1"): no licence page"
    kill "$pid" 2>/dev/null || true
    return 1
  fi
}
title=$licence_title
expect_focus() {  # WHAT NAME
  drive expect-focus "$title" "$2" 30000 || fail "$1: focus not on $2"
}

# --- the licence page as designed
start "$work/setup.exe"
"$root/scripts/wine-screenshot" "$shots/window-licence-page.png" || echo "no screenshot"
# The hidden path box already holds the folder of the Windows underneath.
designed=$(<"$here/expected/licence-page-layout.txt")
diff -u <(printf '%s\n' "${designed//'C:\Program Files (x86)'/$program_files}") <(drive layout "$licence_title") ||
  fail "licence page: layout differs from the design (- designed, + seen)"
icon=$(drive caption-icon "$licence_title")
[ "$icon" = "caption icon centre=FF0000" ] || fail "licence page: package icon not in the title bar ($icon)"
# Tiles of 47 x 150 from the top-left corner: red band, green band, again.
cover=$(drive pixels "$licence_title" 画板版权图片 5,5 30,5 52,5 80,5 5,155 93,299)
[ "$cover" = "FF0000 00FF00 FF0000 00FF00 FF0000 00FF00" ] || fail "cover not tiled as packed: $cover"

# --- focus and the licence page's Tab cycle
if row focus; then
  expect_focus "start-up" 按钮拒绝
  drive keys "$licence_title" tab; expect_focus "tab 1" 按钮接受
  drive keys "$licence_title" tab; expect_focus "tab 2" 编辑框显示内容
  drive keys "$licence_title" tab; expect_focus "tab 3 wraps" 按钮拒绝
  drive keys "$licence_title" shift+tab; expect_focus "shift+tab wraps back" 编辑框显示内容
  drive keys "$licence_title" shift+tab; expect_focus "shift+tab" 按钮接受
  # Enter on Accept does nothing: once the Tab after it has moved the focus,
  # the Enter before it has been handled too.
  drive keys "$licence_title" enter f1 tab; expect_focus "enter" 编辑框显示内容
  [ "$(drive get "$licence_title" 按钮接受)" = "接 受" ] || fail "enter: Accept was pressed"
fi

# --- the install page: its Tab cycle, the read-only path box, Esc
# Accept by keyboard (Space on the focused button), so the press is
# ordered after every key before it; without the Tab cycle, by a click.
if row focus; then
  drive keys "$licence_title" shift+tab; expect_focus "back to Accept" 按钮接受
  drive keys "$licence_title" space
else
  drive click "$licence_title" 按钮接受
fi
if drive wait "$install_title" 30000 >/dev/null; then
  title=$install_title
  "$root/scripts/wine-screenshot" "$shots/window-install-page.png" || echo "no screenshot"
  path=$(drive get "$install_title" 编辑框路径)
  [ "$path" = "$program_files" ] || fail "install page: path box holds '$path', not '$program_files'"
  if row focus; then
    expect_focus "install page keeps the focus on Accept" 按钮接受
    drive keys "$install_title" tab; expect_focus "install tab 1" 编辑框显示内容
    drive keys "$install_title" tab; expect_focus "install tab 2" 按钮拒绝
    drive keys "$install_title" tab; expect_focus "install tab 3" 编辑框路径
    drive keys "$install_title" chars:abc enter tab; expect_focus "install tab 4" 按钮浏览
    [ "$(drive get "$install_title" 编辑框路径)" = "$path" ] || fail "typing changed the path box"
    drive keys "$install_title" tab; expect_focus "install tab 5" 按钮接受
  fi
  drive keys "$install_title" esc
  expect_exit "esc on the install page" 0
else
  fail "Accept did not show the install page"
  kill "$pid" 2>/dev/null || true
fi

# Rows that do not depend on the Windows underneath (part "more").
if row more; then
  # --- every way out ends with 0
  start "$work/setup.exe" && { drive keys "$licence_title" esc; expect_exit "esc on the licence page" 0; }
  start "$work/setup.exe" && { drive keys "$licence_title" space; expect_exit "space on Reject" 0; }
  start "$work/setup.exe" && { drive keys "$licence_title" alt+f4; expect_exit "alt+f4" 0; }
  start "$work/setup.exe" && { drive click-close "$licence_title"; expect_exit "the close button" 0; }

  # --- a PNG-compressed icon shows in its own colours
  start "$work/png-icon.exe" && {
    icon=$(drive caption-icon "$licence_title")
    drive keys "$licence_title" esc; expect_exit "png icon" 0
    [ "$icon" = "caption icon centre=FF0000" ] || fail "png icon: the title bar shows '$icon', not red"
  }

  # --- no usable icon or cover: the executable's own icon, the plain canvas
  start "$work/no-icon.exe" && {
    own=$(drive caption-icon "$licence_title")
    plain=$(drive pixels "$licence_title" 画板版权图片 5,5 90,290)
    face=$(drive pixels "$licence_title" 窗口 3,3)
    drive keys "$licence_title" esc; expect_exit "no icon" 0
    [ "$own" != "caption icon centre=FF0000" ] && [ "$own" != "caption icon centre=$face" ] ||
      fail "no icon: the title bar shows '$own'"
    [ "$plain" = "$face $face" ] || fail "no cover: canvas shows $plain, not the button face $face"
    start "$work/bad-icon.exe" && {
      bad=$(drive caption-icon "$licence_title")
      drive keys "$licence_title" esc; expect_exit "bad icon" 0
      [ "$bad" = "$own" ] || fail "bad icon: title bar shows '$bad', not the executable's own '$own'"
    }
  }
fi

finish "window"
