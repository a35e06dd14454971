/*
 * Holds the column of up to two sort cursors and turns changes of them into notifications. A
 * requested column goes through ColonneMontree to find a shown one, SetColonne stores it and
 * records the cursor in FChanges, and Notifier picks the event. When two cursors want the same
 * column, Notifier calls SetColonne again for the other one, so the two methods recurse one level
 * deep. FChanges builds up from one call to the next until DoubleClic, Valider or SetColonneParNom
 * starts it afresh.
 */
#include "lists/skinliste/TrisListe.h"

#include <algorithm>

bool TTrisListe::SetNombreTris(int nombre) {
  nombre = std::clamp(nombre, 0, NombreMax);
  if (nombre == FNombre) return false;
  FNombre = nombre;
  return true;
}

QString TTrisListe::NomColonne(int n) const {
  const int32_t c = Colonne(n);
  return c > 0 ? FColonnes.GetNomColParNum(c) : QString();
}

int32_t TTrisListe::ColonneMontree(int32_t numero, int32_t evitee) const {
  auto permise = [&](int32_t num) { return num > 0 && num != evitee && FColonnes.GetColVisibleParNum(num); };
  if (permise(numero)) return numero;
  const int32_t rang = FColonnes.GetRangColParNum(numero);
  // Lower ranks win over higher ones: with 3 hidden, ranks 2 and 1 are tried before 4, even if 4
  // is closer than the one found.
  for (int32_t r = rang; r >= 1; --r)
    if (const int32_t num = FColonnes.GetNumColParRang(r); permise(num)) return num;
  for (int32_t r = rang; r <= FColonnes.GetNombreColonnes(); ++r)
    if (const int32_t num = FColonnes.GetNumColParRang(r); permise(num)) return num;
  return 0;
}

void TTrisListe::SetColonne(int n, int32_t numero) {
  if (n < 1 || n > NombreMax || numero < 1 || numero > FColonnes.GetNombreColonnes()) return;
  TCurseur& c = FCurseurs[n - 1];
  const int32_t ancienne = c.Colonne;
  const int32_t trouvee = ColonneMontree(numero, c.Evitee);
  c.Colonne = trouvee > 0 ? trouvee : ancienne;
  if (Placer) Placer(n);
  if (!ChoixUtilisateur && c.Colonne == ancienne) return;
  if (!FChanges.contains(n)) {
    FChanges.append(n);
    std::sort(FChanges.begin(), FChanges.end());
  }
  Notifier(n, c.Colonne, ancienne, false);
}

void TTrisListe::SetColonneParNom(int n, const QString& nom) {
  if (Colonne(n) > 0) FChanges.clear();
  SetColonne(n, FColonnes.GetNumColParNom(nom));
}

void TTrisListe::DoubleClic(int n) {
  if (n < 1 || n > NombreMax) return;
  FChanges = {n};
  Notifier(n, Colonne(n), Colonne(n), true);
}

void TTrisListe::Notifier(int n, int32_t nouvelle, int32_t ancienne, bool doubleClic) {
  if (FNombre == 0 || (n == 2 && FNombre == 1)) return;
  bool deux;
  if (FNombre == 2) {
    deux = FCurseurs[0].Colonne > 0 && FCurseurs[1].Colonne > 0;
    TCurseur& autre = FCurseurs[2 - n];
    if (nouvelle != ancienne && autre.Colonne == nouvelle) {
      // The cursors swap; the other one notifies with both in the set.
      autre.Evitee = nouvelle;
      // With cursor 1 on column 4 and cursor 2 on 7, moving cursor 1 to 7 sends cursor 2 to 4.
      // That inner call raises the event for {1, 2}, so `deux` is cleared below to avoid a second
      // one.
      SetColonne(3 - n, ancienne);
      autre.Evitee = 0;
      deux = false;
    }
  } else {
    deux = FCurseurs[0].Colonne > 0;
  }
  const bool memeColonne = !doubleClic && nouvelle == ancienne;
  if (!deux && !memeColonne) return;
  const TypeTrisChanges changes = FChanges;
  if (memeColonne && ChoixUtilisateur) {
    if (SurInverserTri) SurInverserTri(changes);
  } else if (SurTrierColonnes) {
    SurTrierColonnes(changes);
  }
  // Reset after the event, so its handler can still read it, while a later change by the program
  // is not taken for the user's.
  ChoixUtilisateur = false;
  if (Rafraichir) Rafraichir();
}

void TTrisListe::Valider() {
  if (FNombre == 2) {
    FCurseurs[0].Evitee = FCurseurs[1].Colonne;
    FCurseurs[1].Evitee = FCurseurs[0].Colonne;
  }
  for (int n = 1; n <= FNombre; ++n)
    if (FCurseurs[n - 1].Colonne > 0) {
      FChanges.clear();
      SetColonne(n, FCurseurs[n - 1].Colonne);
    }
  for (TCurseur& c : FCurseurs) c.Evitee = 0;
}
