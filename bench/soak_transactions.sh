#!/usr/bin/env bash
# Soak of the base transactions against kills: a helper renames an article
# in committed transactions, printing "ack <i>" after each commit returned;
# it is killed (SIGKILL) after a random number of acknowledgements, then the
# base is opened again. Counts the acknowledged changes lost and the files
# that refuse to open (both must be 0).
#   bench/soak_transactions.sh [runs (1000)] [helper (build/asan/database/aide_base_trans)]
set -u
runs=${1:-1000}
aide=${2:-build/asan/database/aide_base_trans}
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
fichier=$dossier/soak.base
# A copy of its own: a rebuild meanwhile does not touch the run.
cp "$aide" "$dossier/aide" && aide=$dossier/aide
"$aide" creer "$fichier" </dev/null >/dev/null || { echo "creation failed"; exit 1; }
perdus=0
illisibles=0
acquittes=0
debut=$(date +%s.%N)
for ((i = 1; i <= runs; i++)); do
  attendus=$((RANDOM % 40 + 1))
  coproc AIDE { exec "$aide" renommer "$fichier" 100000; }
  dernier=0
  for ((j = 0; j < attendus; j++)); do
    read -r -u "${AIDE[0]}" ligne || break
    dernier=${ligne#ack }
  done
  kill -9 "$AIDE_PID" 2>/dev/null
  wait "$AIDE_PID" 2>/dev/null
  acquittes=$((acquittes + dernier))
  ((i % 100 == 0)) && echo "after $i runs: lost=$perdus unreadable=$illisibles"
  verifie=$("$aide" verifier "$fichier" </dev/null | head -n 1)
  case $verifie in
    "nom n"*) [ "${verifie#nom n}" -ge "$dernier" ] || perdus=$((perdus + 1)) ;;
    *) illisibles=$((illisibles + 1)) ;;
  esac
done
fin=$(date +%s.%N)
echo "runs=$runs acknowledged_commits=$acquittes lost=$perdus unreadable=$illisibles seconds=$(echo "$fin - $debut" | bc)"
