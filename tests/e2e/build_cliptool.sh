#!/usr/bin/env bash
# Builds the end-to-end tests' helper, quenlix-cliptool.exe, in a build tree of the windows
# preset, configuring the tree first if it is new. The helper is never shipped, so it is not
# in the release.
#
# usage: build_cliptool.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2
  exit 2
fi
source=$1 build=$2

if ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
  echo "build_cliptool: x86_64-w64-mingw32-g++ is missing: run scripts/setup" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$source" && cmake --preset windows -B "$build")
fi
cmake --build "$build" --target quenlix-cliptool
