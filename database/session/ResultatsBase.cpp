/*
 * Supplies the messages of a base's error results, loaded from resource strings at each call.
 * Refused creations and modifications pass theirs through AvecInfosIndex, which may append index
 * details; those details are the one field serialised here.
 */
#include "database/session/ResultatsBase.h"

#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/metainfo/MetaInfo.h"
#include "serialisation/options/OptionsLibrairies.h"

RESOURCESTRING(ResultatsBase_RS_ArticleInexistant, "Article Inexistant");
RESOURCESTRING(ResultatsBase_RS_ArticleExisteDeja, "Cet article existe déjà");
RESOURCESTRING(ResultatsBase_RS_ModificationImpossible, "Modification impossible");
RESOURCESTRING(ResultatsBase_RS_SuppressionImpossible, "Suppression impossible");
RESOURCESTRING(ResultatsBase_RS_ArticleParDefaut, "Le traitement n'est pas autorisé sur un article par défaut");

QString TResultatBaseArticleInexistant::GetMessage() { return ChargerChaine(ResultatsBase_RS_ArticleInexistant); }

QString TResultatBaseInfosIndex::AvecInfosIndex(const QString& texte) const {
  if (FInfosIndex.isEmpty() || !OptionsLibrairies().debug) return texte;
  const QString table = NomTable().isEmpty() ? QStringLiteral("???") : NomTable();
  return texte + Format(QStringLiteral(": %s (%s)"), {FInfosIndex, table});
}

void TResultatBaseInfosIndex::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // The inherited part goes first, and Deserialiser reads in the same order; both must change
  // together.
  TResultatBaseOperationTable::Serialiser(formatter, format);
  formatter->EcrireString(FInfosIndex);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Deserialiser(formatter, format);
  QString infos;
  // A negative return keeps the previous text, so on a fresh object EstAnnulation stays False.
  if (formatter->LireString(infos) >= 0) FInfosIndex = infos;
}

QString TResultatBaseCreationImpossible::GetMessage() {
  return AvecInfosIndex(ChargerChaine(ResultatsBase_RS_ArticleExisteDeja));
}

QString TResultatBaseModificationImpossible::GetMessage() {
  return AvecInfosIndex(ChargerChaine(ResultatsBase_RS_ModificationImpossible));
}

QString TResultatBaseSuppressionImpossible::GetMessage() {
  // No index suffix: this class does not derive from TResultatBaseInfosIndex.
  return ChargerChaine(ResultatsBase_RS_SuppressionImpossible);
}

QString TResultatBaseArticleParDefaut::GetMessage() { return ChargerChaine(ResultatsBase_RS_ArticleParDefaut); }

void DeclarerResultatsBase() {
  // Held until the function returns, so it spans all five declarations.
  TVerrouMetaInfo verrou;
  TResultatBaseArticleInexistant::DeclarerMetaInfoClasse();
  TResultatBaseSuppressionImpossible::DeclarerMetaInfoClasse();
  TResultatBaseCreationImpossible::DeclarerMetaInfoClasse();
  TResultatBaseModificationImpossible::DeclarerMetaInfoClasse();
  TResultatBaseArticleParDefaut::DeclarerMetaInfoClasse();
}
