#!/usr/bin/env bash
# The Debian package as a publisher gets it: cpack makes
# sfxkit_<version>_amd64.deb, which holds the packer, and the packer in it
# carries the stubs that were built (checked by their MD5).
# usage: deb_package_test.sh BUILD_DIR VERSION X86_STUB X64_STUB
set -euo pipefail
build=$1 version=$2 x86=$3 x64=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb="$work/sfxkit_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb made"; ls "$work"; exit 1; }
contents=$(dpkg-deb -c "$deb")
grep -q ' \./usr/bin/sfxkit$' <<<"$contents" || { echo "usr/bin/sfxkit missing"; echo "$contents"; exit 1; }
grep -q libminizip <<<"$(dpkg-deb -f "$deb" Depends)" || { echo "no dependency on libminizip"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
version_text=$("$work/root/usr/bin/sfxkit" --version)
echo "$version_text"
grep -qx "sfxkit $version" <<<"$version_text"
for pair in "x86:$x86" "x64:$x64"; do
  arch=${pair%%:*} stub=${pair#*:}
  if [ -f "$stub" ]; then
    want="stub $arch: $(stat -c %s "$stub") bytes, md5 $(md5sum "$stub" | cut -d' ' -f1)"
    grep -qxF "$want" <<<"$version_text" || { echo "expected: $want"; exit 1; }
  fi
done
echo "package ok: $(basename "$deb")"
