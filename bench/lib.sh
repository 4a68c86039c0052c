# Sourced by the benchmark scripts: their temporary folder and the timing helpers they share.

# Sets work to a new folder named after the template $1 under KV_BENCH_DIR (else TMPDIR, else
# /tmp), removed when the script exits.
make_work() {
  work=$(mktemp -d "${KV_BENCH_DIR:-${TMPDIR:-/tmp}}/$1")
  trap 'rm -rf "$work"' EXIT
}

now() { date +%s%N; }
# Runs a command, its output to the file OUT; prints the wall-clock nanoseconds.
timed() {
  local out=$1 t0 t1
  shift
  t0=$(now); "$@" >"$out" 2>&1 || true; t1=$(now)
  echo $((t1 - t0))
}
# One round of run_ours and run_theirs, taking turns to go first (round $1); the times go
# to the arrays ours and theirs, our output to $work/out.
race() {
  if (($1 % 2 == 0)); then
    ours+=("$(timed "$work/out" run_ours)"); theirs+=("$(timed /dev/null run_theirs)")
  else
    theirs+=("$(timed /dev/null run_theirs)"); ours+=("$(timed "$work/out" run_ours)")
  fi
}
# Wall-clock seconds, then user + system CPU seconds (its children included) of one command,
# its output dropped; an empty line when it failed, its first error line on stderr.
measure() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>"$work/err"; } 2>&1) || { echo "$1 failed: $(head -1 "$work/err")" >&2; echo ""; return; }
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<<"$t"
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'; }
# The median of nanosecond counts, in milliseconds with two decimals.
median_ms() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.2f", m/1e6}'; }
# Nanoseconds as seconds with three decimals.
secs() { awk -v n="$1" 'BEGIN { printf "%.3f", n / 1e9 }'; }
