#!/usr/bin/env bash
# The installation run under Wine, driven through the real window: a target
# folder that has gone, a damaged archive, the progress bar moving while the
# window keeps answering, "取 消" during the wait, closing the window during
# the extraction, a deflated entry past what is inflated in memory (into
# its file mapped), and ending the listed processes (never the installer).
# Then the full install: the listed running process is ended first (the
# installer itself never), and the installed program is started by its
# quoted full path, also under a folder with blanks and Chinese characters.
# Each part has a name for SFXKIT_E2E_ROWS (see e2e_lib.sh): missing-folder,
# damaged-archive, cancel-wait, progress, large-entry, close, full-install (in the
# folder with blanks and Chinese characters; and in a plain one with
# plain-folder).
#   run_test.sh STUB DRIVER MARKER PACKER WORK_DIR SHOTS_DIR
set -euo pipefail
stub=$1 driver=$2 marker=$3 packer=$4 work=$5 shots=$6
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
rm -rf "$work" && mkdir -p "$work" "$shots"

licence_title="运行测试 许可协议"
install_title="运行测试 安装"
error_page="https://example.invalid/install-help"
name="RunApp$$"
mkdir -p "$work/small/$name" "$work/large/$name"
printf 'hello\r\n' > "$work/small/$name/readme.txt"
# Many stored, incompressible entries: long enough to watch the bar move.
for i in $(seq 60); do head -c 2000000 /dev/urandom > "$work/large/$name/part$i.bin"; done
pack() {  # OUT PAYLOAD [extra packer options]
  local out=$1 payload=$2
  shift 2
  "$packer" build -o "$out" --stub "$stub" --dir "$payload" --name "$name" --error-page "$error_page" \
    --licence-title "$licence_title" --install-title "$install_title" "$@" >/dev/null
}
pack "$work/small.exe" "$work/small"
if row progress || row close; then pack "$work/large.exe" "$work/large" --level 0; fi

# Windows paths of a few test folders inside the prefix's drive C.
drive_c="$WINEPREFIX/drive_c"
base="$drive_c/e2e-run"
rm -rf "$base" && mkdir -p "$base"
winpath() { printf 'C:\\e2e-run\\%s' "$1"; }

pid=
advice=$(failure_advice "$error_page"; echo .)
advice=${advice%.}

# --- a target folder that does not exist: the archive cannot be written
"$root/scripts/wine-web-log" --clear
if row missing-folder && to_install_page "$work/small.exe" "$(winpath missing)"; then
  drive click "$install_title" 按钮接受
  wait_log "点击 [取消] 退出本次安装。"
  want="正在准备安装。。。

正在提取文件失败！

$advice
"
  [ "$log" = "$want" ] || fail "missing folder: status log reads '$log'"
  for _ in $(seq 300); do [ -n "$("$root/scripts/wine-web-log")" ] && break; sleep 0.1; done
  [ "$("$root/scripts/wine-web-log")" = "$error_page" ] || fail "missing folder: error page not opened ($("$root/scripts/wine-web-log"))"
  [ "$(drive enabled "$install_title" 按钮接受)" = 0 ] || fail "missing folder: Accept is enabled again"
  [ ! -e "$base/missing" ] || fail "missing folder: the folder was created"
  drive click "$install_title" 按钮拒绝
  expect_exit "取 消 after a failed install" 0
fi

# --- a damaged archive: the package passes its integrity check, the ZIP
# inside does not extract
if row damaged-archive; then
  "$root/scripts/wine-web-log" --clear
  mkdir -p "$work/damaged"
  python3 - "$work/small" "$work/damaged/payload.zip" <<'PY'
import os, sys, zipfile
src, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for d, _, files in os.walk(src):
        if d != src:
            z.write(d, os.path.relpath(d, src).replace(os.sep, "/") + "/")
        for f in files:
            p = os.path.join(d, f)
            z.write(p, os.path.relpath(p, src).replace(os.sep, "/"))
data = bytearray(open(out, "rb").read())
# Spoil the stored CRC of the file (the last entry) in both headers: the
# entry still parses, its data no longer checks out.
local = data.rfind(b"PK\x03\x04")
central = data.rfind(b"PK\x01\x02")
data[local + 14] ^= 0xFF
data[central + 16] ^= 0xFF
open(out, "wb").write(data)
PY
  # The packer refuses such an archive, as it should; the installer is
  # crafted around it by a test tool that writes the package unchecked.
  crafter=$(dirname "$packer")/../../tests/unit/craft_installer
  "$packer" build -o "$work/refused.exe" --stub "$stub" --zip "$work/damaged/payload.zip" --name "$name" \
    >/dev/null 2>&1 && fail "the packer accepted an archive with a spoiled CRC"
  if "$crafter" "$stub" "$work/damaged/payload.zip" "$work/damaged.exe" "$name" "error-page=$error_page" \
       "licence-title=$licence_title" "install-title=$install_title"; then
    mkdir -p "$base/damaged"
    if to_install_page "$work/damaged.exe" "$(winpath damaged)"; then
      drive click "$install_title" 按钮接受
      wait_log "点击 [取消] 退出本次安装。"
      case "$log" in
        "正在准备安装。。。

