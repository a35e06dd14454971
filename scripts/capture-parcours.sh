#!/usr/bin/env bash
# Runs the new administrator's walk through the whole program (the test
# ParcoursNouvelUtilisateur of controller/tests) and keeps a screenshot per
# step (the windows grabbed by the test on the tests' offscreen platform).
#   scripts/capture-parcours.sh [output folder] [build folder]
# Defaults: parcours/ in the current folder, build/asan. The PNGs are
# NN-step.png, in the order of the walk.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
sortie="$(realpath -m "${1:-parcours}")"
build="${2:-$racine/build/asan}"
tests="$build/controller/controllerlib_tests"
[ -x "$tests" ] || { echo "capture-parcours: $tests is not built (cmake --build --preset asan --target controllerlib_tests)" >&2; exit 1; }
mkdir -p "$sortie"
# The test starts the data-server peer beside it.
cd "$build/controller"
ASAN_OPTIONS=detect_leaks=0 QT_FONT_DPI=96 KV_PARCOURS_CAPTURES="$sortie" \
  "$tests" --gtest_filter='ParcoursNouvelUtilisateur.*'
echo "capture-parcours: $sortie"
