#pragma once
// The help-sheet service (IMonsieurFiche): a help identifier names a sheet,
// the Qt resource ":/DFM/<identifier>" holding the form text of a
// TBRTraductionEditeur (controls/aide/TraductionEditeur.h). Its title is
// the value of the text's "Titre" property, read from the text itself; the
// sheet is shown modally in the box it builds, with the default skin data.
// The program ships no sheet: the service shows nothing until some are
// compiled in. Freed with its last reference. Main thread only.

#include <QString>

#include "controls/aide/MonsieurFiche.h"
#include "foundation/noyau/ObjetInterfacable.h"

// The resource of the sheet `nom`; empty when `nom` cannot name one (empty,
// a separator or "..").
QString CheminFicheAide(const QString& nom);

class TMonsieurFiche : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  TMonsieurFiche() : TImplemente(true) {}

  // Shows the sheet and answers the modal result of the button that closed
  // its box; 0 for an empty or unknown name, a sheet without box, any error.
  int AfficherFiche(const QString& nom) override;
  // The sheet's title; empty when unknown or not a plain quoted value.
  QString GetTitreFiche(const QString& nom) override;
  int Afficher(const QString& nom) override { return AfficherFiche(nom); }
  QString GetTitre(const QString& nom) override { return GetTitreFiche(nom); }

  // The title in a sheet's form text: the first line "  Titre = '...'",
  // quoted text and #codes up to the end of the line. Anything else after
  // a closing quote (a doubled quote, a "+" continuation), a non-digit
  // among codes or a code above U+10FFFF gives an empty title.
  static QString TitreDepuisTexte(const QString& texte);
};