正在提取文件。。。

正在解压文件。。。

正在解压文件失败！错误代码："[0-9-]*"

$advice
") echo "damaged archive: $(grep 错误代码 <<<"$log")" ;;
        *) fail "damaged archive: status log reads '$log'" ;;
      esac
      # Removed right after the advice: give it a moment.
      for _ in $(seq 600); do [ -e "$base/damaged/${name}安装包文件.zip" ] || break; sleep 0.1; done
      [ ! -e "$base/damaged/${name}安装包文件.zip" ] || fail "damaged archive: the temporary archive was left behind"
      [ "$(drive enabled "$install_title" 按钮接受)" = 0 ] || fail "damaged archive: Accept is enabled again"
      drive click "$install_title" 按钮拒绝
      expect_exit "取 消 after a damaged archive" 0
    fi
  else
    fail "no damaged installer could be crafted"
  fi
fi

# --- "取 消" during the 3000 ms wait ends the installer at once, with
# nothing written. The driver clicks the moment the first status line
# shows, from the process that watched for it, and says whether the click
# found the run still inside the wait: on a loaded machine (and under qemu)
# it can arrive only after the wait, when the archive is being written, as
# a user's late click would. The installer is right to have begun then, so
# a late click is tried again rather than blamed on it.
if row cancel-wait; then
  for attempt in 1 2 3; do
    rm -rf "$base/cancel" && mkdir -p "$base/cancel"
    to_install_page "$work/small.exe" "$(winpath cancel)" || break
    drive click "$install_title" 按钮接受
    came=$(drive click-in-wait "$install_title" 按钮拒绝 "正在准备安装。。。" "正在提取文件。。。" 60000) ||
      fail "取 消 during the wait: no click"
    expect_exit "取 消 during the wait ($came)" 0
    written=$(ls -A "$base/cancel")
    case "$came" in
      "in time")
        [ -z "$written" ] || fail "取 消 during the wait: files were written: $written"
        break ;;
      unknown) [ -z "$written" ] && break ;;
    esac
    echo "取 消 came after the wait (attempt $attempt, $came): the installation had begun (${written:-nothing written yet})"
    [ "$attempt" -lt 3 ] || echo "取 消 during the wait: no click came in time in 3 attempts on this machine"
  done
fi

# --- the progress bar moves through a large install; the window answers
mkdir -p "$base/large"
if row progress && to_install_page "$work/large.exe" "$(winpath large)"; then
  drive click "$install_title" 按钮接受
  { drive wait-progress "$install_title" 20 120000 &&
    "$root/scripts/wine-screenshot" "$shots/install-running.png" || echo "no screenshot of the running install"; } &
  shooter=$!
  watched=$(drive watch-progress "$install_title" 120000)
  wait "$shooter" || true
  echo "progress: $(tr '\n' ' ' <<<"$watched")"
  positions=$(head -n 1 <<<"$watched")
  between=0
  for p in $positions; do [ "$p" -gt 0 ] && [ "$p" -lt 100 ] && between=$((between + 1)); done
  [ "$between" -ge 3 ] || fail "progress: fewer than 3 positions between 0 and 100 seen: $positions"
  sorted=$(tr ' ' '\n' <<<"$positions" | grep . | sort -n | tr '\n' ' ')
  [ "$sorted" = "$positions" ] || fail "progress: the bar went back: $positions"
  grep -qx "unanswered=0" <<<"$watched" || fail "progress: the window stopped answering: $watched"
  expect_exit "large install" 0 600
  [ "$(ls "$base/large/$name" | wc -l)" = 60 ] || fail "large install: not every part installed"
  rm -f "$(desktop_folder)/$name.lnk"
fi

