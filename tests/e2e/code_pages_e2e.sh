#!/usr/bin/env bash
# Quenlix.exe end to end on the ANSI code page of one more locale, in one Wine session on the
# prefix that the locale suites share: a copied text is expanded once and only its first line,
# the program's own list stays, a text copied again right after its list stays as copied, and
# a text in the locale's own script keeps every character. In one locale also the marks with
# which password managers keep a copy from clipboard programs.
#
# usage: code_pages_e2e.sh LOCALE QUENLIX_EXE CLIPTOOL_EXE [WORK_DIR]
#   LOCALE        ru_RU (1251), tr_TR (1254), zh_CN (936), zh_TW (950) or ko_KR (949)
#   QUENLIX_EXE   the program under test: the one out of the release zip, or any build of it
#   CLIPTOOL_EXE  the tests' helper, quenlix-cliptool.exe of the windows preset
#   WORK_DIR      the Wine prefix, shared with the locale suites and kept between runs, the texts
#                 and the program's trace; a locales folder beside CLIPTOOL_EXE by default
# Every check prints PASS or FAIL and what the clipboard held.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"
# shellcheck source-path=SCRIPTDIR source=clipboard_checks.sh
. "$here/clipboard_checks.sh"

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 ru_RU|tr_TR|zh_CN|zh_TW|ko_KR QUENLIX_EXE CLIPTOOL_EXE [WORK_DIR]" >&2
  exit 2
fi
locale=$1
EXE=$2
CLIPTOOL=$3
work=${4:-$(dirname "$CLIPTOOL")/locales}
require_files code-pages "$EXE" "$CLIPTOOL"
require_tools code-pages Xvfb wine wineserver xclip xdotool iconv cmp

# Bounds of the waits, in seconds; the program polls once a second.
SHOW_WAIT=20   # from the start of Quenlix.exe to its status window on screen
POLL_WAIT=12   # from a copy to the program's answer, or to the polls counted after it
TEXT_WAIT=2    # from the status window on screen to its text read back
HIDE_WAIT=8    # from a status text on screen to the window hidden again
END_WAIT=12    # from the close message to the end of the process
REST_POLLS=3   # a text that must stay is watched for this many of the program's polls

IDC_TEXT=1000
A=https://example.com

# Per locale: the ANSI code page Wine must give, iconv's name for it, and an address in the
# locale's own script, "{}" where its range goes. On 936 and 950 its last character has a "~" (7E) as second byte, which
# is no range's separator.
marks=no
case $locale in
  ru_RU) WANT_ACP=1251 charset=CP1251 own="$A/фото{}.jpg" marks=yes ;;
  tr_TR) WANT_ACP=1254 charset=CP1254 own="$A/ığüşöç{}.jpg" ;;
  zh_CN) WANT_ACP=936 charset=CP936 own="$A/图片{}亊.jpg" ;;
  zh_TW) WANT_ACP=950 charset=CP950 own="$A/圖片{}才.jpg" ;;
  ko_KR) WANT_ACP=949 charset=CP949 own="$A/사진{}.jpg" ;;
  *)
    echo "code-pages: unknown locale '$locale': ru_RU, tr_TR, zh_CN, zh_TW or ko_KR" >&2
    exit 2
    ;;
esac
SESSION_LOCALE=(LC_ALL="$locale.UTF-8")

texts=$work/texts-$locale
trace=$work/trace-$locale
rm -rf "$texts"
mkdir -p "$texts"

# --- texts --------------------------------------------------------------------------------

