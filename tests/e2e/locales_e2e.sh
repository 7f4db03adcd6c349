#!/usr/bin/env bash
# Quenlix.exe end to end in one locale of three, each a Wine session of its own: texts beyond
# the ANSI code page come back with every character, copied as a Unicode program does or from
# X, and read back either way; the status window speaks the user's language.
#
# usage: locales_e2e.sh SETTING QUENLIX_EXE CLIPTOOL_EXE [WORK_DIR]
#   SETTING       japanese  LC_ALL=ja_JP.UTF-8: Japanese messages, code page 932
#                 english   LC_ALL=en_US.UTF-8: English messages, code page 1252
#                 mixed     LANG and LC_MESSAGES en_US.UTF-8, LC_CTYPE ja_JP.UTF-8: English
#                           messages, code page 932
#   QUENLIX_EXE   the program under test: the one out of the release zip, or any build of it
#   CLIPTOOL_EXE  the tests' helper, quenlix-cliptool.exe of the windows preset
#   WORK_DIR      the Wine prefix, kept between runs, the texts of the run and the program's
#                 trace; a locales folder beside CLIPTOOL_EXE by default
# Every check prints PASS or FAIL, and a failed one what came back.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 japanese|english|mixed QUENLIX_EXE CLIPTOOL_EXE [WORK_DIR]" >&2
  exit 2
fi
setting=$1
EXE=$2
CLIPTOOL=$3
work=${4:-$(dirname "$CLIPTOOL")/locales}
require_files locales "$EXE" "$CLIPTOOL"
require_tools locales Xvfb wine wineserver xclip xdotool iconv cmp

# Bounds of the waits, in seconds; the program polls once a second.
SHOW_WAIT=20   # from the start of Quenlix.exe to its status window on screen
POLL_WAIT=12   # from a copy to the program's answer on the clipboard or in its window
TEXT_WAIT=2    # from the status window on screen to its text read back
HIDE_WAIT=8    # from a status text on screen to the window hidden again
END_WAIT=12    # from the close message to the end of the process
REST_TIME=3    # how long a text that must be left alone is watched (three polls)

IDC_TEXT=1000
IDCANCEL=2

# Per setting: the Unix locale, what Wine must make of it (ANSI code page, UI language) and
# the language of the status texts.
case $setting in
  japanese)
    SESSION_LOCALE=(LC_ALL=ja_JP.UTF-8)
    WANT_ACP=932 WANT_UI=0411 language=japanese
    ;;
  english)
    SESSION_LOCALE=(LC_ALL=en_US.UTF-8)
    WANT_ACP=1252 WANT_UI=0409 language=english
    ;;
  mixed)
    SESSION_LOCALE=(LANG=en_US.UTF-8 LC_MESSAGES=en_US.UTF-8 LC_CTYPE=ja_JP.UTF-8)
    WANT_ACP=932 WANT_UI=0409 language=english
    ;;
  *)
    echo "locales: unknown setting '$setting': japanese, english or mixed" >&2
    exit 2
    ;;
esac

# The status texts, as the user reads them; the version is the release's. Two blanks follow
# the version in the Japanese start-up text.
if [ "$language" = japanese ]; then
  START_TEXT='Quenlix ver1.3  を起動しました。'
  EXPAND_TEXT='"展開モード" です。'
  PAUSE_TEXT='"展開モード" を一時停止します。'
  QUIT_TEXT='Quenlix を終了しますか'
  CANCEL_TEXT='ｷｬﾝｾﾙ'
else
  START_TEXT='Quenlix ver1.3 has started.'
  EXPAND_TEXT='Expansion mode is on.'
  PAUSE_TEXT='Expansion mode is paused.'
  QUIT_TEXT='Quit Quenlix?'
  CANCEL_TEXT='Cancel'
fi

texts=$work/texts-$setting
trace=$work/trace-$setting
rm -rf "$texts"
mkdir -p "$texts"

