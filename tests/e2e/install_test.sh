#!/usr/bin/env bash
# The whole installer under Wine, driven through its window: the cover
# opens the publisher's web address (--cover-link) on both pages, and
# Accept twice installs the package into a fresh folder under the default
# one (files, a name with the euro sign among them, no archive left behind, the desktop shortcut) and ends the
# installer with 0. Packed without --cover-link, a click on the cover
# opens nothing (parts "cover" and "no-cover-link"). An earlier installation in the
# registry is proposed when the view the installer reads holds it (part
# "earlier-installation"). On a 32-bit Windows the default folder is its
# one program folder, and the shortcut points there.
#   install_test.sh STUB DRIVER PACKER WORK_DIR COVER_ADDRESS
set -euo pipefail
stub=$1 driver=$2 packer=$3 work=$4 address=$5
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
rm -rf "$work" && mkdir -p "$work"

# A name of its own each run, so the target folder is always fresh.
name="E2EApp$$"
mkdir -p "$work/payload/$name/docs"
printf 'hello\r\n' > "$work/payload/$name/readme.txt"
printf '说明\r\n' > "$work/payload/$name/docs/说明.txt"
# The euro sign is one byte (0x80) of Windows' code page 936: a name with it installs.
printf '1\r\n' > "$work/payload/$name/docs/价格€.txt"
licence_title="安装测试 许可协议"
install_title="安装测试 安装"
"$packer" build -o "$work/setup.exe" --stub "$stub" --dir "$work/payload" --name "$name" \
  --licence-title "$licence_title" --install-title "$install_title" \
  --shortcut "$name\\readme.txt|$name|$name 说明" --cover-link "$address" >/dev/null

target=$program_files_dir
desktop=$(desktop_folder)
rm -f "$desktop/$name.lnk"
"$root/scripts/wine-web-log" --clear

"$run" "$work/setup.exe" & pid=$!
drive wait "$licence_title" 30000 >/dev/null || fail "no licence page"
row cover && drive click "$licence_title" 画板版权图片
drive click "$licence_title" 按钮接受
drive wait "$install_title" 30000 >/dev/null || fail "no install page"
proposed=$(drive get "$install_title" 编辑框路径)
[ "$proposed" = "$program_files" ] || fail "the install page proposes '$proposed', not '$program_files'"
if row cover; then
  drive click "$install_title" 画板版权图片
  # Both clicks reach the recorder before the run starts.
  for _ in $(seq 300); do [ "$("$root/scripts/wine-web-log" | grep -c .)" -ge 2 ] && break; sleep 0.1; done
  opened=$("$root/scripts/wine-web-log")
  [ "$opened" = "$address"$'\n'"$address" ] || fail "cover clicks opened: $(tr '\n' ' ' <<<"$opened")"
fi

drive click "$install_title" 按钮接受
expect_exit "installing" 0

[ "$(cat "$target/$name/readme.txt" 2>/dev/null)" = $'hello\r' ] || fail "readme.txt not installed"
[ -f "$target/$name/docs/说明.txt" ] || fail "docs/说明.txt not installed"
[ -f "$target/$name/docs/价格€.txt" ] || fail "docs/价格€.txt not installed: $(ls "$target/$name/docs")"
[ ! -e "$target/${name}安装包文件.zip" ] || fail "the temporary archive was left behind"
if [ -f "$desktop/$name.lnk" ]; then
  holds() {  # FILE TEXT: the link stores TEXT as UTF-16 or as plain bytes
    python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); t = sys.argv[2]
sys.exit(0 if t.encode("utf-16-le") in d or t.encode("utf-8") in d else 1)' "$@"
  }
  holds "$desktop/$name.lnk" "$name 说明" || fail "the shortcut has no description '$name 说明'"
  holds "$desktop/$name.lnk" "$program_files\\$name\\readme.txt" || fail "the shortcut points elsewhere"
else
  fail "no desktop shortcut $name.lnk"
fi
rm -rf "${target:?}/$name" "$desktop/$name.lnk"

# Without --cover-link the stub's own slot is empty: a click on the cover
# opens no page at all, never one nobody chose.
if row no-cover-link; then
  "$packer" build -o "$work/plain.exe" --stub "$stub" --dir "$work/payload" --name "$name" \
    --licence-title "$licence_title" --shortcut "$name\\readme.txt" >/dev/null
  "$root/scripts/wine-web-log" --clear
  "$run" "$work/plain.exe" & pid=$!
  drive wait "$licence_title" 30000 >/dev/null || fail "plain installer: no licence page"
  drive click "$licence_title" 画板版权图片
  sleep 2
  [ -z "$("$root/scripts/wine-web-log")" ] || fail "a cover without a link opened: $("$root/scripts/wine-web-log")"
  drive keys "$licence_title" esc
  expect_exit "the plain installer" 0
fi

# An earlier installation, found through its uninstall entry in the
# registry's 64-bit view, or the one view of a 32-bit Windows; an entry
# only in the view that a 64-bit Windows offers to 32-bit programs is
# not looked at.
if row earlier-installation; then
  earlier="Earlier$$"
  key="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$earlier"
  mkdir -p "$work/earlier/$earlier" "$WINEPREFIX/drive_c/e2e-earlier/$earlier"
  printf 'hello\r\n' > "$work/earlier/$earlier/readme.txt"
  "$packer" build -o "$work/earlier.exe" --stub "$stub" --dir "$work/earlier" --name "$earlier" \
    --licence-title "$licence_title" --install-title "$install_title" >/dev/null
  proposed_with() {  # VIEW...: leaves in $proposed the folder proposed with the entry written in VIEW
    proposed=
    "$run" reg add "$key" /v UninstallString /d "C:\\e2e-earlier\\$earlier\\uninst.exe" /f "$@" >/dev/null ||
      fail "cannot write the uninstall entry ($*)"
    if to_install_page "$work/earlier.exe"; then
      proposed=$(drive get "$install_title" 编辑框路径)
      drive keys "$install_title" esc
      expect_exit "earlier installation $*" 0
    fi
    "$run" reg delete "$key" /f "$@" >/dev/null 2>&1 || true
  }
  if [ "${WINEARCH:-}" = win32 ]; then
    proposed_with
    [ "$proposed" = 'C:\e2e-earlier\' ] || fail "earlier installation: the install page proposes '$proposed'"
  else
    proposed_with /reg:64
    [ "$proposed" = 'C:\e2e-earlier\' ] || fail "earlier installation, 64-bit view: the install page proposes '$proposed'"
    proposed_with /reg:32
    [ "$proposed" = "$program_files" ] || fail "earlier installation, 32-bit view only: the install page proposes '$proposed'"
  fi
  rm -rf "$WINEPREFIX/drive_c/e2e-earlier"
fi

finish "install"