# text NAME TEXT: a file with the text, UTF-8, no line end, and NAME.x with LF for CR LF, as
# an X program copies it.
text() {
  printf '%s' "$2" >"$texts/$1"
  tr -d '\r' <"$texts/$1" >"$texts/$1.x"
}
# list NAME LINE...: the list as a Unicode program pastes it, each line ended by CR LF.
list() {
  local name=$1
  shift
  printf '%s\r\n' "$@" >"$texts/$name"
}
# range NAME ADDRESS FIRST LAST: ADDRESS with "{}" where the numbers go, FIRST-LAST in its
# place, and the list of the numbers FIRST to LAST as seq's format %02g or %g writes them.
range() {
  local name=$1 address=$2 format=%g lines
  [ "${#3}" = 2 ] && format=%02g
  text "$name" "${address/\{\}/$3-$4}"
  mapfile -t lines < <(seq -f "${address/\{\}/$format}" "$3" "$4")
  list "$name.list" "${lines[@]}"
}

range first-line "$A/img{}.jpg" 1 3
printf '\r\nsee above' >>"$texts/first-line"
printf '\nsee above' >>"$texts/first-line.x"
range two-ranges "$A/10-12/img{}.jpg" 01 03
range dated "$A/2021-05-04/img{}.jpg" 01 20
range again "$A/img{}.jpg" 4 6
range own "$own" 1 3
iconv -f UTF-8 -t "$charset" "$texts/own.list" >"$texts/own.list.ansi"
text other 'hello'
text clip-0 'CLIP 0'
text clip-1 'Clip 1'
text neutral 'e2e'

# --- what the test sees: clipboard_checks.sh ------------------------------------------------

copy_unicode() {
  local name=$1
  shift
  cliptool write-unicode "$texts/$name" "$@"
}

# An xclip that owns the X selection ends by itself when Wine takes it back.
copy_x() {
  xclip -quiet -selection clipboard -t UTF8_STRING -i "$texts/$1.x" >/dev/null 2>&1 &
  session_track $!
}

# --- cases --------------------------------------------------------------------------------

# Only the first line counts: its list, without the second line.
first_line() { "$1" first-line && holds "the first line's list" "$texts/first-line.list"; }

# The list is the program's own: it stays, and the polls after it open the clipboard at most
# once: where the clipboard's number moves after the write has closed it (Wine's X side takes
# the list over), the program reads its list back once, knows it for a list, and rests.
keeps_first_list() {
  copy_unicode "$1" && holds "the first list" "$texts/$1.list" || return 1
  mark
  stays "the first list" "$texts/$1.list" 1
}

# Copied again right after its list: read once, left as copied.
copied_again_stays() {
  copy_unicode again && holds "the list" "$texts/again.list" || return 1
  copy_unicode again && mark && stays "the text copied again" "$texts/again" 1
}

# After another copy that the program has read, the same text is a new copy.
expanded_after_another_copy() {
  copy_unicode other && mark &&
    wait_for "a poll after the other copy" "$POLL_WAIT" polled_since 1 || return 1
  copy_unicode again && holds "the list" "$texts/again.list"
}

# The locale's own script, both as the Unicode form and as the code page's bytes.
own_script() {
  "$1" own && holds "the list" "$texts/own.list" || return 1
  cliptool read "$work/got.ansi" && cmp -s "$work/got.ansi" "$texts/own.list.ansi" &&
    return 0
  echo "    CF_TEXT: expected $(od -An -tx1 "$texts/own.list.ansi" | head -n 2 | tr -s ' \n' ' ')"
  echo "    CF_TEXT: came back $(od -An -tx1 "$work/got.ansi" | head -n 2 | tr -s ' \n' ' ')"
  return 1
}

# marked NAME MARK...: a copy that carries the marks stays as copied, read at most once.
marked() {
  local name=$1
  shift
  range "$name" "$A/$name{}.jpg" 1 3
  copy_unicode "$name" "$@" && mark && stays "the marked copy" "$texts/$name" 1
}

# unmarked NAME MARK...: a copy that carries no mark that counts is expanded.
unmarked() {
  local name=$1
  shift
  range "$name" "$A/$name{}.jpg" 1 3
  copy_unicode "$name" "$@" && holds "the list" "$texts/$name.list"
}

