/*
 * Supplies hint texts through the content's title and cell hooks, and row texts from a string
 * list, empty when out of range.
 */
#include "lists/listeselec/ContenuSelec.h"

void TContenuSelec::GetHint(TListeSelec* liste, int32_t colonne, int32_t rang, QString& texte) {
  texte.clear();
  // Rows below -1 keep the cleared text.
  if (rang == -1) {
    GetTitreColonne(liste, colonne, texte);
  } else if (rang >= 0) {
    bool lectureSeule = false;
    GetTexte(liste, colonne, rang, lectureSeule, texte);
  }
}

void TContenuSelecStrings::GetTexte(TListeSelec*, int32_t, int32_t rang, bool&, QString& texte) {
  texte = FListe && rang >= 0 && rang < FListe->size() ? FListe->at(rang) : QString();
}
