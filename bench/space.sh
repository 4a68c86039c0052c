#!/usr/bin/env bash
# The Space window over two years of daily runs of 1,000 folders (730,000 statistics rows),
# beside Analyze of 100,000 files, offscreen. Prints the times and
# "ratio space/analyze100k: X.XX" (goal at most 1.00), each beside the 1-minute load.
# Usage: space.sh [FOLDERS DAYS]; BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
source bench/lib.sh
cmake --build "$build" --target space_bench >/dev/null
make_work kv-space-bench.XXXXXX
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
"$build/bench/space_bench" "$work" "$@" | while IFS= read -r line; do
  echo "$line   (load $(cut -d' ' -f1 /proc/loadavg))"
done
