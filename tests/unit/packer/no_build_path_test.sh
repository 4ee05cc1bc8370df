#!/bin/sh
# The packer a publisher installs carries no path of the tree it was built
# in: it must find nothing there on another machine, and a path of the
# developer's machine has no business in a shipped program.
#   no_build_path_test.sh PACKER SOURCE_DIR
set -eu
packer=$1
source_dir=$2
[ -s "$packer" ] || { echo "no packer at $packer" >&2; exit 1; }
# The search must see the program's text at all, or it could never fail.
strings -a "$packer" | grep -q 'sfxkit' || { echo "strings finds nothing in $packer" >&2; exit 1; }
if strings -a "$packer" | grep -F -- "$source_dir"; then
  echo "$packer holds the build tree's path $source_dir (above)" >&2
  exit 1
fi
echo "ok: no $source_dir in $packer"
