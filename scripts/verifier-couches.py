#!/usr/bin/env python3
"""Checks the layering against the tables of docs/conventions.md.

Include pass (no argument; the test command runs it before the build):
every `#include "folder/..."` of a source must name a layer that the table
lets the including layer use (a layer always uses itself), no two modules
(a header with its source) may include each other, directly or through
others, and no two sub-folders of one folder may include each other.
Tests (tests/ folders), tools (outils/) and fuzz targets of a folder may use
every layer of their top folder.

Link pass (`--liens <build folder>`; the test command runs it after the
build): the symbols each library of the build leaves undefined (`nm`) must
be defined by libraries of the layers it may include, or by the Qt modules
its row of the link table names; the libraries and Qt modules each
CMakeLists.txt links a library with, and all that they bring, must be of
the same layers and modules.

Exits 1 and lists every fault.
"""
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOSSIERS_ANNEXES = ("tests", "outils", "fuzz", "aide", "aides")
# Include cycles allowed by name (none left); a new cycle fails.
CYCLES_ADMIS = set()
INCLUSION = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIGNE_TABLE = re.compile(r"^\|\s*`([^`]+)`\s*\|([^|]*)\|")
# Qt Core is the ground of every library; the link table names the others.
MODULES_QT = ("Gui", "Widgets", "Network", "PrintSupport")


def lire_tables(chemin):
    """The rows of the two tables: layer -> layers it may include, folder -> Qt modules."""
    tables = {"## Layers": {}, "## Links": {}}
    section = None
    with open(chemin, encoding="utf-8") as f:
        for ligne in f:
            if ligne.startswith("## "):
                section = ligne.strip()
                continue
            m = LIGNE_TABLE.match(ligne) if section in tables else None
            if m:
                tables[section][m.group(1)] = set(re.findall(r"`([^`]+)`", m.group(2)))
    return tables["## Layers"], tables["## Links"]


def sommet(couche_):
    return couche_.split("/")[0]


def couvre(autorisees, destination):
    """Whether a list of layers holds `destination`; a top folder covers its sub-folders."""
    return any(destination == a or destination.startswith(a + "/") for a in autorisees)


def permises(table):
    """Every layer -> the layers it may include: its row, its top folder's row
    (for a sub-folder), and all that the layers named there may include."""
    resultat = {}

    def calculer(couche_, en_cours):
        if couche_ in resultat:
            return resultat[couche_]
        directes = set(table.get(couche_, ()))
        if couche_ != sommet(couche_):
            directes |= table.get(sommet(couche_), set())
        toutes = set(directes)
        for autre in directes:
            for cible in [c for c in table if couvre([autre], c)]:
                if cible != couche_ and cible not in en_cours:
                    toutes |= calculer(cible, en_cours | {couche_})
        resultat[couche_] = toutes
        return toutes

    for couche_ in table:
        calculer(couche_, frozenset())
    return resultat


def couche(chemin, table):
    """The layer of a file: the longest row of the table that holds it."""
    parties = chemin.split("/")
    for n in range(len(parties) - 1, 0, -1):
        candidat = "/".join(parties[:n])
        if candidat in table:
            return candidat
    return None


def sous_dossier(chemin):
    """The sub-folder of its top folder that holds a file (None at the top)."""
    parties = chemin.split("/")
    return "/".join(parties[:2]) if len(parties) > 2 else None


def est_annexe(chemin):
    return any(p in DOSSIERS_ANNEXES for p in chemin.split("/")[:-1])


def sources(table):
    dossiers = sorted({sommet(c) for c in table})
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


