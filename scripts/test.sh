#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest
# (unit and window tests, the sanitizer builds, the bounded fuzz run, end-to-end tests),
# then prints how long the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
start=$SECONDS
cmake --preset default
cmake --build --preset default
built=$SECONDS
status=0
ctest --preset default -j2 "$@" || status=$?
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
echo "Build: $(minutes $((built - start))), tests: $(minutes $((SECONDS - built)))" \
     "(1-minute load now $(cut -d' ' -f1 /proc/loadavg))"
exit "$status"
