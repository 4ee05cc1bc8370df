#!/usr/bin/env bash
# The README's publisher walkthrough, signing included: a project file, a
# build, a throw-away code-signing certificate, osslsigncode, and then
# `sfxkit verify` on the signed installer. The signature covers the package
# too: a changed payload byte breaks it.
# usage: signing_test.sh SFXKIT X86_STUB
set -euo pipefail
sfxkit=$1 stub=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
stub_option=()
"$sfxkit" --version | grep -q '^stub x86: [0-9]' || stub_option=(--stub "$stub")

"$sfxkit" init --quiet
mkdir -p payload/演示软件
printf 'MZ' > payload/演示软件/演示软件.exe
"$sfxkit" build sfxkit.toml --quiet "${stub_option[@]}"
"$sfxkit" verify dist/setup.exe

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=sfxkit test publisher" 2>/dev/null
osslsigncode sign -certs cert.pem -key key.pem -n "演示软件" -h sha256 \
  -in dist/setup.exe -out dist/setup-signed.exe >/dev/null
osslsigncode verify -CAfile cert.pem dist/setup-signed.exe >verify.txt 2>&1 || { cat verify.txt; exit 1; }
grep -q 'Signature verification: ok' verify.txt
"$sfxkit" verify dist/setup-signed.exe

# One byte of the package changed after signing: the signature no longer
# checks out (and the installer's own check refuses it too).
size=$(stat -c %s dist/setup.exe)
cp dist/setup-signed.exe tampered.exe
printf 'X' | dd of=tampered.exe bs=1 seek=$((size - 40)) conv=notrunc status=none
if osslsigncode verify -CAfile cert.pem tampered.exe >/dev/null 2>&1; then
  echo "a changed package still verified"; exit 1
fi
if "$sfxkit" verify tampered.exe >/dev/null; then echo "sfxkit verify took a changed package"; exit 1; fi
echo "signed installer ok"
