#!/usr/bin/env bash
# Brings the release up to date and takes its zip apart, so that the tests read and run the
# very Quenlix.exe that ships. scripts/release builds only what changed, so a change to any
# source reaches the program tested here.
#
# usage: shipped_exe.sh SOURCE_DIR OUT_DIR
#   SOURCE_DIR  the project, whose scripts/release makes the Windows zip in build/release
#   OUT_DIR     receives the zip's files, Quenlix.exe among them; what was there goes
set -euo pipefail

fail() {
  echo "shipped_exe: $*" >&2
  exit 1
}

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR OUT_DIR" >&2
  exit 2
fi
source=$1 out=$2

for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres python3; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing, so Quenlix.exe cannot be built: run scripts/setup"
done
[ -f "$source/scripts/release" ] || fail "$source/scripts/release is missing"

bash "$source/scripts/release" || fail "scripts/release failed"
# The release folder is made anew each time, so it holds the one zip of this version.
zip=$(ls "$source"/build/release/Quenlix-*-win64.zip 2>/dev/null) ||
  fail "scripts/release made no Windows zip in $source/build/release"

rm -rf "$out"
mkdir -p "$out"
python3 -m zipfile -e "$zip" "$out"
[ -f "$out/Quenlix.exe" ] || fail "$zip has no Quenlix.exe at its root"
echo "shipped_exe: $out/Quenlix.exe, $(wc -c <"$out/Quenlix.exe") bytes, from $zip"
