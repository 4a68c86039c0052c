#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest
# (unit and window tests, the sanitizer builds, the bounded fuzz run, end-to-end tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default -j2 "$@"
