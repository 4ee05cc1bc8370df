#!/usr/bin/env bash
# The Windows packer, sfxkit.exe, as a publisher runs it under Wine: it
# builds an installer of a folder with Chinese names and texts, verifies,
# lists and extracts it; it writes the same bytes as the native packer from
# the same inputs with SOURCE_DATE_EPOCH set, and refuses a bad text with
# the same message; and the installer it built installs under Wine.
#   windows_packer_test.sh SFXKIT_EXE NATIVE_PACKER SAMPLE_APP INSTALL_DRIVER WORK_DIR SHOTS_DIR
set -euo pipefail
sfxkit_exe=$1 packer=$2 sample_app=$3 driver=$4 work=$5 shots=$6
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
win() { "$run" "$sfxkit_exe" "$@"; }
rm -rf "$work" && mkdir -p "$work" "$shots"
cd "$work"

# A name of its own each run, so the target folder is always fresh.
name="演示$$"
mkdir -p "payload/$name/数据" "payload/$name/调试"
cp "$sample_app" "payload/$name/演示软件.exe"
printf '说明文字\r\n' > "payload/$name/说明.txt"
printf '[设置]\r\n语言=中文\r\n' > "payload/$name/数据/配置.ini"
printf 'symbols' > "payload/$name/调试/演示软件.pdb"
printf '软件使用许可协议\n第一条：请勿复制。\n' > 许可.txt
printf '欢迎安装%s\n' "$name" > 须知.txt
# Times before the epoch stay, a later one is clamped: both packers must
# read the files' times alike.
find payload -exec touch -h -d @1600000000 {} +
touch -d @1800000000 "payload/$name/说明.txt"
export SOURCE_DATE_EPOCH=1700000000

# Both must carry the same stubs (build win-x86, win-x64, then native, as
# scripts/test does) for their installers to be comparable.
stubs_windows=$(win --version | grep '^stub')
stubs_native=$("$packer" --version | grep '^stub')
[ "$stubs_windows" = "$stubs_native" ] ||
  fail "the packers embed different stubs (build native after win-x64): $stubs_windows / $stubs_native"

options=(--dir payload --name "$name" --licence-title "$name 许可协议" --licence 许可.txt
         --install-title "安装 $name" --install-notice 须知.txt --run "$name\\演示软件.exe"
         --kill 演示软件.exe --shortcut "$name\\演示软件.exe|$name|$name 桌面快捷图标" --exclude '*.pdb')
for arch in x64 x86; do
  built=$(win build -o "windows/$arch/安装程序.exe" --arch "$arch" "${options[@]}") ||
    fail "sfxkit.exe build --arch $arch: exit code $?"
  echo "sfxkit.exe: $built"
  "$packer" build -o "native/$arch/安装程序.exe" --arch "$arch" "${options[@]}" >/dev/null ||
    fail "native build --arch $arch failed"
  cmp -s "windows/$arch/安装程序.exe" "native/$arch/安装程序.exe" ||
    fail "--arch $arch: sfxkit.exe and the native packer wrote different installers"
done
setup=windows/x64/安装程序.exe
ls windows/x64 | grep -qv '安装程序.exe' && fail "temporary files left beside the output: $(ls windows/x64)"

verified=$(win verify "$setup") || fail "sfxkit.exe verify: exit code $?"
[[ "$verified" == "ok: $setup installs $name (archive "* ]] || fail "verify said: $verified"
listed=$(win list "$setup") || fail "sfxkit.exe list: exit code $?"
[ "$listed" = "$("$packer" list "$setup")" ] || fail "sfxkit.exe and the native packer list differently"
for entry in "$name/数据/配置.ini" "$name/说明.txt" "$name/演示软件.exe"; do
  grep -qF "  $entry" <<<"$listed" || fail "list has no $entry"
done
grep -q '\.pdb' <<<"$listed" && fail "--exclude '*.pdb' left a .pdb in"
grep -qF "2020-09-13 12:26:40             0             0  $name/数据/" <<<"$listed" ||
  fail "a folder's time before the epoch changed: $listed"
grep -qF '2023-11-14 22:13:20' <<<"$listed" || fail "the later time was not clamped to the epoch: $listed"
printf '%s\n' "$listed"
[ "$(win info --json "$setup" | python3 -c 'import json, sys; print(json.load(sys.stdin)["licenceText"])')" = \
  $'软件使用许可协议\r\n第一条：请勿复制。\r' ] || fail "info does not show the licence text"

extracted=$(win extract "$setup" -d 解压 2>&1) || fail "sfxkit.exe extract: exit code $?"
[ "$extracted" = "result: 1" ] || fail "extract said: $extracted"
rm "payload/$name/调试/演示软件.pdb"
diff -r "payload" 解压 >/dev/null || fail "the extracted files differ from the payload"

# A character code page 936 cannot hold: both refuse with one message.
printf '第一行\n表情 \xF0\x9F\x98\x80 不行\n' > 坏许可.txt
code=0
win_refusal=$(win build -o bad.exe --dir payload --name "$name" --licence 坏许可.txt 2>&1) || code=$?
[ "$code" = 2 ] || fail "a bad licence text: exit code $code, not 2"
native_refusal=$("$packer" build -o bad.exe --dir payload --name "$name" --licence 坏许可.txt 2>&1) || true
[ "$win_refusal" = "$native_refusal" ] || fail "refusals differ: '$win_refusal' / '$native_refusal'"
grep -qF '坏许可.txt:2:4' <<<"$win_refusal" || fail "the refusal does not say line 2, character 4: $win_refusal"
[ ! -e bad.exe ] || fail "a refused build wrote its output"

