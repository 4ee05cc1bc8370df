#!/usr/bin/env bash
# What a user does around a running installation, under Wine through the
# real window: the system's folder dialog (a folder chosen, and cancelled),
# the cover clicked in every way (a double click, a press elsewhere released
# on it and the other way round, a click while the installation runs),
# "取 消" pressed during the extraction, and targets that cannot be written
# (a read-only drive, a full drive while the archive is written and while
# it is extracted, a file held open by another program): each failure gives
# the status lines and the error page of a failed installation, never a
# success.
#   actions_test.sh STUB DRIVER MARKER PACKER WORK_DIR COVER_ADDRESS
set -euo pipefail
stub=$1 driver=$2 marker=$3 packer=$4 work=$5 address=$6
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
rm -rf "$work" && mkdir -p "$work"

licence_title="操作测试 许可协议"
install_title="操作测试 安装"
error_page="https://example.invalid/actions-help"
name="ActApp$$"
advice=$(failure_advice "$error_page"; echo .)
advice=${advice%.}
archive="${name}安装包文件.zip"
mkdir -p "$work/small/$name" "$work/large/$name" "$work/zeros/$name" "$work/held/$name"
printf 'hello\r\n' > "$work/small/$name/readme.txt"
# Stored and incompressible: an extraction long enough to press a button in.
for i in $(seq 40); do head -c 2000000 /dev/urandom > "$work/large/$name/part$i.bin"; done
# A tiny archive that grows to 4 MB when extracted.
head -c 4000000 /dev/zero > "$work/zeros/$name/zeros.bin"
printf 'new data\r\n' > "$work/held/$name/data.bin"
pack() {  # OUT PAYLOAD [extra packer options]
  local out=$1 payload=$2
  shift 2
  "$packer" build -o "$out" --stub "$stub" --dir "$payload" --name "$name" --error-page "$error_page" \
    --licence-title "$licence_title" --install-title "$install_title" "$@" >/dev/null 2>&1 ||
    fail "cannot pack $(basename "$out")"
}
pack "$work/small.exe" "$work/small" --shortcut "$name\\readme.txt" --cover-link "$address"
for p in large held; do pack "$work/$p.exe" "$work/$p" --level 0; done
pack "$work/zeros.exe" "$work/zeros"

base="$WINEPREFIX/drive_c/e2e-actions"
rm -rf "$base" && mkdir -p "$base"
desktop=$(desktop_folder)
rm -f "$desktop/$name.lnk"
web() { "$root/scripts/wine-web-log" "$@"; }
# Waits (at most 30 s) until the web log holds N addresses.
web_count() {  # N
  for _ in $(seq 300); do [ "$(web | grep -c .)" -ge "$1" ] && break; sleep 0.1; done
  web | grep -c . || true
}
pid=
holder=
drives=()
# Nothing of a test may outlive it: a program still running would keep
# CTest waiting on its output, a mount would stay.
cleanup() {
  local d
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  for d in "${drives[@]}"; do
    rm -f "$WINEPREFIX/dosdevices/${d%%=*}:"
    umount "${d#*=}" 2>/dev/null || true
  done
}
trap cleanup EXIT

# --- the folder dialog: cancelled, then a folder chosen; a cover click
# while the installation waits opens the page and the installation goes on
web --clear
mkdir -p "$base/浏览 目标"
if to_install_page "$work/small.exe"; then
  before=$(drive get "$install_title" 编辑框路径)
  caption=$(drive browse "$install_title" - 20000) || fail "browse: no folder dialog to cancel"
  [ "$(drive get "$install_title" 编辑框路径)" = "$before" ] || fail "browse: cancelling changed the path box"
  drive browse "$install_title" 'C:\e2e-actions\浏览 目标' 20000 >/dev/null || fail "browse: no folder chosen"
  chosen=$(drive get "$install_title" 编辑框路径)
  [ "$chosen" = 'C:\e2e-actions\浏览 目标' ] || fail "browse: the path box holds '$chosen' ('$caption')"
  drive click "$install_title" 按钮接受
  drive click-during "$install_title" 画板版权图片 "正在准备安装。。。" 20000 || fail "cover during the run: no click"
  expect_exit "install into the chosen folder" 0
  [ "$(web_count 1)" = 1 ] && [ "$(web)" = "$address" ] || fail "cover during the run opened '$(web)'"
  [ -f "$base/浏览 目标/$name/readme.txt" ] || fail "browse: nothing installed in the chosen folder"
  [ -f "$desktop/$name.lnk" ] || fail "browse: no shortcut after the installation"
  rm -f "$desktop/$name.lnk"
fi

# --- the cover: each release of the button on it opens the address once
web --clear
"$run" "$work/small.exe" & pid=$!
if drive wait "$licence_title" 30000 >/dev/null; then
  drive double-click "$licence_title" 画板版权图片 || fail "double click: not done"
  [ "$(web_count 2)" = 2 ] || fail "double click: $(web | grep -c .) pages opened, not 2"
  drive drag "$licence_title" 200,330 画板版权图片 || fail "press beside, release on the cover: not done"
  [ "$(web_count 3)" = 3 ] || fail "press beside, release on the cover: $(web | grep -c .) pages in all, not 3"
  drive drag "$licence_title" 画板版权图片 200,330 || fail "press on the cover, release beside: not done"
  # A press on Reject released on the cover is neither a click of Reject
  # nor of the cover.
  drive drag "$licence_title" 按钮拒绝 画板版权图片 || fail "press on Reject, release on the cover: not done"
  sleep 1
  [ "$(web | grep -c .)" = 3 ] || fail "a release elsewhere opened a page: $(web | grep -c .) in all"
  [ -z "$(web | grep -vxF "$address")" ] || fail "the cover opened another address: $(web | sort -u)"
  kill -0 "$pid" 2>/dev/null || fail "a press on Reject released on the cover ended the installer"
  drive keys "$licence_title" esc
  expect_exit "the cover's clicks" 0
