/*
 * Fills the identification of a program of this product and writes its version texts. The
 * constructor works out the kind text and the labels once. FormaterVersion uses that stored text,
 * FormaterVersionGenre computes the one of another kind, and both end in Formater, which joins
 * prefix and numbers.
 */
#include "controller/application/InformationApplicationKV.h"

#include <QStringList>

#include "foundation/dates/Format.h"
#include "serialisation/options/OptionsProduitKV.h"

QString LibelleGenreKV(uint8_t genre, const QString& produit) {
  const TChaineRessource* texte = nullptr;
  switch (genre) {
    case GenreProgramme::Monoposte: texte = &ImplInformationApplicationKV_RS_VersionMonoposte; break;
    case GenreProgramme::Client: texte = &ImplInformationApplicationKV_RS_VersionClient; break;
    case GenreProgramme::Serveur: texte = &ImplInformationApplicationKV_RS_VersionServeur; break;
    case GenreProgramme::Net: texte = &ImplInformationApplicationKV_RS_VersionNet; break;
    case GenreProgramme::Controleur: texte = &ImplInformationApplicationKV_RS_VersionControleur; break;
    case GenreProgramme::ServiceWeb: texte = &ImplInformationApplicationKV_RS_VersionServiceWeb; break;
    // Leaves before the pointer is used, since it is still null for a kind without a text.
    default: return QString();
  }
  // Kind 5 with "KORVANE" gives "Contrôleur KORVANE".
  return Format(ChargerChaine(*texte), {produit});
}

TInformationApplicationKV::TInformationApplicationKV(QString composant, uint8_t genre)
    : TInformationApplication(NomProduitKV, VersionKV(), CodePaysDistribution()) {
  // Set first, because the kind text and the year label below are built from it.
  FNomProduit = NomProduitKV;
  FLibelleGenre = LibelleGenreKV(genre, FNomProduit);
  FAnnee = AnneeKV;
  FLibelleProduitAnnee = FNomProduit + QLatin1Char(' ') + FAnnee;
  FComposant = std::move(composant);
  FProduit = ProduitKV;
  FGenre = genre;
  // The title of the service messages and the folder of the shared settings copies.
  FTitre = FLibelleGenre;
  FNomRepertoire = QStringLiteral("Controleur");
}

QString TInformationApplicationKV::FormaterVersion(const TypeVersion& version, int nombre, uint8_t options) {
  return Formater(FLibelleGenre, version, nombre, options);
}

QString TInformationApplicationKV::FormaterVersionGenre(const TypeVersion& version, int nombre, uint8_t genre,
                                                        uint8_t options) {
  return Formater(LibelleGenreKV(genre, FNomProduit), version, nombre, options);
}

QString TInformationApplicationKV::Formater(const QString& libelleGenre, const TypeVersion& version, int nombre,
                                            uint8_t options) const {
  QString texte;
  if (!(options & OptionsVersion::SansPrefixe))
    texte = (options & OptionsVersion::PrefixeGenre) ? libelleGenre : FNomProduit;
  // Zero numbers asked for means the prefix alone.
  if (nombre == 0) return texte;
  const int majeure = version.VersionMajeure();
  if (majeure > 3) {
    texte += QLatin1Char(' ') + QString::number(majeure + 2002);
    if (nombre > 1) texte += QStringLiteral(" - ") + version.EnChaine(QStringLiteral("."), 1);
    return texte;
  }
  // A major number up to 3 is written as it is, and a request for one number is raised to two.
  return texte + QLatin1Char(' ') + TypeVersion(version, qMax(nombre, 2)).EnChaine(QStringLiteral("."));
}
