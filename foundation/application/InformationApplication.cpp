/*
 * Holds the program's identity as plain values and turns a version into text. Each constructor
 * fills a different set of fields; when no application name was given, the product's name stands
 * in for it.
 */
#include "foundation/application/InformationApplication.h"

#include "foundation/noyau/DictionnaireExtensions.h"

TInformationApplication::TInformationApplication(TypeVersion version, QString nomProduit, QString titre,
                                                 QString nomRepertoire, QString nomApplication, QString annee)
    : TImplemente(true),
      FVersion(std::move(version)),
      FNomProduit(std::move(nomProduit)),
      FAnnee(std::move(annee)),
      FNomApplication(std::move(nomApplication)),
      FTitre(std::move(titre)),
      FNomRepertoire(std::move(nomRepertoire)) {}

// Leaves the product name, year, title and folder empty, so until a derived class fills them
// GetLibelleProduitAnnee() gives a lone blank.
TInformationApplication::TInformationApplication(QString nomApplication, TypeVersion version, QString codePays)
    : TImplemente(true),
      FVersion(std::move(version)),
      FNomApplication(std::move(nomApplication)),
      FCodePays(std::move(codePays)) {}

QString TInformationApplication::FormaterVersion(const TypeVersion& version, int nombre, uint8_t options) {
  QString texte;
  if (!version.NomApplication.isEmpty() && !(options & OptionsVersion::SansPrefixe))
    texte = version.NomApplication + QLatin1Char(' ');
  // A negative count is raised to 0 before the version is cut.
  return texte + TypeVersion(version, qMax(nombre, 0)).EnChaine(QStringLiteral("."));
}

IPtr<IInformationApplication> GetInformationApplication() { return GetService<IInformationApplication>(); }
