/*
 * Computes a selection list's widths, heights, searches and check states without touching a
 * widget. The free functions keep nothing between calls. The class lays two explicit sets over a
 * default state: EtatItem resolves one item from them, GetSelection gathers the checked ones, and
 * BasculerItem moves an item between the sets, letting AppliquerExclusivite uncheck those that
 * clash with it. NombreItems bounds the walks over the items, so it must be set before them.
 */
#include "lists/listeselec/EtatListeSelec.h"

#include <QCollator>
#include <QLocale>
#include <cmath>
#include <cstdlib>

#include "lists/texte/DecoupageTexte.h"

namespace ReglesListeSelec {

// The check column wins even during initialisation; without either, the options pass through
// unchanged.
TOptionsListeSelec ForcerOptions(TOptionsListeSelec options, bool initialisation) {
  if (options & AvecColonneCoche) return (options | SelectionParClic) & ~TOptionsListeSelec(AvecMultiSelection);
  if (initialisation) return (options | AvecMultiSelection) & ~TOptionsListeSelec(SelectionParClic);
  return options;
}

QString NomImageCoche(uint8_t etat, bool titre) {
  switch (etat) {
    case ecCoche:
    case ecCocheAutre:
      return titre ? QStringLiteral("COCHEVERTEAVECCADRE") : QStringLiteral("COCHEVERTE");
    case ecGrise:
      return titre ? QStringLiteral("CocheGriseAvecCadre") : QStringLiteral("CocheGrise");
    case ecDecoche:
      return titre ? QStringLiteral("CocheVideAvecCadre") : QString();
  }
  return QString();
}

// The sign survives because RepartirLargeurs reads a negative width as fixed and a positive one as
// a share: -4 becomes -10, not 10.
int32_t NormaliserLargeur(int32_t largeur, std::optional<int32_t> precedente) {
  if (largeur == 0) return precedente ? *precedente : 10;
  if (std::abs(largeur) < 10) return largeur < 0 ? -10 : 10;
  return largeur;
}

int32_t LargeurFixe(int32_t nombreColonnes, int32_t ligneGrille, int32_t largeurBarre, bool coche,
                    int32_t largeurImageCoche) {
  int32_t fixe = nombreColonnes * ligneGrille + largeurBarre;
  if (coche) fixe += largeurImageCoche + ligneGrille + 2;
  return fixe;
}

int32_t SommeLargeurs(const std::vector<int32_t>& largeurs) {
  int32_t somme = 0;
  for (int32_t l : largeurs) somme += std::abs(l);
  return somme;
}

// Negative widths keep their size and positive ones share what is left. With {-50, 10, 10, 10} and
// 150 free, 100 is shared: each rounds to 33, and the missing 1 goes to the last, giving 34.
std::optional<std::vector<int32_t>> RepartirLargeurs(const std::vector<int32_t>& largeurs, int32_t largeur,
                                                     int32_t largeurFixe, int32_t largeurMin) {
  const int32_t s = std::max(largeur - largeurFixe, largeurMin - largeurFixe);
  int32_t fixes = 0;
  double poids = 0;
  int32_t derniere = -1;
  for (size_t i = 0; i < largeurs.size(); ++i) {
    if (largeurs[i] < 0) fixes -= largeurs[i];
    if (largeurs[i] > 0) {
      poids += largeurs[i];
      derniere = int32_t(i);
    }
  }
  std::vector<int32_t> resultat = largeurs;
  if (derniere < 0) return resultat;
  // Fixed columns wider than the room leave 0 here, so the first proportional column computes to 0
  // and the answer is nothing.
  const int32_t espace = std::max(s - fixes, 0);
  int32_t total = 0;
  for (size_t i = 0; i < largeurs.size(); ++i) {
    if (largeurs[i] <= 0) continue;
    const int32_t l = int32_t(std::nearbyint(largeurs[i] / poids * espace));
    if (l < 10) return std::nullopt;
    resultat[i] = l;
    total += l;
  }
  if (total < espace) resultat[size_t(derniere)] += espace - total;
  return resultat;
}

int32_t HauteurNaturelle(const TMesuresHauteur& m) {
  // The minimum wins over both the item count and the visible limit: with the defaults, 0 items
  // take 2 rows and 100 take 25.
  const int32_t lignes = std::max(m.NombreLignesMin, std::min(m.NombreItems, m.NombreLignesVisibles));
  return m.HauteurPanneauTri + m.HauteurSupplementaire + m.HauteurTitres +
         (m.LigneCreation ? m.HauteurLigne + m.LigneGrille : 0) + lignes * (m.HauteurLigne + m.LigneGrille) +
         m.LigneGrille;
}

int32_t LignesVisibles(int32_t hauteurListe, int32_t hauteurTitres, int32_t hauteurLigne, int32_t ligneGrille,
                       int32_t nombreLignesMin) {
  const int32_t pas = std::max(hauteurLigne + ligneGrille, 1);
  return std::max(nombreLignesMin, (hauteurListe - hauteurTitres) / pas);
}

int32_t Rechercher(const QString& texte, int32_t nombre, int32_t debut, bool ordonnee,
                   const std::function<QString(int32_t)>& texteLigne, const std::function<bool(int32_t)>& cherchable) {
  QCollator collation{QLocale(QLocale::French, QLocale::France)};
  collation.setCaseSensitivity(Qt::CaseInsensitive);
  const QString cherche = DecoupageTexte::TrimBlancs(texte);
  auto peut = [&](int32_t r) { return !cherchable || cherchable(r); };
  for (int32_t r = std::max(debut, 0); r < nombre; ++r) {
    if (!peut(r)) continue;
    const QString t = DecoupageTexte::TrimBlancs(texteLigne(r));
    // A search text left empty by the trimming matches the first searchable row when unordered,
    // since the compared prefix is empty too.
    if (ordonnee ? collation.compare(t, cherche) >= 0
                 : collation.compare(t.left(cherche.size()), cherche) == 0)
      return r;
  }
  if (!ordonnee) return -1;
  for (int32_t r = 0; r < nombre; ++r)
    if (peut(r)) return r;
  return -1;
}

}  // namespace ReglesListeSelec

