#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, the "fuzz" preset) and runs each
# for a given time, one after the other, from the corpus the build made with
# the project's writers.
#
#   scripts/fuzz.sh [seconds per target (60)] [target name pattern (all)]
#   scripts/fuzz.sh 600 userbase_      ten minutes for each user-base target
#
# Each target's corpus grows in build/fuzz/corpus-travail/<target>; a crash,
# a leak or a timeout leaves its input in build/fuzz/trouvailles/ (replay it
# with `build/fuzz/<folder>/<target> <file>`). Ends with 1 when one target
# found something. Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
secondes="${1:-60}"
motif="${2:-}"
scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j "${KV_FUZZ_JOBS:-4}"
build=build/fuzz
mkdir -p "$build/trouvailles"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
echecs=()
while read -r programme; do
  nom="$(basename "$programme")"
  [[ -n "$motif" && "$nom" != *"$motif"* ]] && continue
  travail="$build/corpus-travail/$nom"
  mkdir -p "$travail"
  echo "== $nom: ${secondes}s"
  if ! "$programme" -max_total_time="$secondes" -timeout=25 -rss_limit_mb=3072 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$build/trouvailles/$nom-" \
       "$travail" "$build/fuzz-corpus/$nom" >"$build/trouvailles/$nom.log" 2>&1; then
    echecs+=("$nom")
    echo "   found something: $build/trouvailles/$nom.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/trouvailles/$nom.log" | sed 's/^/   /' || true
done <"$build/cibles-fuzz.txt"
if ((${#echecs[@]})); then
  echo "targets that found something: ${echecs[*]}"
  exit 1
fi
echo "no finding"
