#!/usr/bin/env bash
# DLLs left beside an installer under system DLLs' names never load into
# it. Each planted DLL writes "<its name>.loaded" beside itself when it is
# loaded; Wine is told to prefer such a native copy over its own, as
# Windows would take one found first in the search order. The installer
# shows its licence page (everything it loads at start-up is loaded by
# then), with a licence long enough to be wrapped by the script library's
# rule, which it then loads for itself; it is rejected, and no marker may
# exist then or after it has ended. The same DLLs loaded by full path into
# the driver first show that they can load and do mark.
#   planted_dll_test.sh STUB DRIVER PACKER WORK_DIR DLL...
set -euo pipefail
stub=$1 driver=$2 packer=$3 work=$4
shift 4
dlls=("$@")
source "$(dirname "$0")/e2e_lib.sh"
skip_without_packer "$packer"
rm -rf "$work" && mkdir -p "$work/control" "$work/download"

# Wine's own overrides (as scripts/wine-run sets them) and native first for
# each planted name.
names=()
for dll in "${dlls[@]}"; do names+=("$(basename "$dll" .dll)"); done
overrides="mscoree,mshtml=;$(IFS=,; echo "${names[*]}")=n,b"
export WINEDLLOVERRIDES=$overrides

for dll in "${dlls[@]}"; do
  name=$(basename "$dll")
  cp "$dll" "$work/control/$name"
  path=$("$run" winepath -w "$work/control/$name" | tr -d '\r')
  drive load "$path" || fail "$name: does not load by its full path"
  [ -n "$(find "$work/control" -maxdepth 1 -iname "$name.loaded")" ] ||
    fail "$name: loaded by its full path but wrote no marker"
done

mkdir -p "$work/payload/App"
printf 'hello\r\n' > "$work/payload/App/readme.txt"
for i in $(seq 1500); do printf '第 %d 条：本软件按现状提供，不附带任何明示或暗示的担保。Use at your own risk.\n' "$i"; done \
  > "$work/licence.txt"
"$packer" build -o "$work/download/setup.exe" --stub "$stub" --dir "$work/payload" --name App \
  --licence "$work/licence.txt" --run 'App\readme.txt' --shortcut 'App\readme.txt' >/dev/null
cp "${dlls[@]}" "$work/download/"

# The marker takes the name the loader asked for ("USP10.dll" for an
# import), so it is looked for in any letter case.
markers() { find "$work/download" -maxdepth 1 -iname '*.loaded' -printf '%f ' | sed 's/ $//'; }

"$run" "$work/download/setup.exe" & pid=$!
if drive wait "许可协议" 30000 >/dev/null; then
  loaded=$(markers)
  [ -z "$loaded" ] || fail "DLLs beside the installer were loaded into it: $loaded"
  # Reject with the mouse: the driver sees the click land, where a key
  # sent before the new window has the focus would be lost.
  drive click "许可协议" 按钮拒绝
else
  fail "setup.exe with planted DLLs: no licence page"
  kill "$pid" 2>/dev/null || true
fi
expect_exit "setup.exe with planted DLLs" 0
loaded=$(markers)
[ -z "$loaded" ] || fail "DLLs beside the installer were loaded by the time it ended: $loaded"

finish "planted DLLs"