def passe_inclusions(table):
    fautes = []
    autorisees = permises(table)
    # Rows that let two sub-folders of one folder include each other.
    for a in sorted(table):
        for b in sorted(autorisees[a]):
            if a < b and sommet(a) == sommet(b) and a != sommet(a) and b in table and couvre(autorisees[b], a):
                fautes.append(f"docs/conventions.md: the rows of {a} and {b} let each include the other")
    graphe = {}
    # Sub-folder -> sub-folder of the same folder -> first include seen.
    entre_dossiers = {}
    for chemin in sources(table):
        origine = couche(chemin, table)
        if origine is None:
            fautes.append(f"{chemin}: in no layer of the table")
            continue
        annexe = est_annexe(chemin)
        haut = sommet(origine)
        for numero, cible in inclusions(chemin):
            destination = couche(cible, table)
            if destination is None:
                fautes.append(f"{chemin}:{numero}: {cible} is in no layer of the table")
                continue
            permis = destination == origine or couvre(autorisees[origine], destination)
            # The files at the top of a folder (its start-up declarations) stand on its sub-folders.
            if not permis and origine == haut and sommet(destination) == haut:
                permis = True
            if annexe and not permis:
                permis = sommet(destination) == haut or couvre(autorisees.get(haut, ()), destination)
            if not permis:
                fautes.append(f"{chemin}:{numero}: {origine} may not include {cible} ({destination})")
            if not annexe and not est_annexe(cible):
                if module(cible) != module(chemin):
                    graphe.setdefault(module(chemin), set()).add(module(cible))
                de, vers = sous_dossier(chemin), sous_dossier(cible)
                if de and vers and de != vers and sommet(de) == sommet(vers):
                    entre_dossiers.setdefault(de, {}).setdefault(vers, f"{chemin}:{numero}")
    for de in sorted(entre_dossiers):
        for vers in sorted(entre_dossiers[de]):
            if de < vers and de in entre_dossiers.get(vers, {}):
                fautes.append(f"sub-folders {de} and {vers} include each other "
                              f"({entre_dossiers[de][vers]}; {entre_dossiers[vers][de]})")
    for cycle in cycles(graphe):
        if any(frozenset(cycle) <= admis for admis in CYCLES_ADMIS):
            continue
        fautes.append("include cycle between modules: " + " -> ".join(cycle))
    return fautes


# ---------------------------------------------------------------- link pass

