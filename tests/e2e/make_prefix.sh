#!/usr/bin/env bash
# Makes the Wine prefix that every end-to-end suite copies for its own session (lib.sh's
# prepare_prefix, given QUENLIX_E2E_PREFIX), once per build tree: wineboot takes seconds of
# both processors, a copy only a moment. It needs no display.
#
# usage: make_prefix.sh PREFIX
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"

if [ $# -ne 1 ]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
require_tools make_prefix wine wineserver
mkdir -p "$(dirname "$1")"
WINEPREFIX=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
export WINEPREFIX
unset QUENLIX_E2E_PREFIX
DISPLAY=
prepare_prefix
# The server writes the registry to the prefix as it ends: only then is the prefix whole.
env WINEPREFIX="$WINEPREFIX" wineserver -w
echo "make_prefix: $WINEPREFIX"