# --- texts --------------------------------------------------------------------------------

# text NAME TEXT: a file with the text, UTF-8, no line end.
text() { printf '%s' "$2" >"$texts/$1"; }
# list NAME LINE...: the list as a Unicode program pastes it, each line ended by CR LF, and
# NAME.x as an X program pastes it, each line ended by LF.
list() {
  local name=$1
  shift
  printf '%s\r\n' "$@" >"$texts/$name"
  printf '%s\n' "$@" >"$texts/$name.x"
}
# shown FILE: its text on one line, CR and LF spelled out; of a long text its beginning.
SHOWN_MAX=600
shown() {
  head -c "$SHOWN_MAX" "$1" | sed -z 's/\r/\\r/g; s/\n/\\n/g'
  local bytes
  bytes=$(wc -c <"$1")
  if ((bytes > SHOWN_MAX)); then printf ' ... (%d bytes in all)' "$bytes"; fi
}

# case NAME COPIED LINE...: copying COPIED leaves exactly these lines on the clipboard; with
# no lines it leaves COPIED as it was.
CASES=()
case_of() {
  local name=$1 copied=$2
  shift 2
  text "$name" "$copied"
  if [ $# -eq 0 ]; then
    cp "$texts/$name" "$texts/$name.list"
    cp "$texts/$name" "$texts/$name.list.x"
  else
    list "$name.list" "$@"
  fi
  CASES+=("$name")
}

# Each address keeps every character it had; the range rules are those of the ASCII texts.
A=https://example.com
case_of emoji "$A/😀img1-3.jpg" "$A/😀img1.jpg" "$A/😀img2.jpg" "$A/😀img3.jpg"
case_of hangul "$A/위키1-3.png" "$A/위키1.png" "$A/위키2.png" "$A/위키3.png"
# U+301C, which code page 932 lacks (its wave dash is U+FF5E)
case_of wave-dash "$A/〜a1-3.jpg" "$A/〜a1.jpg" "$A/〜a2.jpg" "$A/〜a3.jpg"
case_of accent "$A/café1-3.jpg" "$A/café1.jpg" "$A/café2.jpg" "$A/café3.jpg"
case_of kanji "$A/画像1-3.jpg" "$A/画像1.jpg" "$A/画像2.jpg" "$A/画像3.jpg"
# a letter range after a Greek capital: the letters a to c, each with 01 and 02
case_of omega-letters "$A/Ω/a01-c02.png" "$A/Ω/a01.png" "$A/Ω/a02.png" "$A/Ω/b01.png" \
  "$A/Ω/b02.png" "$A/Ω/c01.png" "$A/Ω/c02.png"
# Full-width digits are no range, but a best-fit conversion to code page 1252 makes them one.
case_of full-width-digits "$A/img１-３.jpg"
# The list of the last range has the first range on its first line, but it is the program's
# own list: it stays as made.
case_of two-ranges "$A/😀10-11/img1-2.jpg" "$A/😀10-11/img1.jpg" "$A/😀10-11/img2.jpg"

# ansi_case_of NAME COPIED LINE...: the same for a text that an ANSI program copies as
# CF_TEXT, given as code page 932 bytes (ASCII in every setting), whose list's CF_TEXT holds
# exactly these bytes, as it always has.
ANSI_CASES=()
ansi_case_of() {
  local name=$1 copied=$2
  shift 2
  printf '%s' "$copied" >"$texts/$name.ansi"
  printf '%s\r\n' "$@" >"$texts/$name.list.ansi"
  iconv -f CP932 -t UTF-8 "$texts/$name.ansi" >"$texts/$name"
  iconv -f CP932 -t UTF-8 "$texts/$name.list.ansi" >"$texts/$name.list"
  tr -d '\r' <"$texts/$name.list" >"$texts/$name.list.x"
  ANSI_CASES+=("$name")
}

ansi_case_of ascii "$A/img1-3.jpg" "$A/img1.jpg" "$A/img2.jpg" "$A/img3.jpg"
if [ "$WANT_ACP" = 932 ]; then
  # 87 90 and 81 E0 are both U+2252: the list keeps 87 90 as copied.
  image=$(printf '%s' '画像' | iconv -f UTF-8 -t CP932)
  nearly_equal=$'\x87\x90'
  ansi_case_of shift-jis "$A/$image${nearly_equal}10-11/img1-2.jpg" \
    "$A/$image${nearly_equal}10-11/img1.jpg" "$A/$image${nearly_equal}10-11/img2.jpg"
fi

# --- what the test sees -------------------------------------------------------------------

PASSED=0
FAILED=0

# check NAME COMMAND...: one line, PASS or FAIL; COMMAND says what was wrong.
check() {
  local name=$1 result=PASS
  shift
  if "$@"; then
    PASSED=$((PASSED + 1))
  else
    result=FAIL
    FAILED=$((FAILED + 1))
  fi
  printf '%s  %-8s %s\n' "$result" "$setting" "$name"
}

# same WHAT EXPECTED_FILE GOT_FILE: both hold the same bytes, or it says what came back.
same() {
  cmp -s "$2" "$3" && return 0
  echo "    $1: expected $(shown "$2")"
  echo "    $1: came back $(shown "$3")"
  return 1
}

read_unicode() { cliptool read-unicode >"$1" 2>/dev/null; }

# answer COPIED FILE: waits for the program's answer to the text of COPIED and keeps in FILE
# the clipboard's Unicode text once it no longer changes from one poll to the next: read
# before and after a whole poll of the program, it is the same. A text that is to be left
# alone is watched for a few polls; any other until it has gone.
answer() {
  local copied=$1 got=$2 bound=$POLL_WAIT
  cmp -s "$copied" "$copied.list" && bound=$REST_TIME
  local end=$(($(now_ns) + bound * 1000000000))
  while (($(now_ns) < end)); do
    read_unicode "$got" && ! cmp -s "$got" "$copied" && ! cmp -s "$got" "$work/before" && break
    sleep "$POLL_INTERVAL"
  done
  wait_for "the clipboard to settle" "$POLL_WAIT" settled "$got" && return 0
  echo "    the clipboard kept changing"
  return 1
}

# settled FILE: the clipboard's Unicode text, kept in FILE, is the same after a whole poll of
# the program as before it.
settled() {
  poll_mark
  read_unicode "$work/earlier" &&
    wait_for "a poll of Quenlix.exe" "$POLL_WAIT" polled_since 1 &&
    read_unicode "$1" && cmp -s "$1" "$work/earlier"
}

# read_back NAME: after copying NAME, the list both as a Unicode program and as an X program
# pastes it, and with NAME.ansi as an ANSI program pastes it too.
read_back() {
  local name=$1 got=$work/got ok=0
  answer "$texts/$name" "$got" || ok=1
  same "CF_UNICODETEXT" "$texts/$name.list" "$got" || ok=1
  cp "$got" "$work/before"
  xclip -selection clipboard -o -t UTF8_STRING >"$work/got.x" 2>/dev/null
  same "UTF8_STRING from X" "$texts/$name.list.x" "$work/got.x" || ok=1
  if [ -f "$texts/$name.ansi" ]; then
    cliptool read "$work/got.ansi" || ok=1
    same "CF_TEXT" "$texts/$name.list.ansi" "$work/got.ansi" || ok=1
  fi
  return $ok
}

copy_unicode() { cliptool write-unicode "$texts/$1"; }

# An xclip that owns the X selection ends by itself when Wine takes it back.
copy_x() {
  xclip -quiet -selection clipboard -t UTF8_STRING -i "$texts/$1" >/dev/null 2>&1 &
  session_track $!
}

unicode_case() { copy_unicode "$1" && read_back "$1"; }
x_case() { copy_x "$1" && read_back "$1"; }
ansi_case() { cliptool write "$texts/$1.ansi" && read_back "$1"; }

# --- the status window --------------------------------------------------------------------

window_text_is() {
  cliptool window-text "$1" >"$work/window-text" 2>/dev/null &&
    printf '%s' "$2" | cmp -s - "$work/window-text"
}

# shows_text WHAT ID TEXT: control ID of the window on screen comes to read TEXT.
shows_text() {
  wait_for "$1 on screen" "$POLL_WAIT" x_shown || return 1
  wait_for "$1" "$TEXT_WAIT" window_text_is "$2" "$3" 2>/dev/null && return 0
  echo "    $1: expected '$3'"
  echo "    $1: came back '$(cat "$work/window-text")'"
  return 1
}

status_text() {
  copy_unicode "$1" || return 1
  shows_text "the status text after $1" "$IDC_TEXT" "$2"
  local ok=$?
  wait_for "the status window to hide" "$HIDE_WAIT" x_hidden && return $ok
}

quit_question() {
  copy_unicode clip-end || return 1
  shows_text "the quit question" "$IDC_TEXT" "$QUIT_TEXT"
  local ok=$?
  shows_text "the cancel button" "$IDCANCEL" "$CANCEL_TEXT" || ok=1
  cliptool command "$IDCANCEL" &&
    wait_for "the status window to hide after cancel" "$HIDE_WAIT" x_hidden && return $ok
}

text neutral 'e2e'
text clip-0 'clip 0'
text clip-1 'clip 1'
text clip-end 'clip end'

# --- run ----------------------------------------------------------------------------------

trap session_end EXIT
trap 'exit 130' INT TERM

suite_started=$(now_ns)
if ! session_start "$work"; then
  echo "locales: the Wine session did not start (Xvfb's log: $work/xvfb.log)" >&2
  exit 1
fi
acp=$(cliptool acp)
ui=$(cliptool ui-language)
echo "locales: $setting: ${SESSION_LOCALE[*]}: code page $acp, UI language $ui," \
  "DISPLAY $DISPLAY, prefix $WINEPREFIX"
if [ "$acp $ui" != "$WANT_ACP $WANT_UI" ]; then
  echo "locales: Wine gives code page $acp and UI language $ui, not $WANT_ACP and" \
    "$WANT_UI: are en_US.UTF-8 and ja_JP.UTF-8 generated (scripts/setup)?" >&2
  exit 1
fi

copy_unicode neutral || exit 1
cp "$texts/neutral" "$work/before"
quenlix_start "$EXE" "$trace"
if ! wait_for "the status window of Quenlix.exe" "$SHOW_WAIT" x_shown; then
  echo "locales: Quenlix.exe did not show its status window" >&2
  exit 1
fi
check "start-up text" shows_text "the start-up text" "$IDC_TEXT" "$START_TEXT"
wait_for "the status window to hide" "$HIDE_WAIT" x_hidden || exit 1

for name in "${CASES[@]}"; do
  check "$name copied as CF_UNICODETEXT" unicode_case "$name"
done
# in the same order again, so that no text follows itself
for name in "${CASES[@]}"; do
  check "$name copied from X" x_case "$name"
done

for name in "${ANSI_CASES[@]}"; do
  check "$name copied as CF_TEXT" ansi_case "$name"
done

check "clip 0: the paused text" status_text clip-0 "$PAUSE_TEXT"
check "clip 1: the expansion text" status_text clip-1 "$EXPAND_TEXT"
check "clip end: the quit question and its cancel button" quit_question

cliptool close
quenlix_wait_exit "$END_WAIT"
check "the close message ends it with exit code 0" test "${QUENLIX_EXIT:-none}" = 0

echo "$setting: $PASSED passed, $FAILED failed ($((($(now_ns) - suite_started) / 1000000000)) s)"
[ "$FAILED" -eq 0 ]