APPEL_CMAKE = re.compile(r"\b(kv_add_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
MOTS_CMAKE = {"PUBLIC", "PRIVATE", "INTERFACE", "DEPS", "LINK_ONLY"}


def bibliotheques_cmake():
    """Our libraries as the CMakeLists declare them: name -> (folder, linked names)."""
    bibliotheques = {}
    liens = {}
    for base, sous, fichiers in os.walk(RACINE):
        sous[:] = sorted(d for d in sous if d not in ("build", ".git") and d not in DOSSIERS_ANNEXES)
        if "CMakeLists.txt" not in fichiers or base == RACINE:
            continue
        dossier = os.path.relpath(base, RACINE)
        with open(os.path.join(base, "CMakeLists.txt"), encoding="utf-8") as f:
            texte = re.sub(r"#[^\n]*", "", f.read())
        for fonction, arguments in APPEL_CMAKE.findall(texte):
            mots = arguments.split()
            if not mots:
                continue
            nom = mots[0]
            if fonction == "kv_add_library":
                bibliotheques[nom] = dossier
            liens.setdefault(nom, []).extend(m for m in mots[1:] if m not in MOTS_CMAKE)
    return {nom: (dossier, [lien.removeprefix("kv::") for lien in liens.get(nom, [])])
            for nom, dossier in bibliotheques.items()}


def symboles(chemin, dynamiques=False):
    """(defined, undefined) global symbols of an archive or a shared library."""
    commande = ["nm", "-P", "-D", "--defined-only", chemin] if dynamiques else ["nm", "-P", chemin]
    sortie = subprocess.run(commande, capture_output=True, text=True, check=True).stdout
    definis, indefinis = set(), set()
    for ligne in sortie.splitlines():
        parties = ligne.split()
        if len(parties) < 2 or parties[0].endswith(":"):
            continue
        nom, genre = parties[0], parties[1]
        if dynamiques:
            definis.add(nom.split("@")[0])
        elif genre == "U":
            indefinis.add(nom)
        elif genre in "TDBRGSC" and genre.isupper():
            definis.add(nom)
    return definis, indefinis - definis


def dossier_qt(construction):
    """The folder of the Qt libraries the build found (from its CMake cache)."""
    with open(os.path.join(construction, "CMakeCache.txt"), encoding="utf-8") as f:
        for ligne in f:
            if ligne.startswith("Qt6_DIR:"):
                # <libdir>/cmake/Qt6
                return os.path.dirname(os.path.dirname(ligne.split("=", 1)[1].strip()))
    return None


def passe_liens(table, table_qt, construction):
    fautes = []
    autorisees = permises(table)
    bibliotheques = bibliotheques_cmake()
    archives = {nom: os.path.join(construction, dossier, f"lib{nom}.a") for nom, (dossier, _) in bibliotheques.items()}
    archives = {nom: chemin for nom, chemin in archives.items() if os.path.isfile(chemin)}
    if not archives:
        return [f"{construction}: no library built"]
    racine_qt = dossier_qt(construction)
    partagees = {m: os.path.join(racine_qt or "", f"libQt6{m}.so.6") for m in MODULES_QT}
    partagees = {m: c for m, c in partagees.items() if os.path.isfile(c)}
    with ThreadPoolExecutor(max_workers=4) as pool:
        lus = dict(zip(archives, pool.map(symboles, archives.values())))
        lus_qt = dict(zip(partagees, pool.map(lambda c: symboles(c, True), partagees.values())))
    definisseur = {}
    for nom, (definis, _) in lus.items():
        for s in definis:
            definisseur.setdefault(s, nom)
    # The names a library's CMake links bring, all the way down.
    fermeture = {}

    def apportes(nom, en_cours=frozenset()):
        if nom in fermeture:
            return fermeture[nom]
        resultat = set()
        for lien in bibliotheques.get(nom, (None, []))[1]:
            resultat.add(lien)
            if lien in bibliotheques and lien not in en_cours:
                resultat |= apportes(lien, en_cours | {nom})
        fermeture[nom] = resultat
        return resultat

    for nom, (dossier, liens) in sorted(bibliotheques.items()):
        origine = couche(dossier + "/", table) or dossier
        ligne_qt = couche(dossier + "/", table_qt) or sommet(dossier)
        qt_permis = table_qt.get(ligne_qt, set())
        modules_apportes = set()
        for lien in sorted(apportes(nom)):
            if lien in bibliotheques:
                cible = bibliotheques[lien][0]
                if not (couvre([origine], cible) or couvre(autorisees.get(origine, ()), cible)):
                    direct = lien in liens
                    fautes.append(f"{dossier}/CMakeLists.txt: {nom} links {lien} ({cible})"
                                  + ("" if direct else " through its libraries") + f", which {origine} may not use")
            elif lien.startswith("Qt6::"):
                module_qt = lien.removeprefix("Qt6::")
                if module_qt != "Core":
                    modules_apportes.add(module_qt)
                if module_qt != "Core" and module_qt not in qt_permis:
                    direct = lien in liens
                    fautes.append(f"{dossier}/CMakeLists.txt: {nom} links {lien}"
                                  + ("" if direct else " through its libraries")
                                  + f", which the link table does not give {ligne_qt}")
        if nom not in lus:
            continue
        _, indefinis = lus[nom]
        utilises = {}
        for s in indefinis:
            autre = definisseur.get(s)
            if autre and autre != nom:
                utilises.setdefault(autre, s)
        for autre, exemple in sorted(utilises.items()):
            cible = bibliotheques[autre][0]
            if not (couvre([origine], cible) or couvre(autorisees.get(origine, ()), cible)):
                fautes.append(f"lib{nom}.a uses {exemple} of lib{autre}.a ({cible}), which {origine} may not use")
            elif autre not in apportes(nom):
                fautes.append(f"lib{nom}.a uses {exemple} of lib{autre}.a, which {dossier}/CMakeLists.txt does not link")
        for module_qt, (definis_qt, _) in sorted(lus_qt.items()):
            commun = indefinis & definis_qt
            if commun and module_qt not in qt_permis:
                fautes.append(f"lib{nom}.a uses Qt {module_qt} ({min(commun)}), "
                              f"which the link table does not give {ligne_qt}")
            # A module linked for nothing: the library drags it to every program above it.
            if module_qt in liens_qt_directs(liens) and not commun:
                fautes.append(f"{dossier}/CMakeLists.txt: {nom} links Qt6::{module_qt} and uses none of it")
    return fautes


def liens_qt_directs(liens):
    return {lien.removeprefix("Qt6::") for lien in liens if lien.startswith("Qt6::")}


def main(arguments):
    table, table_qt = lire_tables(os.path.join(RACINE, "docs", "conventions.md"))
    if not table:
        print("verifier-couches: no layering table in docs/conventions.md", file=sys.stderr)
        return 1
    if arguments[:1] == ["--liens"] and len(arguments) == 2:
        fautes = passe_liens(table, table_qt, os.path.abspath(arguments[1]))
    elif not arguments:
        fautes = passe_inclusions(table)
    else:
        print("usage: verifier-couches.py [--liens <build folder>]", file=sys.stderr)
        return 2
    for faute in fautes:
        print(faute, file=sys.stderr)
    if fautes:
        print(f"verifier-couches: {len(fautes)} fault(s); the tables are in docs/conventions.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
