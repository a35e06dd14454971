#!/usr/bin/env bash
# Installs what is missing, builds the controller and starts it on its default local settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/controller/kvcontroleur "$@"