uint8_t TEtatListeSelec::EtatItem(int32_t item) const {
  if (item < 0) return EtatGlobal;
  if (Selection.Contains(item)) return ecCoche;
  if (Exclusion.Contains(item)) return ecDecoche;
  return Defaut(item);
}

TIntegerDynArray TEtatListeSelec::GetSelection() const {
  TIntegerDynArray resultat;
  if (!ModeCoche()) return Selection.GetItems();
  // Walking the items gives ascending order and drops explicit ones past NombreItems; items grey
  // by default count only once explicitly checked.
  for (int32_t i = 0; i < NombreItems; ++i)
    if (Selection.Contains(i) || (!Exclusion.Contains(i) && Defaut(i) == ecCoche)) resultat.push_back(i);
  return resultat;
}

TIntegerDynArray TEtatListeSelec::AppliquerExclusivite(int32_t item) {
  TIntegerDynArray changes;
  if (!Compatibles) return changes;
  for (int32_t j = 0; j < NombreItems; ++j) {
    if (j == item) continue;
    const uint8_t etat = EtatItem(j);
    if ((etat != ecCoche && etat != ecGrise) || Compatibles(j, item)) continue;
    // Leaving Selection would bring back a checked or grey default, so such an item must also
    // enter Exclusion.
    if (Defaut(j) != ecDecoche) {
      Selection.Remove(j);
      Exclusion.Add(j);
    } else {
      Selection.Remove(j);
    }
    changes.push_back(j);
  }
  return changes;
}

// Removing the item from its set reveals the previous state p; the next follows from p and the
// default d. An unchecked default toggles through Selection, a checked one through Exclusion, and
// a grey one cycles grey, checked, unchecked, grey.
TEtatListeSelec::TBascule TEtatListeSelec::BasculerItem(int32_t item, bool interactif) {
  TBascule b;
  b.LignesChangees.push_back(item);
  const uint8_t d = Defaut(item);
  auto exclusivite = [&] {
    if (!interactif) return;
    for (int32_t j : AppliquerExclusivite(item)) b.LignesChangees.push_back(j);
  };
  uint8_t p = d;
  if (Selection.Remove(item)) {
    p = ecCoche;
  } else if (Exclusion.Remove(item)) {
    p = ecDecoche;
    exclusivite();
  }
  if (p == ecCoche) {
    if (d != ecDecoche) Exclusion.Add(item);
  } else if (p == ecGrise && d != ecCoche) {
    Selection.Add(item);
    exclusivite();
  } else if (p == ecDecoche && d == ecDecoche) {
    Selection.Add(item);
    exclusivite();
  }
  b.Coche = p == ecDecoche || p == ecGrise;
  return b;
}
