#!/usr/bin/env bash
# A package past 2 GiB, built from a sparse payload stored as it is, then
# verified, shown and listed by the packer: all of them must agree that the
# installer would run, and the build must stream (peak memory well under
# the size of the payload).
#   large_package_test.sh PACKER WORK_DIR [STUB]
# With STUB, the installer itself is written too (for the Wine test).
set -euo pipefail
packer=$1 work=$2 stub=${3:-}
rm -rf "$work" && mkdir -p "$work/payload/Big"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
trap 'rm -rf "$work/payload"' EXIT

payload_size=$((2300 * 1024 * 1024))
truncate -s "$payload_size" "$work/payload/Big/big.bin"
printf 'small\r\n' > "$work/payload/Big/small.txt"

out=(--block-out "$work/big.bin")
[ -n "$stub" ] && out+=(-o "$work/big-setup.exe" --stub "$stub")
/usr/bin/time -f '%M' -o "$work/build.kb" "$packer" build --dir "$work/payload" --level 0 --name Big \
  --run 'Big\small.txt' "${out[@]}"
peak_kb=$(tail -n 1 "$work/build.kb")
echo "build: peak resident memory $((peak_kb / 1024)) MiB"
[ "$peak_kb" -lt $((256 * 1024)) ] || fail "build took $((peak_kb / 1024)) MiB; it must stream under 256 MiB"

package=$(stat -c %s "$work/big.bin")
[ "$package" -gt $((2 * 1024 * 1024 * 1024)) ] || fail "the block is only $package bytes"

verify=$("$packer" verify "$work/big.bin") || fail "verify refused the package: $verify"
echo "$verify"
archive=$(sed -n 's/.*(archive \([0-9]*\) bytes.*/\1/p' <<<"$verify")
[ "${archive:-0}" -gt "$payload_size" ] || fail "verify reports an archive of '${archive}' bytes"

info=$("$packer" info "$work/big.bin" --json)
grep -q '"integrityOk": true' <<<"$info" || fail "info says the integrity text differs: $info"
json_field() { python3 -c 'import json, sys; d = json.load(sys.stdin)
for k in sys.argv[1].split("."): d = d[k]
print(d)' "$1" <<<"$info"; }
[ "$(json_field archive.size)" = "$archive" ] || fail "info and verify disagree on the archive: $info"
[ "$(json_field packageSize)" = "$((package - 8))" ] || fail "info reports another package size: $info"

list=$("$packer" list "$work/big.bin")
grep -Eq "^----A .* $payload_size +[0-9]+  Big/big.bin$" <<<"$list" || fail "list does not show big.bin whole: $list"

# One byte changed near the end of the archive: every command sees it.
cp --sparse=always "$work/big.bin" "$work/damaged.bin"
printf 'X' | dd of="$work/damaged.bin" bs=1 seek=$((payload_size + 100)) conv=notrunc status=none
if "$packer" verify "$work/damaged.bin" >/dev/null; then fail "verify passed a damaged package"; fi
grep -q '"integrityOk": false' <<<"$("$packer" info "$work/damaged.bin" --json)" || fail "info passed a damaged package"
rm -f "$work/damaged.bin"

[ "$failures" = 0 ] && echo "large package: all passed"
exit "$failures"
