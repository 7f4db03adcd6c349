#!/usr/bin/env bash
# Quenlix.exe's resident memory while its own list stays on the clipboard. Wine keeps a buffer
# of about 1 KB for good each time a process fetches clipboard data that it put there itself,
# so a program that read its own list back at every poll would grow by about a kilobyte a
# second. The program is then still awake: an address copied at the end is expanded.
#
# usage: own_list_memory.sh QUENLIX_EXE CLIPTOOL_EXE WORK_DIR [SECONDS]
#   WORK_DIR  the test's own Wine prefix (kept between runs) and texts
#   SECONDS   how long the list stays on the clipboard (120 by default)
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 QUENLIX_EXE CLIPTOOL_EXE WORK_DIR [SECONDS]" >&2
  exit 2
fi
EXE=$1
CLIPTOOL=$2
work=$3
WATCH_SECONDS=${4:-120}
require_files own_list_memory "$EXE" "$CLIPTOOL"
require_tools own_list_memory Xvfb wine wineserver xdotool cmp

GROWTH_MAX_KB=32  # what the whole stretch may add to the program's resident memory
SHOW_WAIT=20      # from the start of Quenlix.exe to its status window on screen
POLL_WAIT=12      # from a copy to the list on the clipboard
# After the list is written the program reads it back once and may still be settling in:
# memory is first measured after a few more polls.
SETTLE_SECONDS=5
END_WAIT=12

texts=$work/texts
mkdir -p "$texts"
printf 'a://b/img01-03.jpg' >"$texts/address"
printf 'a://b/img01.jpg\r\na://b/img02.jpg\r\na://b/img03.jpg\r\n' >"$texts/address.list"
printf 'a://b/img4-6.jpg' >"$texts/later"
printf 'a://b/img4.jpg\r\na://b/img5.jpg\r\na://b/img6.jpg\r\n' >"$texts/later.list"

clipboard_is() { cliptool read "$texts/clipboard" 2>/dev/null && cmp -s "$texts/clipboard" "$1"; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$QUENLIX_PID/status"; }

run() {
  quenlix_start "$EXE" &&
    wait_for "the status window of Quenlix.exe" "$SHOW_WAIT" x_shown &&
    cliptool write "$texts/address" &&
    wait_for "the list of the address" "$POLL_WAIT" clipboard_is "$texts/address.list" ||
    return 1
  sleep "$SETTLE_SECONDS"
  local before after
  before=$(resident_kb) || return 1
  sleep "$WATCH_SECONDS"
  after=$(resident_kb) || return 1
  echo "own_list_memory: resident memory ${before} kB, ${WATCH_SECONDS} s later ${after} kB:" \
    "grew by $((after - before)) kB (at most ${GROWTH_MAX_KB} kB)"
  clipboard_is "$texts/address.list" || {
    session_log "the list did not stay on the clipboard"
    return 1
  }
  cliptool write "$texts/later" &&
    wait_for "the list of an address copied at the end" "$POLL_WAIT" \
      clipboard_is "$texts/later.list" || return 1
  cliptool close && quenlix_wait_exit "$END_WAIT" || return 1
  if [ "$QUENLIX_EXIT" -ne 0 ]; then
    session_log "Quenlix.exe ended with exit code $QUENLIX_EXIT, not 0"
    return 1
  fi
  ((after - before <= GROWTH_MAX_KB))
}

trap session_end EXIT
trap 'exit 130' INT TERM

if ! session_start "$work"; then
  echo "own_list_memory: the Wine session did not start (Xvfb's log: $work/xvfb.log)" >&2
  exit 1
fi
if run; then
  echo "own_list_memory: passed"
  exit 0
fi
echo "own_list_memory: FAILED"
exit 1