# --- a deflated entry past what is held in memory (44 MiB of log lines,
# about 5:1), between small files: the x64 installer inflates it into its
# file mapped, the x86 one streams it; the window answers throughout and
# the file is whole.
if row large-entry; then
  mkdir -p "$work/log/$name/logs"
  seq 1 1500000 | awk '{print $1 " line of the installation log, folder value " $1 % 977}' \
    > "$work/log/$name/logs/install.log"
  printf 'before\r\n' > "$work/log/$name/a.txt"
  printf 'after\r\n' > "$work/log/$name/logs/z.txt"
  pack "$work/log.exe" "$work/log"
  mkdir -p "$base/log"
  if to_install_page "$work/log.exe" "$(winpath log)"; then
    drive click "$install_title" 按钮接受
    watched=$(drive watch-progress "$install_title" 120000)
    grep -qx "unanswered=0" <<<"$watched" || fail "large entry: the window stopped answering: $watched"
    expect_exit "large entry" 0 600
    cmp -s "$work/log/$name/logs/install.log" "$base/log/$name/logs/install.log" ||
      fail "large entry: install.log is not what was packed"
    [ "$(cat "$base/log/$name/logs/z.txt" 2>/dev/null)" = $'after\r' ] || fail "large entry: the file after it is missing"
    rm -f "$(desktop_folder)/$name.lnk"
  fi
fi

# --- closing the window during the extraction ends with -1. A request
# that the installer takes only after its run has reached "安装成功" (the
# shortcut made) came too late to mean that, and is tried again.
if row close; then
  for attempt in 1 2 3; do
    rm -rf "$base/close" && mkdir -p "$base/close"
    to_install_page "$work/large.exe" "$(winpath close)" || break
    drive click "$install_title" 按钮接受
    desktop=$(desktop_folder)
    rm -f "$desktop/$name.lnk"
    came=$(drive close-during "$install_title" "正在解压文件。。。" 60000 "安装成功！") ||
      fail "closing: the extraction never began"
    if [ "$came" = late ]; then
      # Taken at the wait after that line (-1) or once the window was hidden (0).
      expect_exit "closing after the installation (attempt $attempt)" any 600
      rm -f "$desktop/$name.lnk"
      continue
    fi
    expect_exit "closing during the extraction ($came)" any 600
    # "unknown": the installer took the request before it could say; no
    # shortcut says it came in time.
    if [ "$came" = unknown ] && [ -e "$desktop/$name.lnk" ]; then
      echo "closing came after the installation (attempt $attempt, $came)"
      rm -f "$desktop/$name.lnk"
      continue
    fi
    # The exit code -1 as the shell sees it.
    [ "$exit_code" = 255 ] || fail "closing during the extraction: exit code $exit_code, not 255"
    [ ! -e "$desktop/$name.lnk" ] || fail "closing: the installation went on to its shortcut"
    rm -f "$desktop/$name.lnk"
    break
  done
fi

# --- the full install: the listed process ended, the program started
if row full-install; then
  desktop=$(desktop_folder)
  mkdir -p "$work/full/App" "$base/victim"
  cp "$marker" "$work/full/App/marker.exe"
  cp "$marker" "$base/victim/e2e-victim.exe"
  # A program where the unquoted command line would find one first.
  cp "$marker" "$base/带.exe"
  pack "$work/full.exe" "$work/full" --run 'App\marker.exe' --kill 'e2e-victim.exe,full.exe'
    folders=()
    row plain-folder && folders+=(plain)
    for folder in "${folders[@]}" "带 空格 的目录"; do
    rm -f "$base/victim/started.txt" "$base/started.txt"
    "$run" "$base/victim/e2e-victim.exe" stay & victim=$!
    for _ in $(seq 300); do [ -f "$base/victim/started.txt" ] && break; sleep 0.1; done
    [ -f "$base/victim/started.txt" ] || fail "$folder: the process to end never started"
    mkdir -p "$base/$folder"
    if to_install_page "$work/full.exe" "$(winpath "$folder")"; then
      [ "$folder" = plain ] || "$root/scripts/wine-screenshot" "$shots/install-page.png" || echo "no screenshot"
      drive click "$install_title" 按钮接受
      expect_exit "$folder: full install" 0 600
      started=$(cat "$base/$folder/App/started.txt" 2>/dev/null || true)
      want="\"C:\\e2e-run\\$folder\\App\\marker.exe\""
      [ "$started" = "$want" ] || fail "$folder: the program was started as '$started', not '$want'"
      [ ! -e "$base/started.txt" ] || fail "$folder: the unquoted search started $(cat "$base/started.txt")"
    fi
    for _ in $(seq 600); do kill -0 "$victim" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$victim" 2>/dev/null; then
      fail "$folder: the listed process still runs"
      kill "$victim" 2>/dev/null || true
    fi
    wait "$victim" 2>/dev/null || true
    rm -f "$desktop/$name.lnk"
  done
fi

rm -rf "$base"
finish "run"