# Wine 8 makes no symbolic links of its own and shows a Linux link as the
# file it points to, so only the native packer's refusal can be seen here.
echo "SKIP: a symbolic link in the folder under sfxkit.exe (Wine 8 has no real symbolic links)"
mkdir -p linked && cp "payload/$name/说明.txt" linked/ && ln -s 说明.txt linked/链接.txt
linked=$("$packer" build -o linked.exe --dir linked --name 链接 2>&1) || true
grep -q 'symbolic links cannot be installed' <<<"$linked" || fail "the native packer took a symbolic link: $linked"

# Ctrl+C (Wine hands the process's SIGINT to its console handlers) while
# the installer is being written: neither the output's temporary file nor
# the zipped payload in the temporary folder stays behind.
mkdir -p big/大 && truncate -s 300M big/大/数据.bin
temp_dir=$("$run" cmd /c echo %TEMP% | tr -d '\r')
temp_dir=$("$run" winepath -u "$temp_dir" | tr -d '\r')
payloads_before=$(ls "$temp_dir" | grep -c '^sfxkit-payload-' || true)
# Started directly (wine-run becomes the Wine process), so the signal reaches it.
"$run" "$sfxkit_exe" build -o interrupted/setup.exe --arch x64 --dir big --name 大 --level 0 >/dev/null 2>&1 & pid=$!
# Until the output shows or the build ends: a loaded machine may take many
# seconds to start it (the bound only ends a hang).
for _ in $(seq 30000); do
  ls interrupted 2>/dev/null | grep -q '\.tmp-' && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
if ls interrupted 2>/dev/null | grep -q '\.tmp-'; then
  kill -INT "$pid"
  wait "$pid" || true
  [ -z "$(ls -A interrupted)" ] || fail "an interrupted build left: $(ls -A interrupted)"
  [ "$(ls "$temp_dir" | grep -c '^sfxkit-payload-' || true)" = "$payloads_before" ] ||
    fail "an interrupted build left its zipped payload in $temp_dir"
  echo "interrupted while writing: $(ls -A interrupted | wc -l) files left beside the output"
else
  wait "$pid" || true
  fail "the build ended before it could be interrupted"
fi
# Ctrl+C while extracting: the archive is read inside the installer (no copy
# of it in the temporary folder), and the file being written, under its
# temporary name, goes.
# Three files, so that a stored copy from the page cache still takes long
# enough for a loaded machine to see a piece under way.
rm -f big/大/数据.bin
for n in 1 2 3; do truncate -s 300M "big/大/数据$n.bin"; done
win build -o whole/setup.exe --arch x64 --dir big --name 大 --level 0 >/dev/null 2>&1 ||
  fail "the big installer could not be built"
archives_before=$(ls "$temp_dir" | grep -c '^sfxkit-archive-' || true)
# A glob, kill -0 and a read that times out are the shell's own: the loop
# asks often without forking.
under_way() { compgen -G '解压大/大/*.sfxkit-part*' >/dev/null; }
exec {never}<> <(:)
caught=
# An extraction from the page cache is fast, and a busy machine may not
# schedule the loop while a piece is under way: up to three tries.
for try in 1 2 3; do
  rm -rf 解压大
  "$run" "$sfxkit_exe" extract whole/setup.exe -d 解压大 >extract-interrupted.log 2>&1 & pid=$!
  for _ in $(seq 3000); do
    under_way && break
    kill -0 "$pid" 2>/dev/null || break
    read -rt 0.005 -u "$never" || true
  done
  if under_way && kill -0 "$pid" 2>/dev/null; then
    kill -INT "$pid"
    wait "$pid" || true
    caught=$try
    break
  fi
  code=0; wait "$pid" || code=$?
  [ "$code" = 0 ] || fail "the extraction to be interrupted failed by itself (exit code $code): $(cat extract-interrupted.log)"
done
exec {never}>&-
if [ -n "$caught" ]; then
  [ -z "$(find 解压大 -name '*.sfxkit-part*')" ] ||
    fail "an interrupted extraction left a piece of a file: $(find 解压大 -name '*.sfxkit-part*')"
  [ "$(ls "$temp_dir" | grep -c '^sfxkit-archive-' || true)" = "$archives_before" ] ||
    fail "the extraction copied the archive to $temp_dir"
  echo "interrupted while extracting (try $caught): no piece of a file left"
else
  fail "the extraction ended before it could be interrupted, three times"
fi
rm -rf whole 解压大

# The installer sfxkit.exe built installs and starts its program.
if SFXKIT=$packer INSTALL_DRIVER=$driver "$root/scripts/walk-installer" --shots "$shots/windows-packer" "$setup" > walk.log 2>&1; then
  grep -E '^installed into|^desktop shortcut|^  target' walk.log || true
else
  fail "the installer built by sfxkit.exe did not install: $(tail -n 10 walk.log)"
fi
installed="$WINEPREFIX/drive_c/Program Files (x86)/$name"
[ -f "$installed/数据/配置.ini" ] || fail "数据/配置.ini was not installed"
[ -f "$installed/started.txt" ] || fail "the program did not start"
desktop=$(desktop_folder)
rm -rf "${installed:?}" "$desktop/$name.lnk"

finish "windows packer"
