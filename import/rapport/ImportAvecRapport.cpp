/*
 * Counts what an import creates and modifies, by entity name, and turns the counts into the final
 * report text. The counting calls go through Entite, which finds or adds the entry in
 * FRapportFinal; RecupererRapportFinal then walks that list and asks TexteCompte for the wording
 * held in FMessages. InitialiserImport starts a run from empty counts but leaves FMessages alone,
 * so texts given once serve several runs.
 */
#include "import/rapport/ImportAvecRapport.h"

#include "foundation/dates/Format.h"

RESOURCESTRING(ImportAvecRapport_RS_ImportAucuneDonneeTraitee, "Aucune nouvelle donnée n'a été importée");
RESOURCESTRING(ImportAvecRapport_RS_ImportAutreDonneeTraitee, "Autre donnée créée ou modifiée");
RESOURCESTRING(ImportAvecRapport_RS_ImportAutresDonneesTraitees, "Autres données créées ou modifiées");
RESOURCESTRING(ImportAvecRapport_RS_ImportUneLigneIgnoree, "Une ligne a été ignorée");
RESOURCESTRING(ImportAvecRapport_RS_ImportPlusieursLignesIgnorees, "%d lignes ont été ignorées");
RESOURCESTRING(ImportAvecRapport_RS_ImportUneLigneEnErreur, "Une ligne n'a pas été traitée correctement");
RESOURCESTRING(ImportAvecRapport_RS_ImportPlusieursLignesEnErreurs, "%d lignes n'ont pas étés traitées correctement");

namespace {

const QString SautRapport = QStringLiteral("\r\n");

// A missing text gives an empty string, since Modif and Modifs may be null.
QString TexteRapport(const TChaineRessource* chaine) { return chaine ? ChargerChaine(*chaine) : QString(); }

}  // namespace

void TImportAvecRapport::InitialiserImport(TCorrespondanceImport&) {
  FRapportFinal.clear();
  SetNbLigneIgnoree(0);
  FNbLignesErreurs = 0;
  FCodeErreur = -1;
}

TImportAvecRapport::TEntitePourRapport& TImportAvecRapport::Entite(const QString& nom, bool estPrincipale) {
  // Names match whatever their case, and the first call fixes both the spelling and the kind:
  // counting "Salle" as main, then "SALLE" as secondary, adds to the one main entry.
  for (auto& entite : FRapportFinal)
    if (entite.Nom.compare(nom, Qt::CaseInsensitive) == 0) return entite;
  // Adding can move the vector's elements, so the returned reference holds only until the next new
  // entity; the callers use it at once.
  FRapportFinal.push_back(TEntitePourRapport{nom, estPrincipale, 0, 0});
  return FRapportFinal.back();
}

void TImportAvecRapport::AjouterCreationEntite(const QString& entite, bool estPrincipale, int32_t increment) {
  Entite(entite, estPrincipale).NbCreation += increment;
}

void TImportAvecRapport::AjouterModificationEntite(const QString& entite, bool estPrincipale, int32_t increment) {
  Entite(entite, estPrincipale).NbModification += increment;
}

void TImportAvecRapport::AjouterCreationAutresEntites(const TypeListeString& entites) {
  // A name present twice in the list counts as two creations.
  for (const QString& entite : entites) AjouterCreationEntite(entite, false, 1);
}

QString TImportAvecRapport::TexteCompte(const QString& entite, int32_t nombre, bool creation) const {
  for (const auto& message : FMessages) {
    // The comparison is exact, unlike the one in Entite: the spelling first counted has to be that
    // of the message row for a text to be found.
    if (message.Entite != entite) continue;
    const TChaineRessource* un = creation ? message.Cree : message.Modif;
    const TChaineRessource* plusieurs = creation ? message.Crees : message.Modifs;
    if (nombre == 1) return TexteRapport(un);
    return plusieurs ? Format(ChargerChaine(*plusieurs), {nombre}) : QString();
  }
  return QString();
}

QString TImportAvecRapport::RecupererRapportFinal() const {
  QString rapport;
  if (FRapportFinal.empty()) {
    rapport = ChargerChaine(ImportAvecRapport_RS_ImportAucuneDonneeTraitee);
  } else {
    QString autres;
    int32_t principales = 0, secondaires = 0;
    for (const auto& entite : FRapportFinal) {
      // Main entities go straight into the report while secondary ones wait in autres, so the
      // latter come last whatever the counting order.
      QString& cible = entite.EstEntitePrincipale ? rapport : autres;
      (entite.EstEntitePrincipale ? principales : secondaires)++;
      if (entite.NbCreation > 0) cible += SautRapport + "- " + TexteCompte(entite.Nom, entite.NbCreation, true);
      if (entite.NbModification > 0)
        cible += SautRapport + "- " + TexteCompte(entite.Nom, entite.NbModification, false);
    }
    // The heading appears only below main entities, and its singular depends on the number of
    // secondary entities, not on their counts: a single one created 5 times still gets the
    // singular.
    if (!autres.isEmpty()) {
      if (principales > 0)
        rapport += SautRapport + SautRapport +
                   ChargerChaine(secondaires == 1 ? ImportAvecRapport_RS_ImportAutreDonneeTraitee
                                                  : ImportAvecRapport_RS_ImportAutresDonneesTraitees);
      rapport += SautRapport + autres;
    }
  }
  if (NbLigneIgnoree() == 1) rapport += SautRapport + SautRapport + ChargerChaine(ImportAvecRapport_RS_ImportUneLigneIgnoree);
  else if (NbLigneIgnoree() > 1)
    rapport += SautRapport + SautRapport +
               Format(ChargerChaine(ImportAvecRapport_RS_ImportPlusieursLignesIgnorees), {NbLigneIgnoree()});
  if (FNbLignesErreurs == 1) rapport += SautRapport + SautRapport + ChargerChaine(ImportAvecRapport_RS_ImportUneLigneEnErreur);
  else if (FNbLignesErreurs > 1)
    rapport += SautRapport + SautRapport +
               Format(ChargerChaine(ImportAvecRapport_RS_ImportPlusieursLignesEnErreurs), {FNbLignesErreurs});
  return rapport;
}
