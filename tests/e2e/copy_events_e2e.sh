#!/usr/bin/env bash
# Quenlix.exe end to end around a copy, for an English user: its list stays through a restart
# and the address copied again is still the way back; a control word left on the clipboard
# before the start is not obeyed; "clip end" copied again after Cancel asks again; a second
# start says that the program runs and ends, leaving the first at work; and the list is on the
# clipboard soon after the copy (the figures are printed; only a generous bound is held).
#
# usage: copy_events_e2e.sh QUENLIX_EXE CLIPTOOL_EXE WORK_DIR
#   QUENLIX_EXE   the program under test: the one out of the release zip, or any build of it
#   CLIPTOOL_EXE  the tests' helper, quenlix-cliptool.exe of the windows preset
#   WORK_DIR      the Wine prefix of this suite, kept between runs, the texts and the traces
# Every check prints PASS or FAIL and what the clipboard held.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"
# shellcheck source-path=SCRIPTDIR source=clipboard_checks.sh
. "$here/clipboard_checks.sh"

if [ $# -ne 3 ]; then
  echo "usage: $0 QUENLIX_EXE CLIPTOOL_EXE WORK_DIR" >&2
  exit 2
fi
EXE=$1
CLIPTOOL=$2
work=$3
require_files copy-events "$EXE" "$CLIPTOOL"
require_tools copy-events Xvfb wine wineserver xdotool cmp sort

# Bounds of the waits, in seconds; the program polls once a second.
SHOW_WAIT=20   # from the start of Quenlix.exe to its status window on screen
POLL_WAIT=12   # from a copy to the program's answer, or to the polls counted after it
TEXT_WAIT=2    # from the status window on screen to its text read back
HIDE_WAIT=8    # from a status text on screen to the window hidden again
END_WAIT=12    # from the close message or the end of a countdown to the end of the process
REST_POLLS=3   # a text that must stay is watched for this many of the program's polls
LATENCY_COPIES=20
LATENCY_BOUND_MS=500  # half the poll period: a list that waited for a poll would miss it

IDC_TEXT=1000
IDC_OK=1002
A=https://example.com
RUNNING_TEXT='Quenlix is already running.'
QUIT_TEXT='Quit Quenlix?'
SESSION_LOCALE=(LC_ALL=en_US.UTF-8)

texts=$work/texts
rm -rf "$texts"
mkdir -p "$texts"

# --- texts --------------------------------------------------------------------------------

text() { printf '%s' "$2" >"$texts/$1"; }
# range NAME ADDRESS FIRST LAST: ADDRESS with "{}" where the numbers go, FIRST-LAST in its
# place, and NAME.list, the numbers FIRST to LAST as seq's %02g or %g writes them, CR LF each.
range() {
  local name=$1 address=$2 format=%g
  [ "${#3}" = 2 ] && format=%02g
  text "$name" "${address/\{\}/$3-$4}"
  seq -f "${address/\{\}/$format}" "$3" "$4" | sed 's/$/\r/' >"$texts/$name.list"
}

range dated "$A/2021-05-04/img{}.jpg" 01 20
range two-ranges "$A/10-12/img{}.jpg" 01 03
range again "$A/file{}.zip" 1 3
for ((i = 1; i <= LATENCY_COPIES; i++)); do range "copy$i" "$A/set$i/img{}.jpg" 1 3; done
text clip-end 'clip end'
text neutral 'e2e'

# --- what the test sees: clipboard_checks.sh, and ----------------------------------------

copy() { cliptool write-unicode "$texts/$1"; }

# stays_hidden WHAT: from the mark on, the status window stays hidden through REST_POLLS polls.
stays_hidden() {
  local deadline=$(($(now_ns) + POLL_WAIT * 1000000000))
  until polled_since "$REST_POLLS"; do
    if x_shown; then
      echo "    $1: the status window showed: $(cliptool window-text "$IDC_TEXT")"
      return 1
    fi
    if (($(now_ns) > deadline)); then
      echo "    $1: the program did not poll $REST_POLLS times in ${POLL_WAIT}s"
      return 1
    fi
    sleep "$POLL_INTERVAL"
  done
}

window_text_is() {
  cliptool window-text "$IDC_TEXT" >"$work/window-text" 2>/dev/null &&
    printf '%s' "$1" | cmp -s - "$work/window-text"
}

# start NAME: a run of the program with the trace NAME, through its start-up text.
start() {
  quenlix_start "$EXE" "$work/trace-$1"
  wait_for "the status window of Quenlix.exe" "$SHOW_WAIT" x_shown &&
    wait_for "the status window to hide" "$HIDE_WAIT" x_hidden
}

# --- cases --------------------------------------------------------------------------------

# The list stays through a restart, and its address copied again is the way back.
restart_keeps_list() {
  copy "$1" && holds "the list" "$texts/$1.list" || return 1
  quenlix_kill
  start "restart-$1" || return 1
  mark
  stays "the list after the restart" "$texts/$1.list" || return 1
  copy "$1" && mark && stays "the address copied again" "$texts/$1"
}

ask_to_quit() {
  copy clip-end && wait_for "the quit question" "$POLL_WAIT" x_shown &&
    wait_for "the text '$QUIT_TEXT'" "$TEXT_WAIT" window_text_is "$QUIT_TEXT"
}

# "clip end" copied again after Cancel is a new copy: it asks again.
asks_again_after_cancel() {
  ask_to_quit && cliptool command 2 && wait_for "the window to hide" "$HIDE_WAIT" x_hidden &&
    ask_to_quit && cliptool command 2 && wait_for "the window to hide" "$HIDE_WAIT" x_hidden
}

# Quit with "clip end" and OK, start again: the control word was copied before the start.
no_question_after_restart() {
  ask_to_quit && cliptool command "$IDC_OK" && quenlix_wait_exit "$END_WAIT" || return 1
  [ "${QUENLIX_EXIT:-none}" = 0 ] || return 1
  start clip-end-restart || return 1
  mark
  stays_hidden "clip end from before the start" && window_text_is 'Quenlix ver1.3 has started.'
}

# A second start says so and ends with its countdown; the first goes on watching.
second_start_ends() {
  local first=$QUENLIX_PID first_trace=$QUENLIX_TRACE
  quenlix_start "$EXE" "$work/trace-second"
  local shown=0
  wait_for "the second start's window" "$SHOW_WAIT" x_shown &&
    wait_for "the text '$RUNNING_TEXT'" "$TEXT_WAIT" window_text_is "$RUNNING_TEXT" && shown=1
  quenlix_wait_exit "$END_WAIT"
  local ended=$? code=${QUENLIX_EXIT:-none}
  QUENLIX_PID=$first
  QUENLIX_TRACE=$first_trace
  ((shown == 1 && ended == 0)) && [ "$code" = 0 ] || {
    echo "    second start: text shown $shown, ended $((ended == 0)), exit code $code"
    return 1
  }
  process_running "$first" || {
    echo "    the first run ended"
    return 1
  }
  copy two-ranges && holds "the first run's list" "$texts/two-ranges.list" &&
    mark && stays "two ranges" "$texts/two-ranges.list"
}

# Copy to list, LATENCY_COPIES times: the median and the 95th percentile are printed, and the
# 95th percentile is held to the bound.
answers_at_once() {
  local i ms all=()
  for ((i = 1; i <= LATENCY_COPIES; i++)); do
    ms=$(cliptool answer-ms "$texts/copy$i") &&
      holds "the list of copy $i" "$texts/copy$i.list" || return 1
    all+=("$ms")
  done
  mapfile -t all < <(printf '%s\n' "${all[@]}" | sort -n)
  local median=${all[$((LATENCY_COPIES / 2 - 1))]}
  local p95=${all[$((LATENCY_COPIES * 95 / 100 - 1))]}
  echo "    copy to list over $LATENCY_COPIES copies: median $median ms, 95th percentile" \
    "$p95 ms, all: ${all[*]}"
  ((p95 <= LATENCY_BOUND_MS))
}

# --- run ----------------------------------------------------------------------------------

trap session_end EXIT
trap 'exit 130' INT TERM

suite_started=$(now_ns)
if ! session_start "$work"; then
  echo "copy-events: the Wine session did not start (Xvfb's log: $work/xvfb.log)" >&2
  exit 1
fi
echo "copy-events: code page $(cliptool acp), DISPLAY $DISPLAY, prefix $WINEPREFIX"

copy neutral || exit 1
if ! start first; then
  echo "copy-events: Quenlix.exe did not show and hide its status window" >&2
  exit 1
fi

check "" "copy to list at once" answers_at_once
check "" "a dated folder's list stays through a restart; its address again stays" \
  restart_keeps_list dated
check "" "a list of a file range stays through a restart; its address again stays" \
  restart_keeps_list again
check "" "clip end copied again after Cancel asks again" asks_again_after_cancel
check "" "clip end before the start: no question" no_question_after_restart
check "" "a second start says so and ends; the first goes on" second_start_ends

cliptool close
quenlix_wait_exit "$END_WAIT"
check "" "the close message ends it with exit code 0" test "${QUENLIX_EXIT:-none}" = 0

echo "copy-events: $PASSED passed, $FAILED failed ($((($(now_ns) - suite_started) / 1000000000)) s)"
[ "$FAILED" -eq 0 ]
