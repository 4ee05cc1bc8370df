#!/usr/bin/env bash
# The Debian package as a publisher gets it: cpack makes
# sfxkit_<version>_amd64.deb, which holds the packer, and the packer in it
# carries the stubs that were built (checked by their MD5), with its manual
# page, copyright file, user's guide and JSON Schema.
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
# Shipped as a Debian tool is: a manual page, the copyright file, the
# user's guide and the JSON outputs' schema; not the developers' README.
for f in usr/share/man/man1/sfxkit.1.gz usr/share/doc/sfxkit/copyright usr/share/doc/sfxkit/user-guide.md \
         usr/share/sfxkit/sfxkit-json.schema.json usr/share/doc/sfxkit/installer-notices.txt \
         usr/share/doc/sfxkit/third-party/zlib1g.copyright usr/share/doc/sfxkit/third-party/libdeflate0.copyright \
         usr/share/doc/sfxkit/third-party/libgif7.copyright usr/share/doc/sfxkit/third-party/libjpeg62-turbo.copyright; do
  grep -q " \./$f\$" <<<"$contents" || { echo "$f missing"; echo "$contents"; exit 1; }
done
! grep -q 'README' <<<"$contents" || { echo "the developers' README is shipped"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
head -1 "$work/root/usr/share/doc/sfxkit/copyright" | grep -q '^Format: .*copyright-format/1.0/' ||
  { echo "copyright is not in the machine-readable format"; exit 1; }
# Our own code is under the zlib licence, and the file says so in full.
grep -qx 'License: Zlib' "$work/root/usr/share/doc/sfxkit/copyright" &&
  grep -qF 'Altered source versions must be plainly marked' "$work/root/usr/share/doc/sfxkit/copyright" ||
  { echo "copyright does not give the zlib licence"; exit 1; }
# The page as man shows it: the commands' options are in it.
page=$(LC_ALL=C.UTF-8 MANWIDTH=120 man -l "$work/root/usr/share/man/man1/sfxkit.1.gz" 2>/dev/null)
for want in 'sfxkit build' '--cover-link URL' '--warnings-as-errors' 'sfxkit-json.schema.json' 'exit codes:' \
            '(default 许可协议)' 'EXAMPLES' 'SIGNING' 'osslsigncode sign' '-t http://timestamp' 'sfxkit notices'; do
  grep -qF -- "$want" <<<"$page" || { echo "the manual page lacks '$want'"; echo "$page" | head -40; exit 1; }
done
# Chinese as Chinese, and the version line without --version's stubs and salt.
! grep -qF -- '??' <<<"$page" || { echo "the manual page has '??' for characters:"; grep -F '??' <<<"$page"; exit 1; }
! grep -qF -- 'stub x86:' <<<"$page" || { echo "the manual page pastes --version in:"; grep -F 'stub x86:' <<<"$page"; exit 1; }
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
