#!/usr/bin/env bash
# Installs what is missing, builds Kelvane and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kelvane
exec build/kelvane "$@"
