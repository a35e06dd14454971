/*
 * Keeps the named converters of a read and runs some of them afterwards. AjouterTranslateur stores
 * each one in FConvertisseurs and notes in FPostLecture the names of those to run later; the
 * separate list is needed because a QHash keeps no order. The pair methods find their converter by
 * name through Exiger, then ask it for ITranslateurCardinal.
 */
#include "database/conversion/DictionnaireConvertisseurs.h"

#include "foundation/dates/Format.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(DictionnaireConvertisseurs_RS_Doublon, "Doublons non autorisés");
RESOURCESTRING(DictionnaireConvertisseurs_RS_Introuvable, "Elément introuvable");
RESOURCESTRING(DictionnaireConvertisseurs_RS_EchecsPostLecture, "Des conversions après lecture ont échoué");
RESOURCESTRING(DictionnaireConvertisseurs_RS_EchecConvertisseur, "La conversion après lecture « %s » a échoué : %s");

namespace {

// Rethrows the exception being handled to find its type, so it may be called only from inside a
// catch block; elsewhere the bare throw would end the program.
QString MessageExceptionCourante() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("?");
  }
}

}  // namespace

void TTranslateurCardinal::AjouterTranslation(uint32_t ancienneValeur, uint32_t nouvelleValeur) {
  if (FTranslations.contains(ancienneValeur)) throw EListError(ChargerChaine(DictionnaireConvertisseurs_RS_Doublon));
  FTranslations.insert(ancienneValeur, nouvelleValeur);
}

uint32_t TTranslateurCardinal::Translater(uint32_t ancienneValeur) {
  // 0 stays 0 even if a pair was added for it. With the pair (7, 21), 7 gives 21 and 8 gives 0.
  if (ancienneValeur == 0) return 0;
  return FTranslations.value(ancienneValeur, 0);
}

TDictionnaireConvertisseurs::~TDictionnaireConvertisseurs() {
  // Runs in hash order, not registration order, so a converter must not count on another one while
  // it is being freed.
  for (TObjetInterfacable* convertisseur : std::as_const(FConvertisseurs)) convertisseur->Liberer();
}

void TDictionnaireConvertisseurs::AjouterTranslateur(const QString& nom,
                                                     TObjetPossede<TObjetInterfacable> translateur) {
  if (!translateur) return;
  // Checked while translateur still owns the converter, so the throw frees it; release() comes
  // only after this test.
  if (FConvertisseurs.contains(nom)) throw EListError(ChargerChaine(DictionnaireConvertisseurs_RS_Doublon));
  TObjetInterfacable* convertisseur = translateur.release();
  FConvertisseurs.insert(nom, convertisseur);
  if (QueryInterfacePtr<IConvertisseurPostLecture>(convertisseur->AsInterface())) FPostLecture.append(nom);
}

void TDictionnaireConvertisseurs::AjouterTranslateurCardinal(const QString& nom) {
  AjouterTranslateur(nom, CreerPossede<TTranslateurCardinal>());
}

TObjetInterfacable* TDictionnaireConvertisseurs::Get(const QString& nom) const { return FConvertisseurs.value(nom); }

TObjetInterfacable* TDictionnaireConvertisseurs::Exiger(const QString& nom) const {
  // value() gives a null pointer for an unknown name and, unlike operator[], inserts nothing.
  TObjetInterfacable* convertisseur = FConvertisseurs.value(nom);
  if (!convertisseur) throw EListError(ChargerChaine(DictionnaireConvertisseurs_RS_Introuvable));
  return convertisseur;
}

void TDictionnaireConvertisseurs::AjouterTranslation(const QString& nom, uint32_t ancienneValeur,
                                                     uint32_t nouvelleValeur) {
  if (auto translateur = QueryInterfacePtr<ITranslateurCardinal>(Exiger(nom)->AsInterface()))
    translateur->AjouterTranslation(ancienneValeur, nouvelleValeur);
}

uint32_t TDictionnaireConvertisseurs::Translater(const QString& nom, uint32_t ancienneValeur) {
  if (auto translateur = QueryInterfacePtr<ITranslateurCardinal>(Exiger(nom)->AsInterface()))
    return translateur->Translater(ancienneValeur);
  return 0;
}

IPtr<IErreur> TDictionnaireConvertisseurs::TraiterPostLecture() {
  IPtr<IErreur> erreur;
  for (const QString& nom : std::as_const(FPostLecture)) {
    TObjetInterfacable* convertisseur = FConvertisseurs.value(nom);
    if (!convertisseur) continue;
    // The try is inside the loop so that one failure does not stop the rest: if the second of
    // three converters throws, the third still runs and the returned error has one detail.
    try {
      if (auto postLecture = QueryInterfacePtr<IConvertisseurPostLecture>(convertisseur->AsInterface()))
        postLecture->Executer();
    } catch (...) {
      const QString texte =
          Format(ChargerChaine(DictionnaireConvertisseurs_RS_EchecConvertisseur), {nom, MessageExceptionCourante()});
      JournaliserAvertissement(texte, QString());
      IPtr<IErreur> detail = NouvelleErreur(texte);
      AjouterResultatAErreur(detail.get(), erreur, ChargerChaine(DictionnaireConvertisseurs_RS_EchecsPostLecture));
    }
  }
  return erreur;
}
