#!/usr/bin/env bash
# Runs the fuzzer for a bounded time from the seed corpus, on a scratch copy of it.
# Every input that fails is kept in the crash folder and added to the seed corpus, so each
# later run replays it first; commit it with the fix. KV_FUZZ_SEED=n repeats a run's seed.
set -euo pipefail
fuzzer=$1 corpus=$2 crashes=$3 seconds=$4
seed=${KV_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "fuzz seed: $seed (repeat with KV_FUZZ_SEED=$seed)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/found" "$crashes"
cp -r "$corpus"/. "$work/corpus"/
status=0
"$fuzzer" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$work/found/" "$work/corpus" || status=$?
# libFuzzer names a failing input crash-, leak-, timeout- or oom- and its SHA-1.
for input in "$work/found"/{crash,leak,timeout,oom}-*; do
  [[ -e $input ]] || continue
  name=$(basename "$input")
  cp "$input" "$crashes/$name"
  cp "$input" "$corpus/$name"
  echo "fuzz: failing input kept as $crashes/$name and added to the seed corpus as $corpus/$name"
  echo "fuzz: replay it with: $fuzzer $crashes/$name"
done
if ((status)); then
  echo "fuzz: failed (status $status) with seed $seed; failing inputs are in $crashes/"
fi
exit "$status"
