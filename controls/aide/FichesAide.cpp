/*
 * Resolves a help identifier to a resource path, shows the sheet found there in a modal box, and
 * extracts a sheet's title from its text without building a widget. Showing goes through an
 * autonomous TBRTraductionEditeur that lives only for the call, while the title comes from a small
 * scanner run over the resource's text. Both routes catch every exception and answer 0 or an empty
 * string.
 */
#include "controls/aide/FichesAide.h"

#include <memory>

#include "controls/aide/TraductionEditeur.h"
#include "controls/gestionskin/GestionSkin.h"
#include "foundation/texte/FichierTexte.h"

QString CheminFicheAide(const QString& nom) {
  if (nom.isEmpty() || nom.contains(u'/') || nom.contains(u'\\') || nom.contains(QLatin1String(".."))) return {};
  return QStringLiteral(":/DFM/") + nom;
}

int TMonsieurFiche::AfficherFiche(const QString& nom) {
  if (nom.isEmpty()) return 0;
  int resultat = 0;
  try {
    TBRbsSkinData* skin = nullptr;
    // Without a skin service `skin` stays null and the editor is built with that.
    if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinDataDefaut();
    std::unique_ptr<TBRTraductionEditeur> editeur(Fabriquer<TBRTraductionEditeur>(nullptr, skin, true));
    editeur->ChargerFiche(nom);
    // The box is held through a QPointer because it can be destroyed while its modal loop runs,
    // hence the second test before reading the chosen button.
    if (QPointer<TBRCustomBoiteDeDialogue> boite = editeur->BoiteDialogue()) {
      boite->Afficher(true);
      if (boite) resultat = ResultatModalBouton(boite->BoutonChoisi());
    }
  } catch (...) {
    resultat = 0;
  }
  return resultat;
}

QString TMonsieurFiche::GetTitreFiche(const QString& nom) {
  try {
    const QString chemin = CheminFicheAide(nom);
    if (chemin.isEmpty()) return {};
    QString texte;
    TRessourceTexte(chemin).LireContenu(texte);
    return TitreDepuisTexte(texte);
  } catch (...) {
    return {};
  }
}

QString TMonsieurFiche::TitreDepuisTexte(const QString& texte) {
  // The line break and exactly two spaces tie the match to the outermost object's properties: a
  // more deeply indented "Titre" does not match.
  static const QString marque = QStringLiteral("\n  Titre = '");
  const qsizetype debut = texte.indexOf(marque);
  if (debut < 0) return {};
  qsizetype i = debut + marque.size();
  if (i < texte.size() && texte[i] == u' ') ++i;
  enum class TEtat { Texte, ApresQuote, Codes } etat = TEtat::Texte;
  QString titre;
  qlonglong code = 0;
  bool chiffres = false;
  // Fails when no digit followed the "#", which rejects "##" and "#'". A code above 0xFFFF becomes
  // a surrogate pair, a smaller one a single UTF-16 unit.
  auto ajouterCode = [&]() -> bool {
    if (!chiffres) return false;
    if (code > 0xFFFF) {
      const char32_t point = char32_t(code);
      titre += QString::fromUcs4(&point, 1);
    } else {
      titre += QChar(char16_t(code));
    }
    code = 0;
    chiffres = false;
    return true;
  };
  // For 'L'#39'aide' the states run Texte (L), ApresQuote, Codes (39, an apostrophe), Texte
  // (aide), ApresQuote, and the line end returns L'aide.
  for (; i < texte.size(); ++i) {
    const QChar c = texte[i];
    const bool finLigne = c == u'\r' || c == u'\n';
    switch (etat) {
      case TEtat::Texte:
        if (finLigne) return {};
        if (c == u'\'') etat = TEtat::ApresQuote;
        else titre += c;
        break;
      case TEtat::ApresQuote:
        if (finLigne) return titre;
        if (c != u'#') return {};
        etat = TEtat::Codes;
        break;
      case TEtat::Codes:
        if (c.isDigit() && c.unicode() < 0x80) {
          code = code * 10 + c.digitValue();
          chiffres = true;
          // Tested after each digit, so a long run of digits stops here well before `code` could
          // overflow.
          if (code > 0x10FFFF) return {};
        } else if (c == u'#') {
          if (!ajouterCode()) return {};
        } else if (c == u'\'') {
          if (!ajouterCode()) return {};
          etat = TEtat::Texte;
        } else if (finLigne) {
          return ajouterCode() ? titre : QString();
        } else {
          return {};
        }
        break;
    }
  }
  // The text ends on the value.
  if (etat == TEtat::ApresQuote) return titre;
  if (etat == TEtat::Codes && ajouterCode()) return titre;
  return {};
}
