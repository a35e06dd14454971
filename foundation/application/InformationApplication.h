#pragma once
// IInformationApplication: which program this is (its kind, product, version
// and the texts built from them), which the product's application registers
// at start-up (AjouterService) before any base is opened.
// TInformationApplication is its plain form, holding given values; a
// product's form overrides the version texts. In process only.

#include <QString>
#include <cstdint>

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Version.h"

// The flags of the version texts.
namespace OptionsVersion {
inline constexpr uint8_t SansPrefixe = 1;
inline constexpr uint8_t PrefixeGenre = 2;
}  // namespace OptionsVersion

struct IInformationApplication : IInterface {
  static constexpr TGUID IID = "{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}"_guid;
  using Parent = IInterface;
  // The program's kind (5 the controller; 9 when not given).
  virtual uint8_t GetGenre() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual QString GetNomProduit() = 0;
  // The kind's text ("Contrôleur KORVANE").
  virtual QString GetLibelleGenre() = 0;
  // The product's name, a blank and its commercial year ("KORVANE 2012").
  virtual QString GetLibelleProduitAnnee() = 0;
  // FormaterVersion of the program's own version.
  virtual QString FormaterVersionApplication(int nombre, uint8_t options) = 0;
  // A version as text: a prefix (OptionsVersion) and `nombre` of its numbers.
  virtual QString FormaterVersion(const TypeVersion& version, int nombre, uint8_t options) = 0;
  // The same with the kind text of `genre` as the prefix.
  virtual QString FormaterVersionGenre(const TypeVersion& version, int nombre, uint8_t genre, uint8_t options) = 0;
  // a + b, or 1 when that sum is below 1.
  virtual int SommeMinimumUn(int a, int b) = 0;
  // The application's full name (the controller's: "KORVANE").
  virtual QString GetNomApplication() = 0;
  virtual QString GetComposant() = 0;
  virtual QString GetAnnee() = 0;
  // The distribution country's code ("fr").
  virtual QString GetCodePays() = 0;
  // The product within the maker's family (4 this product).
  virtual uint8_t GetProduit() = 0;
  virtual QString GetTitreApplication() = 0;
  // The name of the application's own folder.
  virtual QString GetNomRepertoireApplication() = 0;

 protected:
  ~IInformationApplication() = default;
};

class TInformationApplication : public TImplemente<TObjetInterfacable, IInformationApplication> {
 public:
  static constexpr uint8_t GenreNonDonne = 9;

  // Without a name of its own, the application is named by its product.
  TInformationApplication(TypeVersion version, QString nomProduit, QString titre, QString nomRepertoire,
                          QString nomApplication = {}, QString annee = QStringLiteral("2012"));
  // A program of kind 9 named `nomApplication`; the product's form fills the rest.
  TInformationApplication(QString nomApplication, TypeVersion version, QString codePays);

  uint8_t GetGenre() override { return FGenre; }
  TypeVersion GetVersion() override { return FVersion; }
  QString GetNomProduit() override { return FNomProduit; }
  QString GetLibelleGenre() override { return FLibelleGenre; }
  QString GetLibelleProduitAnnee() override {
    return FLibelleProduitAnnee.isEmpty() ? FNomProduit + QLatin1Char(' ') + FAnnee : FLibelleProduitAnnee;
  }
  QString FormaterVersionApplication(int nombre, uint8_t options) override {
    return FormaterVersion(FVersion, nombre, options);
  }
  // The version's application name and a blank (none with SansPrefixe), then its first `nombre` numbers.
  QString FormaterVersion(const TypeVersion& version, int nombre, uint8_t options) override;
  QString FormaterVersionGenre(const TypeVersion& version, int nombre, uint8_t, uint8_t options) override {
    return FormaterVersion(version, nombre, options);
  }
  int SommeMinimumUn(int a, int b) override { return a + b < 1 ? 1 : a + b; }
  QString GetNomApplication() override { return FNomApplication.isEmpty() ? FNomProduit : FNomApplication; }
  QString GetComposant() override { return FComposant; }
  QString GetAnnee() override { return FAnnee; }
  QString GetCodePays() override { return FCodePays; }
  uint8_t GetProduit() override { return FProduit; }
  QString GetTitreApplication() override { return FTitre; }
  QString GetNomRepertoireApplication() override { return FNomRepertoire; }

 protected:
  uint8_t FGenre = GenreNonDonne;
  TypeVersion FVersion;
  QString FNomProduit;
  QString FLibelleGenre;
  QString FLibelleProduitAnnee;
  QString FAnnee;
  QString FNomApplication;
  QString FComposant;
  QString FCodePays;
  uint8_t FProduit = 0;
  QString FTitre;
  QString FNomRepertoire;
};

// The registered service, or null.
IPtr<IInformationApplication> GetInformationApplication();
