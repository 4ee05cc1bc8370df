#!/usr/bin/env bash
# An installer's file properties and execution level as Windows reads them:
# without any asked for, the installer's stub is this build's stub byte for
# byte, with its own version resource and a manifest asking no level; with
# them, Windows' own version API reads the publisher's values (Chinese among
# them), the system's side-by-side reader finds each level the manifest now
# asks for, and the installer still shows its pages.
#   file_properties_test.sh STUB DRIVER PROBE PACKER WORK_DIR
set -euo pipefail
stub=$1 driver=$2 probe=$3 packer=$4 work=$5
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
rm -rf "$work" && mkdir -p "$work/payload/App"
printf 'hello\r\n' > "$work/payload/App/readme.txt"
probe() { "$run" "$probe" "$@" | tr -d '\r'; }
expect_line() {  # WHAT TEXT LINE
  grep -qxF -- "$3" <<<"$2" || fail "$1: no line '$3' in: $(tr '\n' ';' <<<"$2")"
}

"$packer" build -o "$work/plain.exe" --stub "$stub" --dir "$work/payload" --name App >/dev/null
cmp -n "$(stat -c %s "$stub")" "$stub" "$work/plain.exe" || fail "plain.exe: the stub was changed"
plain=$(probe version "$work/plain.exe")
echo "plain.exe: $(tr '\n' ';' <<<"$plain")"
expect_line plain.exe "$plain" "FileDescription=sfxkit installer"
expect_line plain.exe "$plain" "ProductName=sfxkit"
plain_level=$(probe runlevel "$work/plain.exe")
[ "$plain_level" = unspecified ] || fail "plain.exe: its manifest asks for '$plain_level'"

"$packer" build -o "$work/admin.exe" --stub "$stub" --dir "$work/payload" --name App \
  --company '示例公司 Example Ltd.' --product-name 演示软件 --product-version '2.5.1 beta' \
  --file-description '演示软件 安装程序' --copyright '© 2026 示例公司' \
  --execution-level requireAdministrator >/dev/null
admin=$(probe version "$work/admin.exe")
echo "admin.exe: $(tr '\n' ';' <<<"$admin")"
for line in 'CompanyName=示例公司 Example Ltd.' 'ProductName=演示软件' 'ProductVersion=2.5.1 beta' \
            'FileVersion=2.5.1 beta' 'FileDescription=演示软件 安装程序' 'LegalCopyright=© 2026 示例公司' \
            'FileVersionNumber=2.5.1.0' 'ProductVersionNumber=2.5.1.0'; do
  expect_line admin.exe "$admin" "$line"
done
for level in requireAdministrator highestAvailable asInvoker; do
  [ $level = requireAdministrator ] ||
    "$packer" build -o "$work/$level.exe" --stub "$stub" --dir "$work/payload" --name App --execution-level $level >/dev/null
  exe=$work/$level.exe
  [ $level = requireAdministrator ] && exe=$work/admin.exe
  got=$(probe runlevel "$exe")
  echo "$(basename "$exe"): its manifest asks for $got"
  [ "$got" = $level ] || fail "$(basename "$exe"): asked for $level, the system reads '$got'"
done

# The manifest still binds the common controls and the installer still
# runs: its licence page shows, and Esc ends it.
"$run" "$work/admin.exe" & pid=$!
if "$run" "$driver" wait "许可协议" 30000; then
  "$run" "$driver" keys "许可协议" esc
else
  fail "admin.exe: no licence page"
  kill "$pid" 2>/dev/null || true
fi
expect_exit admin.exe 0
finish file-properties
