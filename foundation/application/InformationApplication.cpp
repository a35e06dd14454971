#include "foundation/application/InformationApplication.h"

#include "foundation/noyau/DictionnaireExtensions.h"

TInformationApplication::TInformationApplication(TypeVersion version, QString nomProduit, QString titre,
                                                 QString nomRepertoire, QString nomApplication, QString annee)
    : TImplemente(true),
      FVersion(std::move(version)),
      FNomProduit(std::move(nomProduit)),
      FTitre(std::move(titre)),
      FNomRepertoire(std::move(nomRepertoire)),
      FNomApplication(std::move(nomApplication)),
      FAnnee(std::move(annee)) {}

IPtr<IInformationApplication> GetInformationApplication() { return GetService<IInformationApplication>(); }
