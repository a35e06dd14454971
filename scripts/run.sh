#!/usr/bin/env bash
# Installs what is missing, builds the controller and starts it on its default local settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
programme="$PWD/build/release/controller/kvcontroleur"
dossier="${KV_REPERTOIRE_PROGRAMME:-$(dirname "$programme")}"
donnees="${XDG_DATA_HOME:-$HOME/.local/share}/Brenmoor/kvcontroleur-10-TApplicationControleur"
cat <<FIN
Starting $programme $*
  program folder (Config.lng, Francais.lng, settings kvcontroleur.xcfg): $dossier
  event journal (HTML page): $donnees/JournalEvenements/Journal.log (also sent to syslog)
  user base: $donnees/DudEruRA2012.profils (created with its initial articles when missing)
  listening: TCP and UDP port 49300 on 127.0.0.1 (-PortTcp/-PortUdp <port> for others); stop with Ctrl-C or SIGTERM
  window: $(if [ -n "${QT_QPA_PLATFORM:-}" ]; then echo "on the platform QT_QPA_PLATFORM=$QT_QPA_PLATFORM";
    elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then echo "the main window, locked: it asks the supervisor's login before putting the server in service";
    else echo "none (no display): it runs headless and asks no login"; fi)
  supervisor "SPR": a new base gives it no password, and its login is refused until it has one. To set the
    first one, write it (12 characters at most) on the first line of a file only you can read, then start with
    that file named:  (umask 077; echo '<password>' > ~/spr.txt); KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER=~/spr.txt scripts/run.sh
    (read only while SPR has no password; the file may be removed afterwards)
  registry (user hive): ${XDG_CONFIG_HOME:-$HOME/.config}/Brenmoor/Registre.xml
  shared settings copies: ${KV_DONNEES_COMMUNES:-/var/lib}/Brenmoor/KORVANE/Controleur/
  "$programme --help" lists the options and the environment variables that move these.
FIN
exec "$programme" "$@"
