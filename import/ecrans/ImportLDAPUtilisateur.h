#pragma once
// What the LDAP user import window keeps and does, without widgets: the
// table and preview views, the saved format with its mapping (the one the
// grid edits) and the preview mapping (the one imported), the connection
// (an LDAP source or none), the classes found and chosen, the filter, the
// current format file and the modified flag.
//
// Disconnected after reading a format; connected after Connecter succeeds.
// The default format is the program folder's "Defaut_ImportUser.xml",
// remembered in the session value "Format Import Utilisateur". Main thread only.

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/noyau/ChainesRessource.h"
#include "import/ecrans/ImportAsciiUtilisateur.h"
#include "import/ldap/ImportSimulationLDAP.h"

RESOURCESTRING(FicheImportLDAP_RS_SelectionMultiple, "-- Sélection multiple --");
RESOURCESTRING(FicheImportLDAP_RS_SelectionPersonnalisee, "Sélection des Classes");

class TImportLDAPUtilisateur {
 public:
  TImportLDAPUtilisateur();
  ~TImportLDAPUtilisateur();
  TImportLDAPUtilisateur(const TImportLDAPUtilisateur&) = delete;
  TImportLDAPUtilisateur& operator=(const TImportLDAPUtilisateur&) = delete;

  // "LDAP://" (whatever the case typed) and a final "/"; "" stays "".
  static QString NormaliserURL(const QString& url);
  // "(objectclass=*)", or the filter and-ed with it.
  static QString ConstruireFiltre(const QString& filtre);
  static QString FichierFormatParDefaut();

  TViewImportBaseUtilisateurs& VueBase() { return *FVueBase; }
  TViewImportSimulationLDAP& VueSimulation() { return *FVueSimulation; }
  TViewSourceImportLDAP& VueSource() { return *FVueSimulation->ViewSourceLDAP(); }
  TImportUtilisateurs& Import() { return *static_cast<TImportUtilisateurs*>(FVueBase->Table()); }
  TCorrespondanceImport& CorrespondanceFormat() { return *FCorrespondanceFormat; }
  std::unique_ptr<TCorrespondanceImport>& CorrespondanceApercu() { return FCorrespondanceApercu; }
  TEtatFormatImport& EtatFormat() { return FEtat; }
  TSourceImportLDAP* Source() const { return FSource.get(); }
  const QStringList& Classes() const { return FClasses; }
  const QStringList& ClassesChoisies() const { return FClassesChoisies; }
  void SetClassesChoisies(const QStringList& classes) { FClassesChoisies = classes; }
  const QString& Filtre() const { return FFiltre; }
  void SetFiltre(const QString& filtre);
  void SetChampsAReconstruire(bool v) { FChampsAReconstruire = v; }
  // Certificates the TLS bind trusts besides the system's (tests: the test server's).
  void SetFichierAutorites(const QString& fichier) { FFichierAutorites = fichier; }

  void SelectionnerTable(int index);
  // The remembered format (or the default one) read silently.
  void LireFormatInitial();
  void ChargerFormat(const QString& chemin);
  // The connection settings into the source view, then the format written
  // with the preview mapping; false when the replacement was declined.
  bool EnregistrerFormat(const QString& chemin, const QString& url, const QString& racine, const QString& login,
                         const QString& motDePasse, const QString& filtreSaisi);

  // A source and its classes; the error's text when it failed (disconnected then).
  QString Connecter(const QString& login, const QString& motDePasse, const QString& url, const QString& racine,
                    bool anonyme);
  void Deconnecter();
  bool Connecte() const { return FSource != nullptr; }
  // The combo's item to show for the chosen classes; -1 when the combo is empty.
  int IndexClasseAffichee() const;
  // The saved classes and filter, the fields and the saved mapping.
  void LireChamps();
  // Ready for the preview: false when there is no field to show.
  bool PreparerApercu(bool toutVisualiser);
  // Whether a source field is associated in the saved-format mapping.
  bool AuMoinsUneAssociation() const { return FCorrespondanceFormat->NbChampsAssocies() > 0; }
  // The real import with the preview mapping: the report, with the error's text after a failure.
  QString Importer(IPtr<IProgression> progression = nullptr);

 private:
  std::unique_ptr<TViewImportBaseUtilisateurs> FVueBase;
  std::unique_ptr<TViewImportSimulationLDAP> FVueSimulation;
  TImportExportSauvegardeFormat FFormat;
  std::unique_ptr<TCorrespondanceImport> FCorrespondanceFormat;
  std::unique_ptr<TCorrespondanceImport> FCorrespondanceApercu;
  std::unique_ptr<TSourceImportLDAP> FSource;
  QStringList FClasses;
  QStringList FClassesChoisies;
  QString FFiltre;
  bool FChampsAReconstruire = false;
  QString FFichierAutorites;
  TEtatFormatImport FEtat{QStringLiteral("Format Import Utilisateur")};
};
