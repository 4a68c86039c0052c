#!/usr/bin/env bash
# A clean history of SIZE MiB (default 200) in 40 runs: the time and the peak memory of one
# trashing event's append to it and of one reading of it, beside cat reading the file once.
# Usage: history_append.sh [SIZE]   BUILD names the build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-200}
build=${BUILD:-build}
cmake --build "$build" --target history_bench >/dev/null
bench="$PWD/$build/bench/history_bench"
source bench/lib.sh
make_work kv-history-bench.XXXXXX

# 40 runs of equal size, each file line about 110 bytes.
lines=$((size * 1048576 / 40 / 110))
awk -v runs=40 -v lines="$lines" 'BEGIN {
  for (r = 0; r < runs; ++r) {
    id = sprintf("20260101-0000%02d-%04x", r, r)
    printf "run %s 2026-01-01T00:00:%02d file-event /srv\n", id, r
    for (i = 0; i < lines; ++i)
      printf "file /home/u/.local/share/Trash f%09d.tmp /srv/projects/build/output/f%09d.tmp 100 2049 %d 1765619412123456789\n", i, i, 1000000 + i
    printf "end %s\n", id
  }
}' >"$work/history"
cp "$work/history" "$work/copy"
peak() { /usr/bin/time -f '%e s, %M KiB' "$@" 2>&1 >/dev/null | tail -1; }
echo "history: $(du -m "$work/history" | cut -f1) MiB; load (1 min): $(cut -d' ' -f1 /proc/loadavg)"
echo "append one run: $(peak "$bench" --append "$work/history")"
echo "read the history: $(peak "$bench" --read "$work/history")"
echo "cat, for scale: $(peak cat "$work/copy")"
