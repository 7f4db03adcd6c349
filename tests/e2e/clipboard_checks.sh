# What a suite sees of the clipboard and of the program's polls, for the suites that count
# what stays. Source it from bash after lib.sh; the suite sets work (a folder of its own) and
# the bounds POLL_WAIT and REST_POLLS, and starts the program with a trace (quenlix_start EXE
# TRACE).
#
#   check TAG NAME CMD...   one line, PASS or FAIL, and what the clipboard held at the end;
#                           counts in PASSED and FAILED
#   summary FILE            its line count and first and last lines, CR and LF spelled out
#   read_unicode FILE       the clipboard's Unicode text into FILE
#   unicode_is FILE         whether the clipboard's Unicode text is exactly FILE's
#   holds WHAT FILE         waits for the clipboard to hold exactly FILE's text
#   mark                    the polls and opens so far, for stays to count from
#   stays WHAT FILE [MAX]   the clipboard holds FILE's text through REST_POLLS polls from the
#                           mark, which open the clipboard at most MAX times
# shellcheck shell=bash

PASSED=0
FAILED=0

check() {
  local tag=$1 name=$2 result=PASS
  shift 2
  if "$@"; then
    PASSED=$((PASSED + 1))
  else
    result=FAIL
    FAILED=$((FAILED + 1))
  fi
  printf '%s  %-6s %s\n' "$result" "$tag" "$name"
  read_unicode "$work/held" && echo "    held: $(summary "$work/held")"
}

summary() {
  local lines
  lines=$(tr -cd '\n' <"$1" | wc -c)
  if ((lines <= 1)); then
    printf '%s' "$(sed -z 's/\r/\\r/g; s/\n/\\n/g' "$1")"
  else
    printf '%d lines: %s ... %s' "$lines" "$(head -n 1 "$1" | tr -d '\r')" \
      "$(tail -n 1 "$1" | tr -d '\r')"
  fi
}

read_unicode() { cliptool read-unicode >"$1" 2>/dev/null; }

# A read that the helper could not make (the clipboard held open a moment too long by
# another reader) is made again, once the clipboard is free: it says nothing of the text.
READ_TRIES=3
unicode_is() {
  local try
  for ((try = 1; try <= READ_TRIES; try++)); do
    if read_unicode "$work/got"; then
      cmp -s "$work/got" "$1"
      return
    fi
    sleep "$POLL_INTERVAL"
  done
  return 1
}

holds() {
  wait_for "$1" "$POLL_WAIT" unicode_is "$2" 2>/dev/null && return 0
  echo "    $1: expected $(summary "$2")"
  echo "    $1: came back $(summary "$work/got")"
  return 1
}

# The program's opens of the clipboard, counted in Wine's trace of its clipboard calls: those
# of the thread that polls (the trace begins each line with the thread's number).
opens() {
  local thread
  thread=$(grep -m 1 -o '^[0-9a-f]*:trace:clipboard:NtUserGetClipboardSequenceNumber ' \
    "$QUENLIX_TRACE" | cut -d : -f 1)
  grep -c "^$thread:trace:clipboard:NtUserOpenClipboard " "$QUENLIX_TRACE" || true
}

mark() {
  poll_mark
  MARK_OPENS=$(opens)
}

stays() {
  local what=$1 file=$2 max_opens=${3:-}
  local deadline=$(($(now_ns) + POLL_WAIT * 1000000000))
  until polled_since "$REST_POLLS"; do
    if ! unicode_is "$file"; then
      echo "    $what: expected to stay $(summary "$file")"
      echo "    $what: changed to $(summary "$work/got")"
      return 1
    fi
    if (($(now_ns) > deadline)); then
      echo "    $what: the program did not poll $REST_POLLS times in ${POLL_WAIT}s"
      return 1
    fi
    sleep "$POLL_INTERVAL"
  done
  unicode_is "$file" || {
    echo "    $what: came back $(summary "$work/got") after $REST_POLLS polls"
    return 1
  }
  [ -z "$max_opens" ] && return 0
  local opened=$(($(opens) - MARK_OPENS))
  ((opened <= max_opens)) && return 0
  echo "    $what: the program opened the clipboard $opened times in $REST_POLLS polls"
  return 1
}