else
  fail "cover: no licence page"
fi

# --- "取 消" during the extraction takes effect at the next wait: every
# file extracted, the temporary archive left behind, no shortcut. The
# driver says whether the click found the run still at that wait; one that
# a loaded machine delivered only later (the archive removed, the shortcut
# on its way) is tried again rather than blamed on the installer.
for attempt in 1 2 3; do
  rm -rf "$base/cancel" && mkdir -p "$base/cancel"
  to_install_page "$work/large.exe" 'C:\e2e-actions\cancel' || break
  drive click "$install_title" 按钮接受
  came=$(drive click-at-progress "$install_title" 按钮拒绝 3 120000 "正在创建桌面快捷方式图标！") ||
    fail "cancel: no click during the extraction"
  expect_exit "取 消 during the extraction ($came)" 0 600
  # "unknown": the installer took the click before it could say; the
  # archive still there says it came in time.
  if [ "$came" = late ] || { [ "$came" = unknown ] && [ ! -f "$base/cancel/$archive" ]; }; then
    echo "取 消 came after the extraction's wait (attempt $attempt, $came): the installation went on"
    rm -f "$desktop/$name.lnk"
    continue
  fi
  [ "$(ls "$base/cancel/$name" 2>/dev/null | wc -l)" = 40 ] ||
    fail "cancel: $(ls "$base/cancel/$name" 2>/dev/null | wc -l) of 40 files extracted"
  [ -f "$base/cancel/$archive" ] || fail "cancel: the temporary archive is not where the run left it"
  [ ! -e "$desktop/$name.lnk" ] || fail "cancel: a shortcut was made"
  rm -f "$desktop/$name.lnk"
  break
done

# A failed installation: the status log ends in the advice after the
# expected lines, the error page opens, Accept stays disabled, no shortcut
# is made, and "取 消" ends the installer with 0.
expect_failure() {  # WHAT EXE FOLDER WANT_PATTERN
  local what=$1
  web --clear
  to_install_page "$2" "$3" || return 0
  drive click "$install_title" 按钮接受
  wait_log "点击 [取消] 退出本次安装。"
  # shellcheck disable=SC2254
  case "$log" in
    $4"$advice"$'\n') echo "$what: $(grep -E '失败' <<<"$log" | tr '\n' ' ')" ;;
    *) fail "$what: status log reads '$log'" ;;
  esac
  [ "$(web_count 1)" = 1 ] && [ "$(web)" = "$error_page" ] || fail "$what: error page not opened ($(web))"
  [ "$(drive enabled "$install_title" 按钮接受)" = 0 ] || fail "$what: Accept is enabled again"
  drive click "$install_title" 按钮拒绝
  expect_exit "$what" 0
  [ ! -e "$desktop/$name.lnk" ] || fail "$what: a shortcut was made"
  rm -f "$desktop/$name.lnk"
}
write_failed=$'正在准备安装。。。\n\n正在提取文件失败！\n\n'
extract_failed=$'正在准备安装。。。\n\n正在提取文件。。。\n\n正在解压文件。。。\n\n正在解压文件失败！错误代码：'[0-9-]*$'\n\n'

# --- a file of the payload held open by another program
mkdir -p "$base/held/$name"
rm -f "$(dirname "$marker")/started.txt"
"$run" "$marker" hold 'C:\e2e-actions\held\'"$name"'\data.bin' & holder=$!
for _ in $(seq 300); do [ -f "$(dirname "$marker")/started.txt" ] && break; sleep 0.1; done
expect_failure "a file in use" "$work/held.exe" 'C:\e2e-actions\held' "$extract_failed"
[ ! -e "$base/held/$archive" ] || fail "a file in use: the temporary archive was left behind"
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
holder=

# --- drives that cannot take the files: small file systems of our own,
# mapped as drives of the prefix (mounting needs root, as CI runs)
if [ "$(id -u)" = 0 ]; then
  drive_of() {  # LETTER OPTIONS: a tmpfs mounted with OPTIONS as drive LETTER
    local dir="$work/drive-$1"
    mkdir -p "$dir"
    mount -t tmpfs -o "$2" "sfxkit-e2e-$1" "$dir" || { fail "cannot mount a file system for drive $1"; return 1; }
    drives+=("$1=$dir")
    ln -sfn "$dir" "$WINEPREFIX/dosdevices/$1:"
  }
  if drive_of r ro,size=1m; then
    expect_failure "a read-only drive" "$work/small.exe" 'R:\' "$write_failed"
    [ -z "$(ls -A "$work/drive-r")" ] || fail "a read-only drive: something was written"
  fi
  if drive_of s size=1m; then
    # The archive alone does not fit; the part written stays, as the run
    # deletes nothing when the write fails.
    expect_failure "a drive too full for the archive" "$work/large.exe" 'S:\' "$write_failed"
    [ -f "$work/drive-s/$archive" ] || fail "a full drive: the part of the archive written is not there"
  fi
  if drive_of t size=1m; then
    expect_failure "a drive too full for the files" "$work/zeros.exe" 'T:\' "$extract_failed"
    [ ! -e "$work/drive-t/$archive" ] || fail "a full drive while extracting: the temporary archive was left behind"
  fi
else
  echo "not root: the read-only and full drives are not tried"
fi

rm -rf "$base"
finish "actions"
