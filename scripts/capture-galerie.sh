#!/usr/bin/env bash
# Shoots a gallery under a private Xvfb server.
#   scripts/capture-galerie.sh [output.png] [build folder] [page]
# Defaults: galerie.png in the current folder, build/asan, the main page of
# the controls' gallery ("controles": the skinned button and controls). The
# page "lists" is the lists' gallery (lists/GalerieListes), the page
# "printing" the drawing routines of printing (printing/GalerieImpression),
# the page "import" the import dialogs (import/GalerieImport), the page
# "messaging" the messaging screens (messaging/GalerieMessagerie), the page
# "apercu" the print preview and its page dialog (printing/GalerieImpression),
# the page "controller" the controller's main window and about box
# (controller/GalerieControleur), the page "connexion" the controller's
# login, password and picture-message dialogs (controller/GalerieConnexion),
# the page "utilisateurs" the users screen and the selection window
# (controller/GalerieUtilisateurs), the page "plannings" the plannings,
# usage-profiles and assignments screens (controller/GaleriePlannings), the
# page "securite" the security settings screen and monitoring panel
# (controller/GalerieSecurite).
# The page "toutes" shoots every page of the controls' gallery, one PNG per
# page into the folder given first (galerie-<page>.png): the main page, one
# page per family of controls and one per dialog.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
sortie="$(realpath -m "${1:-galerie.png}")"
build="${2:-$racine/build/asan}"
galerie="$build/controls/Galerie"
page="${3:-}"
# Pages of a gallery program of their own; "apercu" is a page of the printing one.
case "$page" in
  lists) galerie="$build/lists/GalerieListes" page="" ;;
  import) galerie="$build/import/GalerieImport" page="" ;;
  utilisateurs) galerie="$build/controller/GalerieUtilisateurs" page="" ;;
  plannings) galerie="$build/controller/GaleriePlannings" page="" ;;
  securite) galerie="$build/controller/GalerieSecurite" page="" ;;
  controller) galerie="$build/controller/GalerieControleur" page="" ;;
  messaging) galerie="$build/messaging/GalerieMessagerie" page="" ;;
  connexion) galerie="$build/controller/GalerieConnexion" page="" ;;
  apercu) galerie="$build/printing/GalerieImpression" ;;
  printing) galerie="$build/printing/GalerieImpression" page="" ;;
esac
if [ "$page" = toutes ]; then
  mkdir -p "$sortie"
  for p in defaut controles messages patience menus hints boutons fenetres cadres panneaux cases memo jauges \
    boite information confirmation assistant choix ecranattente attente patienter fiche; do
    "$0" "$sortie/galerie-$p.png" "$build" "$([ "$p" = defaut ] || echo "$p")"
  done
  exit 0
fi
[ -x "$galerie" ] || { echo "capture-galerie: $galerie is not built (cmake --build --preset asan --target $(basename "$galerie"))" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "capture-galerie: xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
  xvfb-run --auto-servernum --server-args="-screen 0 2560x1440x24 -dpi 96" "$galerie" --capture "$sortie" ${page:+--page "$page"}
echo "capture-galerie: $sortie"
