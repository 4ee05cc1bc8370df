#!/usr/bin/env bash
# Hostile installers on the real stub under Wine: packages cut at every
# section, lying block lengths, damaged PE headers, tags inside texts, and
# archives that climb out of the target, name devices, carry ZIP64 fields,
# bombs or broken streams. Each one must give what the portable core says
# (the refusal box and its text, the licence page and its text, or the
# extraction's result code in the status log), end with 0, never crash,
# and write nothing outside its target folder.
#   hostile_test.sh STUB DRIVER CRAFTER WORK_DIR
set -euo pipefail
stub=$1 driver=$2 crafter=$3 work=$4
source "$(dirname "$0")/e2e_lib.sh"
if [ ! -x "$crafter" ]; then echo "no crafter at $crafter: nothing to test"; exit 0; fi
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
rm -rf "$work" && mkdir -p "$work"
"$crafter" "$stub" "$work"

refusal_title="安装程序已经损坏"
licence_title="许可协议"
install_title="Hostile Install"
base="$WINEPREFIX/drive_c/e2e-hostile"
rm -rf "$base" && mkdir -p "$base"
desktop=$(desktop_folder)
unescape() { printf '%b' "${1//%/%%}"; }

while IFS=$'\t' read -r file kind expected what; do
  exe="$work/$file"
  echo "-- $file ($kind): $what"
  [ "$kind" = install ] || { "$run" "$exe" & pid=$!; }
  case $kind in
    refuse)
      if drive wait "$refusal_title" 30000 >/dev/null; then
        [ "$(drive shown-class SfxkitInstallerWindow)" = 0 ] || fail "$file: a window shown beside the box ($what)"
        text=$(drive text "$refusal_title")
        [ "$text" = "$(unescape "$expected")" ] || fail "$file: the box says '$text' ($what)"
        drive press "$refusal_title" 1
      else
        fail "$file: no refusal box ($what)"
      fi
      ;;
    licence)
      if drive wait "$licence_title" 30000 >/dev/null; then
        shown=$(drive get "$licence_title" 编辑框显示内容)
        [ "$shown" = "$(unescape "$expected")" ] || fail "$file: the licence page shows '$shown' ($what)"
        drive keys "$licence_title" esc
      else
        fail "$file: no licence page ($what)"
      fi
      ;;
    install)
      target="$base/${file%.exe}"
      mkdir -p "$target/out"
      licence_title=Hostile
      if to_install_page "$exe" "C:\\e2e-hostile\\${file%.exe}\\out"; then
        drive click "$install_title" 按钮接受
        if [ "$expected" != 1 ]; then
          wait_log "点击 [取消] 退出本次安装。"
          grep -qxF "正在解压文件失败！错误代码：$expected" <<<"$log" ||
            fail "$file: the run did not end with $expected ($what): $(grep 正在 <<<"$log" | tail -n 1)"
          drive click "$install_title" 按钮拒绝
        fi
      fi
      licence_title="许可协议"
      extra=$(ls -A "$target" | grep -vx out || true)
      [ -z "$extra" ] || fail "$file: written beside the target: $extra ($what)"
      ;;
  esac
  expect_exit "$file" 0
  rm -f "$desktop/Hostile.lnk"
done < "$work/cases.tsv"

escaped=$(find "$WINEPREFIX/drive_c" "$work" -maxdepth 4 -name 'evil-*' 2>/dev/null || true)
[ -z "$escaped" ] || fail "entries climbed out of their target: $escaped"
rm -rf "$base"
finish "hostile"
