#pragma once
// IInformationApplication: the application's name, version and kind, which the
// product's application registers at start-up (AjouterService) before any base
// is opened. TInformationApplication is its plain form, holding given values.

#include <QString>

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Version.h"

struct IInformationApplication : IInterface {
  static constexpr TGUID IID = "{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}"_guid;
  using Parent = IInterface;
  virtual TypeVersion GetVersion() = 0;
  virtual QString GetNomProduit() = 0;
  virtual QString GetTitreApplication() = 0;
  // The name of the application's own folder.
  virtual QString GetNomRepertoireApplication() = 0;
  // The application's full name (the controller's: "KORVANE").
  virtual QString GetNomApplication() = 0;
  // The product's name, a blank and its commercial year ("KORVANE 2012").
  virtual QString GetLibelleProduitAnnee() = 0;

 protected:
  ~IInformationApplication() = default;
};

class TInformationApplication : public TImplemente<TObjetInterfacable, IInformationApplication> {
 public:
  // Without a name of its own, the application is named by its product.
  TInformationApplication(TypeVersion version, QString nomProduit, QString titre, QString nomRepertoire,
                          QString nomApplication = {}, QString annee = QStringLiteral("2012"));
  TypeVersion GetVersion() override { return FVersion; }
  QString GetNomProduit() override { return FNomProduit; }
  QString GetTitreApplication() override { return FTitre; }
  QString GetNomRepertoireApplication() override { return FNomRepertoire; }
  QString GetNomApplication() override { return FNomApplication.isEmpty() ? FNomProduit : FNomApplication; }
  QString GetLibelleProduitAnnee() override { return FNomProduit + QLatin1Char(' ') + FAnnee; }
  QString GetAnnee() const { return FAnnee; }

 private:
  TypeVersion FVersion;
  QString FNomProduit;
  QString FTitre;
  QString FNomRepertoire;
  QString FNomApplication;
  QString FAnnee;
};

// The registered service, or null.
IPtr<IInformationApplication> GetInformationApplication();
