#!/usr/bin/env bash
# Runs the real program under a private Xvfb server as a new user would, the
# keyboard and mouse driven by xdotool, and shoots the screen at each step:
#   scripts/capture-programme.sh [output folder] [build folder]
# Defaults: captures-programme in the current folder, build/asan. The
# program runs on folders of its own (a new base; the supervisor's first
# password from a 0600 file, as the README says), on free ports.
#   1-connexion.png           the start: the main window, locked, asks the supervisor's login
#   2-en-service.png          logged in as SPR: in service, unlocked
#   3-apropos.png             the about box (menu "?")
#   4-verrouille.png          the lock button: locked again
#   5-parametres.png          the tab "Paramètres de connexion": logged in again, its screen
#   6-connexion-annulee.png   a second start whose login is cancelled: out of service, locked
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
sortie="$(realpath -m "${1:-captures-programme}")"
build="$(realpath -m "${2:-$racine/build/asan}")"
programme="$build/controller/kvcontroleur"
capture="$build/controller/CaptureEcran"
for f in "$programme" "$capture"; do
  [ -x "$f" ] || { echo "capture-programme: $f is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
  { echo "capture-programme: xvfb-run and xdotool are needed (scripts/install-deps.sh)" >&2; exit 1; }
mkdir -p "$sortie"
if [ -z "${KV_CAPTURE_DANS_XVFB:-}" ]; then
  exec env KV_CAPTURE_DANS_XVFB=1 xvfb-run --auto-servernum --server-args="-screen 0 1280x900x24 -dpi 96" \
    "$0" "$sortie" "$build"
fi

dossier="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$dossier"' EXIT
mkdir -p "$dossier"/{programme,donnees,config,commun,registre,unites,run}
chmod 700 "$dossier/run"
cp "$build/controller/Config.lng" "$build/controller/Francais.lng" "$build/controller/KVSkin2012.skn" "$dossier/programme/"
(umask 077; echo 'Maitre-64' > "$dossier/spr.txt")
export HOME="$dossier" XDG_DATA_HOME="$dossier/donnees" XDG_CONFIG_HOME="$dossier/config" \
  XDG_RUNTIME_DIR="$dossier/run" KV_REPERTOIRE_PROGRAMME="$dossier/programme" KV_DONNEES_COMMUNES="$dossier/commun" \
  KV_REGISTRE_RACINE="$dossier/registre" KV_REPERTOIRE_UNITES_SYSTEMD="$dossier/unites" \
  KVCONTROLEUR_PORT_TCP=0 KVCONTROLEUR_PORT_UDP=0 KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER="$dossier/spr.txt" \
  QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 ASAN_OPTIONS=detect_leaks=0
unset KVCONTROLEUR_ARRET_APRES_DEMARRAGE

# Waits for a window whose name matches; its id.
fenetre() {
  local id=""
  for _ in $(seq 1 150); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "capture-programme: no window \"$1\"" >&2
  return 1
}
# Waits until the program's output says something.
attendre_sortie() {
  for _ in $(seq 1 150); do grep -q "$1" "$dossier/sortie" && return 0; sleep 0.2; done
  echo "capture-programme: the program never said \"$1\"" >&2; cat "$dossier/sortie" >&2; return 1
}
photo() { sleep 1; "$capture" "$sortie/$1"; echo "capture-programme: $sortie/$1"; }
# A click at a point of the main window (placed at the screen's corner: no window manager).
clic() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.5
}
# The login dialog answered with the supervisor's password.
connexion() {
  fenetre "Identification" >/dev/null
  sleep 0.5
  xdotool type --delay 40 'Maitre-64'
  xdotool key Return   # to "Valider"
  sleep 0.3
  xdotool key Return
}

"$programme" >"$dossier/sortie" 2>&1 &
pid=$!
fenetre "Identification" >/dev/null
photo 1-connexion.png
connexion
attendre_sortie "en service, écoute"
fenetre "connecté" >/dev/null
photo 2-en-service.png
# The about box: the menu "?", its first item.
clic 278 10
clic 300 30
fenetre "A propos" >/dev/null || true
photo 3-apropos.png
xdotool key Escape
sleep 0.5
# The lock button: locked.
clic 16 84
photo 4-verrouille.png
# The tab "Paramètres de connexion": the login first, then its screen.
clic 338 80
connexion
sleep 1
photo 5-parametres.png
kill -TERM "$pid"
wait "$pid" || true

# A second start whose login is cancelled: out of service, locked.
"$programme" >"$dossier/sortie" 2>&1 &
pid=$!
fenetre "Identification" >/dev/null
sleep 0.5
xdotool key Escape
attendre_sortie "hors service"
photo 6-connexion-annulee.png
kill -TERM "$pid"
wait "$pid" || true
pid=""
echo "capture-programme: the second run's output:"
cat "$dossier/sortie"
