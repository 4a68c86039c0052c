#!/usr/bin/env bash
# The options for timers, on the disk's file system; medians of R rounds, the two runs of a
# pair taking turns to go first.
#   report: `kelvane -auto=file -rc=off -drive=ROOT --report=FILE '*.tmp'` deleting every file
#           of a tree of FILES files (ten a folder), beside the same event without --report,
#           each round on fresh hard-linked copies of one tree
#   dry run: `kelvane -auto=file --dry-run -drive=ROOT '*.tmp'` over the same tree beside the
#           drive file search the real run does (search_bench: the engine's search, counting)
# Usage: report_and_dry_run.sh [FILES] [R]     (defaults 1000000 3)
# BUILD names the build folder (default build/); KV_BENCH_DIR where the trees go.
# The 1-minute load is printed beside every figure: on a shared machine it moves them.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-1000000}
rounds=${2:-3}
build=${BUILD:-build}
cmake --build "$build" --target kelvane event_tree_bench search_bench >/dev/null
kelvane=$(realpath "$build/kelvane")
source bench/lib.sh
make_work kv-report-bench.XXXXXX
mkdir -p "$work/data" "$work/config"

headless() {
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$kelvane" "$@"
}
load() { cut -d' ' -f1 /proc/loadavg; }
fresh() { # fresh hard-linked copies a and b of $1
  rm -rf "$1/a" "$1/b"; cp -al "$1/src" "$1/a"; cp -al "$1/src" "$1/b"
  find "$1/a" "$1/b" -name '*.nothing' >/dev/null # both as warm as each other
  sync # the copies' links written out, so neither run waits for the other's writeback
}
ratio_line() { # the medians of ours and theirs, named $1 and $2, then the ratio line $3
  local fo ff
  fo=$(median "${ours[@]}") ff=$(median "${theirs[@]}")
  echo "$1 $(secs "$fo") s, $2 $(secs "$ff") s (medians; load $(load))"
  awk -v a="$fo" -v b="$ff" -v name="$3" 'BEGIN { printf "ratio %s: %.2f\n", name, a / b }'
}

echo "load: $(cat /proc/loadavg)"
mkdir -p "$work/f"
"$build/bench/event_tree_bench" "$work/f/src" $((files / 10)) 10 "$work/f.kvl" "$work/f.txt"

# --report beside the plain event, both deleting every file.
run_ours() { headless -auto=file -rc=off -drive="$work/f/a" --report="$work/report.json" '*.tmp'; }
run_theirs() { headless -auto=file -rc=off -drive="$work/f/b" '*.tmp'; }
ours=() theirs=()
for ((r = 0; r < rounds; r++)); do
  fresh "$work/f"
  race "$r"
  entries=$(grep -c '"result":"deleted"' "$work/report.json" || true)
  if [[ -n $(find "$work/f/a" "$work/f/b" -type f -print -quit) || "$entries" != "$files" ]]; then
    echo "report: files left, or the report holds $entries entries, not $files" >&2; exit 1
  fi
  echo "report round $r: with report $(secs "${ours[-1]}") s, plain $(secs "${theirs[-1]}") s (load $(load))"
done
ratio_line "file event of $files files: with --report" "plain" "report/plain"
rm -rf "$work/f/a" "$work/f/b" "$work/report.json"

# The dry run beside the bare search over the same tree (nothing is deleted).
run_ours() { headless -auto=file --dry-run -drive="$work/f/src" '*.tmp'; }
run_theirs() { "$build/bench/search_bench" "$work/f/src" '*.tmp'; }
ours=() theirs=()
run_ours >/dev/null 2>&1 # warm
for ((r = 0; r < rounds; r++)); do
  race "$r"
  grep -q "^Found:		$files file(s)" "$work/out" || { echo "dry run: not $files files found" >&2; exit 1; }
  echo "dry round $r: dry run $(secs "${ours[-1]}") s, search $(secs "${theirs[-1]}") s (load $(load))"
done
ratio_line "$files files: dry run" "search" "dry/search"
