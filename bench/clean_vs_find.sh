#!/usr/bin/env bash
# Cleans a folder of N files (default 100,000) for good with Kelvane's clean run and, on an
# identical (hard-linked) copy, with `find DIR -maxdepth 1 -type f -delete`, on the disk's
# file system; the two take turns going first over R rounds (default 3), medians printed.
# The last line is the ratio of the two wall-clock times; the line before it compares CPU
# time, which other work on the machine disturbs less. Usage: clean_vs_find.sh [N] [R]
# (run it at 100000 and 1000000). BUILD names the build folder (default build/);
# KV_BENCH_DIR where the files go.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-100000}
rounds=${2:-3}
build=${BUILD:-build}
cmake --build "$build" --target clean_run_bench >/dev/null
bench="$build/bench/clean_run_bench"

source bench/lib.sh
make_work kv-clean-bench.XXXXXX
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

walls_clean=() walls_find=() cpus_clean=() cpus_find=()
echo "load: $(cat /proc/loadavg)"
for ((r = 0; r < rounds; r++)); do
  rm -rf "$work/a" "$work/b"
  cp -al "$work/src" "$work/a"
  cp -al "$work/src" "$work/b"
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
  echo "round $r: clean $c s (cpu $cc s), find $f s (cpu $fc s) (load $(cut -d' ' -f1 /proc/loadavg))"
  walls_clean+=("$c") walls_find+=("$f") cpus_clean+=("$cc") cpus_find+=("$fc")
done
med_clean=$(median "${walls_clean[@]}") med_find=$(median "${walls_find[@]}")
cpu_clean=$(median "${cpus_clean[@]}") cpu_find=$(median "${cpus_find[@]}")
echo "files: $n; medians: clean $med_clean s (cpu $cpu_clean s), find $med_find s (cpu $cpu_find s)"
awk -v c="$cpu_clean" -v f="$cpu_find" 'BEGIN { printf "cpu ratio clean/find: %.2f\n", c / f }'
awk -v c="$med_clean" -v f="$med_find" 'BEGIN { printf "ratio clean/find: %.2f\n", c / f }'
