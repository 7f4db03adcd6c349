#!/usr/bin/env bash
# Line mode of quenlix-expand against the floor of moving the same bytes (cat of its output)
# and against bash brace expansion making the same lines: 20,000 addresses, each with a range
# of 100, so 2,000,000 lines of about 80 MB into /dev/null. Then the peak memory for that
# input and for ten times as much. With a second build, such as one of an earlier commit, its
# command runs in the same hyperfine run, side by side, and is measured the same way.
#   bash tests/bench/cli_line_mode.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
#   (BUILD_DIR: a native build, build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/native}
runs=${2:-15}
command=$(realpath "$build/quenlix-expand")
baseline=${3:+$(realpath "$3/quenlix-expand")}
work=$(mktemp -d)
# hyperfine hands each command to a shell: the paths go in quoted, blanks and all.
quoted_command=$(printf %q "$command")
quoted_work=$(printf %q "$work")
trap 'rm -rf "$work"' EXIT

addresses=20000
# One address per line, numbered 00001 to 20000, each with the range photo001-100.
for ((n = 1; n <= addresses; n++)); do
  printf 'https://example.com/p/%05d/photo001-100.jpg\n' "$n"
done >"$work/input"
for ((copy = 0; copy < 10; copy++)); do cat "$work/input"; done >"$work/input10"
"$command" --code-page 65001 "$work/input" >"$work/output"
brace="for n in {00001..$addresses}; do printf '%s\n' https://example.com/p/\$n/photo{001..100}.jpg; done"
bash -c "$brace" | cmp - "$work/output"
echo "$(wc -l <"$work/output") lines, $(stat -c %s "$work/output") bytes"

baseline_run=()
if [ -n "$baseline" ]; then
  "$baseline" --code-page 65001 "$work/input" | cmp - "$work/output"
  baseline_run=(-n baseline "$(printf %q "$baseline") --code-page 65001 $quoted_work/input >/dev/null")
fi
hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" \
  -n cat "cat $quoted_work/output >/dev/null" \
  -n quenlix-expand "$quoted_command --code-page 65001 $quoted_work/input >/dev/null" \
  "${baseline_run[@]}" \
  -n bash "bash -c \"$brace\" >/dev/null"
python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
cat, ours, bash = results["cat"], results["quenlix-expand"], results["bash"]
print(f"medians: cat {cat*1000:.1f} ms, quenlix-expand {ours*1000:.1f} ms, bash {bash*1000:.1f} ms")
print(f"quenlix-expand / cat = {ours/cat:.2f}   quenlix-expand / bash = {ours/bash:.2f}")
if "baseline" in results:
    base = results["baseline"]
    print(f"baseline {base*1000:.1f} ms: baseline / cat = {base/cat:.2f}")
PY

for name in quenlix-expand ${baseline:+baseline}; do
  run=$command
  [ "$name" = baseline ] && run=$baseline
  for input in input input10; do
    peak=$( { /usr/bin/time -f %M "$run" --code-page 65001 "$work/$input" >/dev/null; } 2>&1 )
    echo "$name: peak memory, $(stat -c %s "$work/$input") bytes of input: $peak KB"
  done
done
