/*
 * Joins the Qt controls for the server, the classes and the filter to one TImportLDAPUtilisateur,
 * which owns the connection and both mappings. That state fixes the order of work: a format is
 * read, Connecter must succeed, LireChamps then brings the fields and the saved mapping, and
 * PreparerApercu creates the preview mapping. Importer returns an empty report as long as the
 * source or that preview mapping is absent. Loading another format disconnects, so the sequence
 * starts again from the connection.
 */
#pragma once
// The LDAP user import window over TImportLDAPUtilisateur: the connection
// settings, the classes and the filter, the preview frame in LDAP mode,
// the formats and the import with its report.
//
// The choice of several classes is the lists' selection dialog, or a hook
// that tests answer.

#include <QLabel>
#include <QLineEdit>

#include "foundation/noyau/ChainesRessource.h"
#include "import/apercu/FrameImportSelectionChamps.h"
#include "import/ecrans/FicheImportBase.h"
#include "import/ecrans/ImportLDAPUtilisateur.h"

RESOURCESTRING(FicheImportLDAP_RS_TitreImport, "Import de données depuis un LDAP");
RESOURCESTRING(FicheImportLDAP_RS_Connexion, "Connexion au serveur LDAP :");
RESOURCESTRING(FicheImportLDAP_RS_URL, "URL du serveur LDAP :");
RESOURCESTRING(FicheImportLDAP_RS_Racine, "Racine :");
RESOURCESTRING(FicheImportLDAP_RS_Login, "Login :");
RESOURCESTRING(FicheImportLDAP_RS_MotDePasse, "Mot de passe :");
RESOURCESTRING(FicheImportLDAP_RS_Anonyme, "Connexion anonyme");
RESOURCESTRING(FicheImportLDAP_RS_SeConnecter, "Se connecter");
RESOURCESTRING(FicheImportLDAP_RS_MemoriserMdp, "Mémoriser le mot de passe");
RESOURCESTRING(FicheImportLDAP_RS_Definition, "Définition des rubriques à importer");
RESOURCESTRING(FicheImportLDAP_RS_Objet, "Objet :");
RESOURCESTRING(FicheImportLDAP_RS_Filtre, "Filtre (facultatif) :");
RESOURCESTRING(FicheImportLDAP_RS_Appliquer, "Appliquer");
RESOURCESTRING(FicheImportLDAP_RS_ConnexionEnCours, "Connexion au LDAP...");
RESOURCESTRING(FicheImportLDAP_RS_RecuperationDesDonnees, "Lecture des données du LDAP...");
// The headers included above already declare texts with the ImportExportRes_ and FicheImportLDAP_
// prefixes, so a name added here must differ from those too.
RESOURCESTRING(ImportExportRes_RS_TypeDonnees, "Type de données à importer :");
RESOURCESTRING(ImportExportRes_RS_FormatDImport, "Format d'import :");
RESOURCESTRING(ImportExportRes_RS_BtnFormatOuvrir, "Ouvrir");
RESOURCESTRING(ImportExportRes_RS_BtnFormatEnregistrer, "Enregistrer");
RESOURCESTRING(ImportExportRes_RS_ToutVisualiser, "Visualiser toutes les données");
RESOURCESTRING(ImportExportRes_RS_BtnImporter, "Importer");
RESOURCESTRING(ImportExportRes_RS_FermerApresImport, "Fermer automatiquement cette fenêtre une fois l'import terminé");
RESOURCESTRING(ImportExportRes_RS_RapportDImport, "Rapport d'import");

class TFicheImportUtilisateurKV : public TFicheImportBase {
  Q_OBJECT

 public:
  // Written by hand and returned by ClassName(), so the static and the virtual answer agree;
  // renaming the class means changing this text as well.
  static constexpr const char* NomClasse = "TFicheImportUtilisateurKV";
  explicit TFicheImportUtilisateurKV(QWidget* parent = nullptr);
  ~TFicheImportUtilisateurKV() override;
  const char* ClassName() const override { return NomClasse; }

  // (all classes, the chosen ones, out the new choice, where) -> true when some came back;
  // empty: the selection dialog.
  using TChoixClasses = std::function<bool(const QStringList& classes, const QStringList& preselection,
                                           QStringList& choisies, const QRect& rectangle)>;
  static void DefinirChoixClasses(TChoixClasses choix);

  void Preparer() override;
  void FormShow() override;
  void FormHide() override;

  // Gives the window's own state, not a copy: a change made through it acts on the live
  // connection, and the reference is valid only as long as the window.
  TImportLDAPUtilisateur& Etat() { return FEtat; }
  // This accessor and the control accessors below hand out plain pointers without giving up the
  // control; they are null until the controls have been created.
  TFrameImportSelectionChamps* Frame() const { return FFrame; }
  QLineEdit* EditURL() const { return FURL; }
  QLineEdit* EditRacine() const { return FRacine; }
  QLineEdit* EditLogin() const { return FLogin; }
  QLineEdit* EditPwd() const { return FPwd; }
  TBRSkinCheckBox* CBAnonyme() const { return FAnonyme; }
  TBRSkinCheckBox* CBMemoriserMdp() const { return FMemoriserMdp; }
  TBRbsSkinComboBox* CBObjectClass() const { return FObjectClass; }
  QLineEdit* EditFiltre() const { return FFiltre; }
  TBRSkinCheckBox* CBToutVisualiser() const { return FToutVisualiser; }
  QWidget* PanelVisualisation() const { return FPanelVisualisation; }

  // These handlers are ordinary public methods, not declared as slots: connect them by function
  // pointer or call them directly, since a text-based SLOT() connection would not find them.
  void BtnConnexionClick();
  void BtnApplyClick();
  void BtnImporterClick();
  void BtnSaveFormatClick();
  void BtnLoadFormatClick();
  // The index follows IndexClasseAffichee: 0 is the entry for several classes and the classes
  // start at 1, so item 3 is Classes()[2].
  void CBObjectClassChange(int index);

 private:
  void CreerControles();
  void MettreAJourControles();
  void DesactiverApercu();
  void AfficherApercu();
  void AppliquerFiltre();
  bool ChoisirClasses();
  void SelectionnerClasseAffichee();
  void RemplirClasses();
  void EnregistrerFormatSiNecessaire();
  void SurChangement();
  // Runs under the wait text; a failure is shown in a box.
  void AvecPatience(const QString& texte, const std::function<void()>& traitement);

  // Held by value, so it is destroyed before the QObject base deletes the children that are still
  // there. A child alive at that moment, such as the preview frame, must not reach into this state
  // or its mappings from its destructor.
  TImportLDAPUtilisateur FEtat;
  bool FPrepare = false;
  TFrameImportSelectionChamps* FFrame = nullptr;
  QLineEdit* FURL = nullptr;
  QLineEdit* FRacine = nullptr;
  QLineEdit* FLogin = nullptr;
  QLineEdit* FPwd = nullptr;
  TBRSkinCheckBox* FAnonyme = nullptr;
  TBRSkinCheckBox* FMemoriserMdp = nullptr;
  TBRbsSkinButton* FConnexion = nullptr;
  TBRbsSkinComboBox* FObjectClass = nullptr;
  QLineEdit* FFiltre = nullptr;
  TBRbsSkinButton* FAppliquer = nullptr;
  TBRSkinCheckBox* FToutVisualiser = nullptr;
  QWidget* FPanelVisualisation = nullptr;
};

void AfficherImportUtilisateurs(IActualisable* actualisable);
