#!/usr/bin/env bash
# Cleans a folder of N files (default 100,000) for good with Kelvane's clean run and, on an
# identical copy, with `find DIR -maxdepth 1 -type f -delete`; best of R rounds (default 3)
# each. The last line is the ratio of the two wall-clock times; the line before it compares
# CPU time, which other work on the machine disturbs less. Usage: clean_vs_find.sh [N] [R]
# BUILD names the build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-100000}
rounds=${2:-3}
build=${BUILD:-build}
cmake --build "$build" --target clean_run_bench >/dev/null
bench="$build/bench/clean_run_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-clean-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work/src" "$n" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(root, "sub"))
open(os.path.join(root, "sub", "kept"), "w").close()
data = b"x" * 100
for i in range(n):
    with open(os.path.join(root, "file%06d.tmp" % i), "wb") as f:
        f.write(data)
PY

# Wall-clock seconds, then user + system CPU seconds of one command.
measure() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<<"$t"
}
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }
best_clean="" best_find="" cpu_clean="" cpu_find=""
for ((r = 0; r < rounds; r++)); do
  rm -rf "$work/a" "$work/b"
  cp -a "$work/src" "$work/a"
  cp -a "$work/src" "$work/b"
  sync
  # Alternate which one runs first, so neither always meets a warmer cache.
  if ((r % 2 == 0)); then
    read -r c cc < <(measure "$bench" "$work/a")
    read -r f fc < <(measure find "$work/b" -maxdepth 1 -type f -delete)
  else
    read -r f fc < <(measure find "$work/b" -maxdepth 1 -type f -delete)
    read -r c cc < <(measure "$bench" "$work/a")
  fi
  left_a=$(find "$work/a" -maxdepth 1 -type f | wc -l)
  left_b=$(find "$work/b" -maxdepth 1 -type f | wc -l)
  if [[ $left_a -ne 0 || $left_b -ne 0 || ! -e $work/a/sub/kept ]]; then
    echo "files left: clean $left_a, find $left_b" >&2
    exit 1
  fi
  echo "round $r: clean $c s (cpu $cc s), find $f s (cpu $fc s)"
  best_clean=$(best "$best_clean" "$c"); best_find=$(best "$best_find" "$f")
  cpu_clean=$(best "$cpu_clean" "$cc"); cpu_find=$(best "$cpu_find" "$fc")
done
echo "files: $n"
awk -v c="$cpu_clean" -v f="$cpu_find" 'BEGIN { printf "cpu ratio clean/find: %.2f\n", c / f }'
awk -v c="$best_clean" -v f="$best_find" 'BEGIN { printf "ratio clean/find: %.2f\n", c / f }'
