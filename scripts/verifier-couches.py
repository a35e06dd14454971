#!/usr/bin/env python3
"""Checks the layering of the sources against the table of docs/conventions.md.

Every `#include "folder/..."` of a source must name a layer that the table
lets the including layer use (a layer always uses itself), and no two modules
(a header with its source) may include each other, directly or through others.
Tests (tests/ folders), tools (outils/) and fuzz targets of a folder may use
every layer of their top folder. Exits 1 and lists every fault.
"""
import os
import re
import sys

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOSSIERS_ANNEXES = ("tests", "outils", "fuzz", "aide", "aides")
# Include cycles allowed by name (none left); a new cycle fails.
CYCLES_ADMIS = set()
INCLUSION = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIGNE_TABLE = re.compile(r"^\|\s*`([^`]+)`\s*\|([^|]*)\|")


def lire_table(chemin):
    """The rows of the layering table: layer -> layers it may include."""
    table = {}
    dans_section = False
    with open(chemin, encoding="utf-8") as f:
        for ligne in f:
            if ligne.startswith("## "):
                dans_section = ligne.strip() == "## Layers"
                continue
            m = LIGNE_TABLE.match(ligne) if dans_section else None
            if m:
                table[m.group(1)] = set(re.findall(r"`([^`]+)`", m.group(2)))
    return table


def couche(chemin, table):
    """The layer of a file: the longest row of the table that holds it."""
    parties = chemin.split("/")
    for n in range(len(parties) - 1, 0, -1):
        candidat = "/".join(parties[:n])
        if candidat in table:
            return candidat
    return None


def couvre(autorisees, destination):
    """Whether a list of layers holds `destination`; a top folder covers its sub-folders."""
    return any(destination == a or destination.startswith(a + "/") for a in autorisees)


def est_annexe(chemin):
    return any(p in DOSSIERS_ANNEXES for p in chemin.split("/")[:-1])


def sources(table):
    dossiers = sorted({c.split("/")[0] for c in table})
    for dossier in dossiers:
        for base, sous, fichiers in os.walk(os.path.join(RACINE, dossier)):
            sous[:] = sorted(d for d in sous if d != "build")
            for nom in sorted(fichiers):
                if nom.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(base, nom), RACINE)


def inclusions(chemin):
    with open(os.path.join(RACINE, chemin), encoding="utf-8", errors="replace") as f:
        for numero, ligne in enumerate(f, 1):
            m = INCLUSION.match(ligne)
            if m and os.path.isfile(os.path.join(RACINE, m.group(1))):
                yield numero, m.group(1)


def module(chemin):
    return os.path.splitext(chemin)[0]


def cycles(graphe):
    """The include cycles between modules (each once, as a path)."""
    trouves, etat, pile = [], {}, []

    def visiter(m):
        etat[m] = 1
        pile.append(m)
        for suivant in sorted(graphe.get(m, ())):
            if etat.get(suivant) == 1:
                trouves.append(pile[pile.index(suivant):] + [suivant])
            elif suivant not in etat:
                visiter(suivant)
        pile.pop()
        etat[m] = 2

    for m in sorted(graphe):
        if m not in etat:
            visiter(m)
    return trouves


def main():
    table = lire_table(os.path.join(RACINE, "docs", "conventions.md"))
    if not table:
        print("verifier-couches: no layering table in docs/conventions.md", file=sys.stderr)
        return 1
    fautes = []
    graphe = {}
    for chemin in sources(table):
        origine = couche(chemin, table)
        if origine is None:
            fautes.append(f"{chemin}: in no layer of the table")
            continue
        annexe = est_annexe(chemin)
        sommet = origine.split("/")[0]
        for numero, cible in inclusions(chemin):
            destination = couche(cible, table)
            if destination is None:
                fautes.append(f"{chemin}:{numero}: {cible} is in no layer of the table")
                continue
            permis = destination == origine or couvre(table[origine], destination)
            if annexe and not permis:
                permis = destination.split("/")[0] == sommet or couvre(table.get(sommet, ()), destination)
            if not permis:
                fautes.append(f"{chemin}:{numero}: {origine} may not include {cible} ({destination})")
            if not annexe and not est_annexe(cible) and module(cible) != module(chemin):
                graphe.setdefault(module(chemin), set()).add(module(cible))
    for cycle in cycles(graphe):
        if any(frozenset(cycle) <= admis for admis in CYCLES_ADMIS):
            continue
        fautes.append("include cycle between modules: " + " -> ".join(cycle))
    for faute in fautes:
        print(faute, file=sys.stderr)
    if fautes:
        print(f"verifier-couches: {len(fautes)} fault(s); the table is in docs/conventions.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