# --- the status window --------------------------------------------------------------------

window_text_is() {
  cliptool window-text "$IDC_TEXT" >"$work/window-text" 2>/dev/null &&
    printf '%s' "$1" | cmp -s - "$work/window-text"
}

# A control word in capitals shows its status text; the program reads nothing until it hides.
status_text() {
  copy_unicode "$1" &&
    wait_for "the status window after $1" "$POLL_WAIT" x_shown || return 1
  wait_for "the status text '$2'" "$TEXT_WAIT" window_text_is "$2"
  local ok=$?
  wait_for "the status window to hide" "$HIDE_WAIT" x_hidden && return $ok
}

# --- run ----------------------------------------------------------------------------------

trap session_end EXIT
trap 'exit 130' INT TERM

suite_started=$(now_ns)
if ! session_start "$work"; then
  echo "code-pages: the Wine session did not start (Xvfb's log: $work/xvfb.log)" >&2
  exit 1
fi
acp=$(cliptool acp)
echo "code-pages: $locale: code page $acp, DISPLAY $DISPLAY, prefix $WINEPREFIX"
if [ "$acp" != "$WANT_ACP" ]; then
  echo "code-pages: Wine gives code page $acp, not $WANT_ACP: is $locale.UTF-8 generated" \
    "(scripts/setup)?" >&2
  exit 1
fi

copy_unicode neutral || exit 1
quenlix_start "$EXE" "$trace"
if ! wait_for "the status window of Quenlix.exe" "$SHOW_WAIT" x_shown ||
  ! wait_for "the status window to hide" "$HIDE_WAIT" x_hidden; then
  echo "code-pages: Quenlix.exe did not show and hide its status window" >&2
  exit 1
fi

# No text follows itself but where that is the case.
check "$locale" "two lines, Unicode: the first line's list" first_line copy_unicode
check "$locale" "two ranges: the first list stays" keeps_first_list two-ranges
check "$locale" "a dated folder: its 20 addresses stay" keeps_first_list dated
check "$locale" "own script, Unicode: the list in both forms" own_script copy_unicode
check "$locale" "two lines from X: the first line's list" first_line copy_x
check "$locale" "copied again right after its list: stays as copied" copied_again_stays
check "$locale" "copied again after another copy: expanded" expanded_after_another_copy
check "$locale" "own script from X: the list in both forms" own_script copy_x

# The marks are the same on every code page: one locale checks them.
if [ "$marks" = yes ]; then
  check "$locale" "ExcludeClipboardContentFromMonitorProcessing: stays" \
    marked exclude ExcludeClipboardContentFromMonitorProcessing=1
  check "$locale" "Clipboard Viewer Ignore: stays" marked viewer 'Clipboard Viewer Ignore=1'
  check "$locale" "CanIncludeInClipboardHistory 0: stays" marked history CanIncludeInClipboardHistory=0
  check "$locale" "CanUploadToCloudClipboard 0: stays" marked cloud CanUploadToCloudClipboard=0
  check "$locale" "no mark: expanded" unmarked plain
  check "$locale" "CanIncludeInClipboardHistory 1: expanded" unmarked allowed CanIncludeInClipboardHistory=1
fi

# ASCII capitals lower to ASCII, also where the code page has a dotless i.
if [ "$locale" = tr_TR ]; then
  check "$locale" "CLIP 0 in capitals: paused" status_text clip-0 'Expansion mode is paused.'
  check "$locale" "Clip 1: expanding again" status_text clip-1 'Expansion mode is on.'
fi

cliptool close
quenlix_wait_exit "$END_WAIT"
check "$locale" "the close message ends it with exit code 0" test "${QUENLIX_EXIT:-none}" = 0

echo "$locale: $PASSED passed, $FAILED failed ($((($(now_ns) - suite_started) / 1000000000)) s)"
[ "$FAILED" -eq 0 ]
