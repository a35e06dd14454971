#!/usr/bin/env bash
# Clang's thread-safety analysis (-Wthread-safety) over the sources that use
# the annotations of foundation/noyau/AnnotationsFils.h, syntax only (no
# build folder, nothing written). Fails on the first warning.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang++ >/dev/null || { echo "verifier-fils: clang++ is needed (apt-get install clang)" >&2; exit 2; }
# shellcheck disable=SC2207
qt=($(pkg-config --cflags Qt6Core Qt6Network Qt6Gui Qt6Widgets | sed 's/-I/-isystem /g'))
drapeaux=(-std=c++20 -fsyntax-only -fPIC -I. "${qt[@]}" -Wthread-safety -Werror=thread-safety -Wno-unknown-warning-option -Wno-pragma-once-outside-header)
mapfile -t fichiers < <(grep -rl --include='*.cpp' --include='*.h' 'foundation/noyau/AnnotationsFils.h' \
  foundation platform serialisation database userbase network controls lists import messaging printing controller |
  sort)
# And the sources of those headers' users in the same folder, which are the
# ones that reach the guarded members (a header used everywhere, such as
# the resource strings, would otherwise bring in the whole tree).
for h in "${fichiers[@]}"; do
  case "$h" in *.h) mapfile -t -O "${#fichiers[@]}" fichiers < <(grep -l "\"$h\"" "$(dirname "$h")"/*.cpp 2>/dev/null || true) ;; esac
done
mapfile -t fichiers < <(printf '%s\n' "${fichiers[@]}" | sort -u)
verifier() { case "$1" in *.h) clang++ -x c++ "${drapeaux[@]}" "$1" ;; *) clang++ "${drapeaux[@]}" "$1" ;; esac; }
export -f verifier
export drapeaux_texte="${drapeaux[*]}"
printf '%s\0' "${fichiers[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'read -ra drapeaux <<<"$drapeaux_texte"; verifier "$0"'

echo "verifier-fils: ${#fichiers[@]} files, no warning"
