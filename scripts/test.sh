#!/usr/bin/env bash
# Installs what is missing, builds under the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
python3 scripts/verifier-couches.py
cmake --preset asan >/dev/null
cmake --build --preset asan
python3 scripts/verifier-couches.py --liens build/asan
ctest --preset asan -j "$(nproc)" "$@"
