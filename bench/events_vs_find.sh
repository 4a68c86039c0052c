#!/usr/bin/env bash
# The headless events beside GNU find, on the disk's file system, each round on fresh
# hard-linked copies of one tree, the two taking turns to go first; medians of R rounds.
#   file event:   `kelvane -auto=file -rc=off -drive=ROOT '*.tmp'` deleting every file of
#                 a tree of FILES files, ten a folder, beside `find ROOT -type f -name '*.tmp' -delete`
#   folder event: `kelvane -auto=folder -rc=off LIST` over FOLDERS folders with nothing to
#                 delete (time per folder), then with one file to delete in each, beside
#                 `find F1 F2 ... -maxdepth 1 -type f -name '*.tmp' -delete` (xargs -0)
# Usage: events_vs_find.sh [FILES] [FOLDERS] [R]     (defaults 100000 100000 3)
# BUILD names the build folder (default build/); KV_BENCH_DIR where the trees go.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-100000}
folders=${2:-100000}
rounds=${3:-3}
build=${BUILD:-build}
cmake --build "$build" --target kelvane event_tree_bench >/dev/null
kelvane=$(realpath "$build/kelvane")
source bench/lib.sh
make_work kv-events-bench.XXXXXX
mkdir -p "$work/data" "$work/config"

# The program headless, with its data and settings in the work folder.
headless() {
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$kelvane" "$@"
}
round_line() { echo "$1 round $2: event $(secs "${ours[-1]}") s, find $(secs "${theirs[-1]}") s (load $(cut -d' ' -f1 /proc/loadavg))"; }
# The medians of ours and theirs, then the ratio line named $2.
ratio_line() {
  local fo ff
  fo=$(median "${ours[@]}") ff=$(median "${theirs[@]}")
  echo "$1: event $(secs "$fo") s, find $(secs "$ff") s (medians)"
  awk -v a="$fo" -v b="$ff" -v name="$2" 'BEGIN { printf "ratio %s: %.2f\n", name, a / b }'
}
fresh() { # fresh hard-linked copies a and b of $1
  rm -rf "$1/a" "$1/b"; cp -al "$1/src" "$1/a"; cp -al "$1/src" "$1/b"
  find "$1/a" "$1/b" -name '*.nothing' >/dev/null # both as warm as each other
}
left() { find "$1" -type f | wc -l; }
deleted_of_report() { awk -F'\t' '/^Deleted:/ { split($2, a, " "); print a[1] }' "$work/out" | tail -1; }

echo "load: $(cat /proc/loadavg)"
# The file event.
mkdir -p "$work/f"
"$build/bench/event_tree_bench" "$work/f/src" $((files / 10)) 10 "$work/f.kvl" "$work/f.txt"
run_ours() { headless -auto=file -rc=off -drive="$work/f/a" '*.tmp'; }
run_theirs() { find "$work/f/b" -type f -name '*.tmp' -delete; }
ours=() theirs=()
for ((r = 0; r < rounds; r++)); do
  fresh "$work/f"
  race "$r"
  n=$(deleted_of_report)
  if [[ $(left "$work/f/a") -ne 0 || $(left "$work/f/b") -ne 0 || "$n" != "$files" ]]; then
    echo "file event: files left, or the report's count $n is not $files" >&2; exit 1
  fi
  round_line "file event" "$r"
done
ratio_line "file event: $files files" "file event/find -delete"
rm -rf "$work/f"

# The folder event with nothing to delete: the same list each round.
"$build/bench/event_tree_bench" "$work/e0" "$folders" 0 "$work/e0.kvl" "$work/e0.txt"
headless -auto=folder -rc=off "$work/e0.kvl" >/dev/null 2>&1 || true # warm
empty=()
for ((r = 0; r < rounds; r++)); do
  cp "$work/e0.kvl" "$work/run.kvl"
  empty+=("$(timed /dev/null headless -auto=folder -rc=off "$work/run.kvl")")
done
fe=$(median "${empty[@]}")
echo "folder event, nothing to delete: $folders folders, $(secs "$fe") s, $(awk -v n="$fe" -v f="$folders" \
  'BEGIN { printf "%.1f", n / 1e3 / f }') us a folder (median; load $(cut -d' ' -f1 /proc/loadavg))"
rm -rf "$work/e0"

# The folder event with one file to delete in each folder.
mkdir -p "$work/e1"
"$build/bench/event_tree_bench" "$work/e1/a" "$folders" 1 "$work/e1.kvl" "$work/e1.txt"
mv "$work/e1/a" "$work/e1/src"
sed -z "s|^$work/e1/a/|$work/e1/b/|" "$work/e1.txt" >"$work/e1b.txt"
run_ours() { headless -auto=folder -rc=off "$work/run.kvl"; }
run_theirs() { xargs -0 sh -c 'exec find "$@" -maxdepth 1 -type f -name "*.tmp" -delete' find <"$work/e1b.txt"; }
ours=() theirs=()
for ((r = 0; r < rounds; r++)); do
  fresh "$work/e1"
  cp "$work/e1.kvl" "$work/run.kvl"
  race "$r"
  if [[ $(left "$work/e1/a") -ne 0 || $(left "$work/e1/b") -ne 0 ]]; then
    echo "folder event: files left" >&2; exit 1
  fi
  round_line "folder event" "$r"
done
ratio_line "folder event: $folders folders of one file" "folder event/find"
echo "load: $(cat /proc/loadavg)"
