/*
 * Runs the import of users from an LDAP directory: the user connects, picks object classes and a
 * filter, maps fields in FFrame, then imports. FEtat holds the connection, the settings and the
 * mappings, and AfficherApercu redraws the preview from it. The preview panel stays disabled until
 * BtnConnexionClick succeeds, and MettreAJourControles disconnects and disables it again whenever
 * a format is shown. Work on the directory runs under a wait, mostly through AvecPatience, which
 * turns an exception into a message once the wait is over.
 */
#include "import/ecrans/FicheImportLDAP.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/enveloppes/EditsSkin.h"
#include "controls/patience/Patienter.h"
#include "foundation/application/MessageSimple.h"
#include "lists/listeselec/BRSelec.h"
#include "lists/listeselec/ContenuSelec.h"

namespace {

// Holds the replacement for the class selection dialog, shared by all instances of the window.
// While it is empty, ChoisirClasses uses ChoisirClassesParSelection.
TFicheImportUtilisateurKV::TChoixClasses& ChoixClassesLDAP() {
  static TFicheImportUtilisateurKV::TChoixClasses choix;
  return choix;
}

// The selection dialog over the classes, several of them ticked.
bool ChoisirClassesParSelection(const QStringList& classes, const QStringList& preselection, QStringList& choisies,
                                const QRect& rectangle) {
  std::unique_ptr<TBRSelec> fenetre(
      TBRSelec::CreateAvecSkin(ChargerChaine(FicheImportLDAP_RS_SelectionPersonnalisee), rectangle));
  TContenuSelecStrings contenu(&classes);
  TIntegerDynArray initiale;
  for (const QString& classe : preselection)
    if (const qsizetype i = classes.indexOf(classe); i >= 0) initiale.push_back(int32_t(i));
  // The dialog works with positions, so the preselected names were turned into indexes and those
  // absent from classes dropped: with classes {A, B, C}, the preselection {C, X} gives {2}.
  TIntegerDynArray items;
  fenetre->Selectionner(&contenu, int32_t(classes.size()), initiale, 0, AvecColonneCoche, items);
  // Positions go back to names here, and those outside the list are ignored.
  for (const int32_t i : items)
    if (i >= 0 && i < classes.size()) choisies << classes[i];
  // An empty selection counts as no choice, like a cancelled dialog.
  return !choisies.isEmpty();
}

}  // namespace

TFicheImportUtilisateurKV::TFicheImportUtilisateurKV(QWidget* parent) : TFicheImportBase(parent) {}

TFicheImportUtilisateurKV::~TFicheImportUtilisateurKV() = default;

// Replaces the chooser for later selections; an empty one brings the dialog back.
void TFicheImportUtilisateurKV::DefinirChoixClasses(TChoixClasses choix) { ChoixClassesLDAP() = std::move(choix); }

// Runs once, thanks to FPrepare. Filling the combo already triggers its handler, as Qt selects the
// first item added to an empty combo; AfficherApercu then returns at once for lack of a
// connection, and FormShow later clears the modified mark.
void TFicheImportUtilisateurKV::Preparer() {
  if (FPrepare) return;
  FPrepare = true;
  CreerControles();
  SetIdentifiantAide(QStringLiteral("MFicheImport"));
  for (int i = 0; i < FEtat.VueBase().GetNombreTables(); ++i)
    FChoixDonnees->addItem(FEtat.VueBase().GetLibelleTableParPosition(i));
  FFrame->SetSurChangement([this] { SurChangement(); });
  FFrame->ActiverModeLDAP();
  // No connection exists yet, so the window starts with the preview and the import button
  // disabled.
  DesactiverApercu();
  resize(820, 600);
  Resize();
}

void TFicheImportUtilisateurKV::CreerControles() {
  QVBoxLayout* disposition = InitialiserFiche(ChargerChaine(FicheImportLDAP_RS_TitreImport));
  QWidget* contenu = PanelArrondi();
  CreerBandeauFormat(disposition, ChargerChaine(ImportExportRes_RS_TypeDonnees),
                     ChargerChaine(ImportExportRes_RS_FormatDImport), ChargerChaine(ImportExportRes_RS_BtnFormatOuvrir),
                     ChargerChaine(ImportExportRes_RS_BtnFormatEnregistrer));

  disposition->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_Connexion), contenu, true));
  auto* connexion = new QGridLayout();
  // Both kinds of edit come back as QLineEdit, so the rest of the window treats the password like
  // the other fields. The object name is what identifies each edit from outside.
  auto edit = [&](const char* nom, bool motDePasse) -> QLineEdit* {
    QLineEdit* e = motDePasse ? static_cast<QLineEdit*>(new TBRbsSkinPasswordEdit(contenu))
                              : static_cast<QLineEdit*>(new TBRbsSkinEdit(contenu));
    e->setObjectName(QString::fromLatin1(nom));
    e->setMinimumWidth(180);
    return e;
  };
  FURL = edit("EditURL", false);
  FRacine = edit("EditRacine", false);
  FLogin = edit("EditLogin", false);
  FPwd = edit("EditPwd", true);
  connexion->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_URL), contenu), 0, 0);
  connexion->addWidget(FURL, 0, 1);
  connexion->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_Racine), contenu), 0, 2);
  connexion->addWidget(FRacine, 0, 3);
  connexion->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_Login), contenu), 1, 0);
  connexion->addWidget(FLogin, 1, 1);
  connexion->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_MotDePasse), contenu), 1, 2);
  connexion->addWidget(FPwd, 1, 3);
  FAnonyme = CreerCaseImport(ChargerChaine(FicheImportLDAP_RS_Anonyme), contenu);
  FMemoriserMdp = CreerCaseImport(ChargerChaine(FicheImportLDAP_RS_MemoriserMdp), contenu);
  FConnexion = CreerBoutonImport(ChargerChaine(FicheImportLDAP_RS_SeConnecter), contenu);
  connexion->addWidget(FAnonyme, 0, 4);
  connexion->addWidget(FMemoriserMdp, 1, 4);
  // Starts at row 0, column 5 and spans two rows, beside both lines of connection fields.
  connexion->addWidget(FConnexion, 0, 5, 2, 1);
  connexion->setColumnStretch(1, 1);
  connexion->setColumnStretch(3, 1);
  disposition->addLayout(connexion);

  FPanelVisualisation = new QWidget(contenu);
  FPanelVisualisation->setObjectName(QStringLiteral("PanelVisualisation"));
  auto* visualisation = new QVBoxLayout(FPanelVisualisation);
  visualisation->setContentsMargins(0, 0, 0, 0);
  visualisation->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_Definition), FPanelVisualisation, true));
  auto* ligneFiltre = new QHBoxLayout();
  ligneFiltre->setSpacing(5);
  ligneFiltre->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_Objet), FPanelVisualisation));
  FObjectClass = new TBRbsSkinComboBox(FPanelVisualisation);
  FObjectClass->setObjectName(QStringLiteral("CBObjectClass"));
  FObjectClass->setMinimumWidth(180);
  ligneFiltre->addWidget(FObjectClass);
  ligneFiltre->addWidget(CreerLibelleImport(ChargerChaine(FicheImportLDAP_RS_Filtre), FPanelVisualisation));
  FFiltre = new TBRbsSkinEdit(FPanelVisualisation);
  FFiltre->setObjectName(QStringLiteral("EditFiltre"));
  ligneFiltre->addWidget(FFiltre, 1);
  FAppliquer = CreerBoutonImport(ChargerChaine(FicheImportLDAP_RS_Appliquer), FPanelVisualisation);
  ligneFiltre->addWidget(FAppliquer);
  FToutVisualiser = CreerCaseImport(ChargerChaine(ImportExportRes_RS_ToutVisualiser), FPanelVisualisation);
  ligneFiltre->addWidget(FToutVisualiser);
  visualisation->addLayout(ligneFiltre);
  auto* fond = new QWidget(FPanelVisualisation);
  fond->setObjectName(QStringLiteral("PanelFondVisualisation"));
  visualisation->addWidget(fond, 1);
  FFrame = new TFrameImportSelectionChamps(fond);
  FFrame->Inserer(fond);
  disposition->addWidget(FPanelVisualisation, 1);

  CreerBas(disposition, ChargerChaine(ImportExportRes_RS_FermerApresImport),
           ChargerChaine(ImportExportRes_RS_BtnImporter));

  // The table is selected before its initial format is read, and the fields are read before the
  // preview that needs them. SetModifie comes after LireFormatInitial, so that the change of table
  // still counts as a modification.
  connect(FChoixDonnees, &QComboBox::currentIndexChanged, this, [this](int index) {
    FEtat.SelectionnerTable(index);
    FEtat.LireFormatInitial();
    AvecPatience(ChargerChaine(FicheImportLDAP_RS_RecuperationDesDonnees), [this] { FEtat.LireChamps(); });
    FEtat.EtatFormat().SetModifie(true);
    AfficherApercu();
  });
  FConnexion->OnClick = [this](QObject*) { BtnConnexionClick(); };
  // An anonymous connection needs no login or password, so the three controls tied to them are
  // disabled. MettreAJourControles applies the same rule itself, since its silent tick does not
  // run this handler.
  FAnonyme->SetOnClick([this](QObject*) {
    const bool anonyme = FAnonyme->Checked();
    FLogin->setEnabled(!anonyme);
    FPwd->setEnabled(!anonyme);
    FMemoriserMdp->setEnabled(!anonyme);
    FEtat.VueSource().SetCnxAnonyme(anonyme);
    FEtat.EtatFormat().SetModifie(true);
  });
  FMemoriserMdp->SetOnClick([this](QObject*) {
    FEtat.VueSource().SetMemoPwd(FMemoriserMdp->Checked());
    FEtat.EtatFormat().SetModifie(true);
  });
  // activated fires when the user picks an entry, even the current one, so picking entry 0 again
  // reopens the multiple selection. Changes made by code do not trigger it.
  connect(FObjectClass, &QComboBox::activated, this, [this](int index) { CBObjectClassChange(index); });
  FAppliquer->OnClick = [this](QObject*) { BtnApplyClick(); };
  // The box's state is not stored here: AfficherApercu passes it to PreparerApercu.
  FToutVisualiser->SetOnClick([this](QObject*) {
    FEtat.EtatFormat().SetModifie(true);
    AfficherApercu();
  });
  FFermerImport->SetOnClick([this](QObject*) {
    FEtat.VueSimulation().OptionsFormat()->SetFermerApresAction(FFermerImport->Checked());
    FEtat.EtatFormat().SetModifie(true);
  });
  FImporter->OnClick = [this](QObject*) { BtnImporterClick(); };
  FEnregistrerFormat->OnClick = [this](QObject*) { BtnSaveFormatClick(); };
  FChargerFormat->OnClick = [this](QObject*) { BtnLoadFormatClick(); };
}

// The exception is caught inside the wait and its message shown after it, so that no message box
// opens during the wait. The caller gets no result: code that depends on success has to record it
// itself, as AfficherApercu does with champs.
void TFicheImportUtilisateurKV::AvecPatience(const QString& texte, const std::function<void()>& traitement) {
  QString erreur;
  ExecuterAvecPatience(texte, [&] {
    try {
      traitement();
    } catch (const Exception& e) {
      erreur = e.Message();
    }
  });
  if (!erreur.isEmpty()) AfficherInformation(erreur);
}

// Called by the frame when the mapping changes. Importing needs at least one associated field, so
// removing the last one disables the button.
void TFicheImportUtilisateurKV::SurChangement() {
  FImporter->setEnabled(FEtat.AuMoinsUneAssociation());
  FEtat.EtatFormat().SetModifie(true);
}

// Selects the first table, reads its initial format, then fills the controls. The modified mark is
// cleared last, so that this setup does not lead to a question about saving.
void TFicheImportUtilisateurKV::FormShow() {
  FEtat.SelectionnerTable(0);
  {
    // Without the blocker, a changed index would run the combo's handler, which reads the fields
    // and marks the format as modified.
    const QSignalBlocker bloqueur(FChoixDonnees);
    FChoixDonnees->setCurrentIndex(FEtat.VueBase().PositionCourante());
  }
  FEtat.LireFormatInitial();
  FNomFormat->setText(FEtat.EtatFormat().Nom());
  MettreAJourControles();
  FEtat.EtatFormat().SetModifie(false);
}

void TFicheImportUtilisateurKV::FormHide() { EnregistrerFormatSiNecessaire(); }

// Copies the settings of FEtat to the controls. The connection is dropped first because the
// settings shown may name another server; the preview is disabled for the same reason, and the
// user has to connect again.
void TFicheImportUtilisateurKV::MettreAJourControles() {
  FEtat.Deconnecter();
  TViewSourceImportLDAP& vue = FEtat.VueSource();
  FToutVisualiser->SetCheckedSansEvenement(vue.NombreLignesASimuler() == -1);
  FFermerImport->SetCheckedSansEvenement(FEtat.VueSimulation().OptionsFormat()->FermerApresAction());
  const QSignalBlocker b1(FURL), b2(FRacine), b3(FLogin), b4(FPwd);
  FURL->setText(vue.URLServeur());
  FRacine->setText(vue.Racine());
  FLogin->setText(vue.Login());
  FPwd->setText(vue.Pwd());
  FAnonyme->SetCheckedSansEvenement(vue.CnxAnonyme());
  FLogin->setEnabled(!vue.CnxAnonyme());
  FPwd->setEnabled(!vue.CnxAnonyme());
  FMemoriserMdp->setEnabled(!vue.CnxAnonyme());
  FMemoriserMdp->SetCheckedSansEvenement(vue.MemoPwd());
  DesactiverApercu();
}

void TFicheImportUtilisateurKV::DesactiverApercu() {
  FFrame->Vider();
  FPanelVisualisation->setEnabled(false);
  FImporter->setEnabled(false);
}

// Entry 0 is reserved for the multiple selection, so the classes start at index 1.
// CBObjectClassChange relies on this layout.
void TFicheImportUtilisateurKV::RemplirClasses() {
  const QSignalBlocker bloqueur(FObjectClass);
  FObjectClass->clear();
  FObjectClass->addItem(ChargerChaine(FicheImportLDAP_RS_SelectionMultiple));
  FObjectClass->addItems(FEtat.Classes());
}

// A negative index from FEtat falls back to entry 0, the multiple selection: -1 gives 0, while 3
// stays 3. An empty combo is left alone.
void TFicheImportUtilisateurKV::SelectionnerClasseAffichee() {
  if (FObjectClass->count() == 0) return;
  const QSignalBlocker bloqueur(FObjectClass);
  FObjectClass->setCurrentIndex(std::max(0, FEtat.IndexClasseAffichee()));
}

// A non-empty message from Connecter means failure: it is shown, the preview is disabled and
// nothing else runs. On success the class list is filled before an entry is selected in it, and
// the fields are read before the preview is drawn.
void TFicheImportUtilisateurKV::BtnConnexionClick() {
  QString erreur;
  ExecuterAvecPatience(ChargerChaine(FicheImportLDAP_RS_ConnexionEnCours), [&] {
    erreur = FEtat.Connecter(FLogin->text(), FPwd->text(), FURL->text(), FRacine->text(), FAnonyme->Checked());
  });
  // Done on failure too, so the user sees the address in its normalised form before trying again.
  FURL->setText(TImportLDAPUtilisateur::NormaliserURL(FURL->text()));
  if (!erreur.isEmpty()) {
    // The message as the box's title, the text empty.
    AfficherMessageSimple(true, QString(), erreur, GenreMessage::Confirmation, BoutonsMessage::Fermer);
    DesactiverApercu();
    return;
  }
  RemplirClasses();
  SelectionnerClasseAffichee();
  FPanelVisualisation->setEnabled(true);
  // Provisional: AfficherApercu, at the end, sets the button again according to the fields and
  // associations found.
  FImporter->setEnabled(true);
  AvecPatience(ChargerChaine(FicheImportLDAP_RS_RecuperationDesDonnees), [this] {
    FEtat.LireChamps();
    // Selected again because the class to show is asked of FEtat after LireChamps has run.
    SelectionnerClasseAffichee();
    const QSignalBlocker bloqueur(FFiltre);
    FFiltre->setText(FEtat.Filtre());
  });
  AfficherApercu();
}

// Without a connection it leaves the frame and the button untouched. champs starts false and keeps
// that value if PreparerApercu throws, so an error there and a preview without fields end the same
// way: frame emptied, import disabled.
void TFicheImportUtilisateurKV::AfficherApercu() {
  if (!FEtat.Connecte()) return;
  bool champs = false;
  AvecPatience(ChargerChaine(FicheImportLDAP_RS_RecuperationDesDonnees), [&] {
    champs = FEtat.PreparerApercu(FToutVisualiser->Checked());
    if (champs)
      FFrame->AfficherLDAP(&FEtat.VueSimulation(), FEtat.VueBase().ViewTable(), &FEtat.CorrespondanceFormat(),
                           &FEtat.CorrespondanceApercu(), &FEtat.Import(), FEtat.Source());
  });
  if (!champs) {
    FFrame->Vider();
    FImporter->setEnabled(false);
    return;
  }
  FImporter->setEnabled(FEtat.AuMoinsUneAssociation());
}

// Leaves the modified mark to its callers, BtnApplyClick and CBObjectClassChange, which set it
// afterwards.
void TFicheImportUtilisateurKV::AppliquerFiltre() {
  FEtat.SetFiltre(FFiltre->text());
  AfficherApercu();
}

void TFicheImportUtilisateurKV::BtnApplyClick() {
  AppliquerFiltre();
  FEtat.EtatFormat().SetModifie(true);
}

// Returns false, and keeps the former classes, unless at least one class was chosen.
bool TFicheImportUtilisateurKV::ChoisirClasses() {
  // The bottom right corner of the combo in screen coordinates: a combo at (100, 200) that is 180
  // wide and 24 high gives (280, 224).
  const QRect rectangle(FObjectClass->mapToGlobal(QPoint(FObjectClass->width(), FObjectClass->height())),
                        QSize(10, 20));
  QStringList choisies;
  const bool choisi = ChoixClassesLDAP()
                          ? ChoixClassesLDAP()(FEtat.Classes(), FEtat.ClassesChoisies(), choisies, rectangle)
                          : ChoisirClassesParSelection(FEtat.Classes(), FEtat.ClassesChoisies(), choisies, rectangle);
  if (!choisi || choisies.isEmpty()) return false;
  FEtat.SetClassesChoisies(choisies);
  return true;
}

// A named entry replaces the chosen classes by that single class; entry 0 asks for several through
// ChoisirClasses.
void TFicheImportUtilisateurKV::CBObjectClassChange(int index) {
  FEtat.SetChampsAReconstruire(true);
  bool change = false;
  if (index > 0 && !FObjectClass->itemText(index).isEmpty()) {
    FEtat.SetClassesChoisies({FObjectClass->itemText(index)});
    change = true;
  } else if (index == 0) {
    change = ChoisirClasses();
  }
  // Runs on a cancelled choice too, to bring the combo back from entry 0 to the class that FEtat
  // still has.
  SelectionnerClasseAffichee();
  if (!change) return;
  AppliquerFiltre();
  FEtat.EtatFormat().SetModifie(true);
}

// When the window is to close after the import, the question about saving comes before the import.
// The mark is then cleared whatever the answer, or FormHide would ask a second time once
// TerminerImport has closed the window.
void TFicheImportUtilisateurKV::BtnImporterClick() {
  if (FFermerImport->Checked()) {
    EnregistrerFormatSiNecessaire();
    FEtat.EtatFormat().SetModifie(false);
  }
  QString rapport;
  ExecuterAvecPatience(QString(), [&] { rapport = FEtat.Importer(); });
  TerminerImport(rapport, ChargerChaine(ImportExportRes_RS_RapportDImport));
}

// The connection fields and the filter are passed from the controls because typing in them does
// not update FEtat. A cancelled dialog or a failed save leaves the displayed name unchanged.
void TFicheImportUtilisateurKV::BtnSaveFormatClick() {
  QString chemin = FEtat.EtatFormat().Fichier();
  if (!ChoisirFormat(TDialogueImport::EnregistrerFormat, chemin)) return;
  if (!FEtat.EnregistrerFormat(chemin, FURL->text(), FRacine->text(), FLogin->text(), FPwd->text(), FFiltre->text()))
    return;
  // Shows the address as the view holds it after the save, which may differ from the text typed.
  FURL->setText(FEtat.VueSource().URLServeur());
  FNomFormat->setText(FEtat.EtatFormat().Nom());
}

// MettreAJourControles drops the current connection, so a loaded format has to be followed by a
// new connection before its preview appears.
void TFicheImportUtilisateurKV::BtnLoadFormatClick() {
  QString chemin = FEtat.EtatFormat().Fichier();
  if (!ChoisirFormat(TDialogueImport::OuvrirFormat, chemin)) return;
  FEtat.ChargerFormat(chemin);
  FNomFormat->setText(FEtat.EtatFormat().Nom());
  MettreAJourControles();
}

// Serves both FormHide and BtnImporterClick. It asks nothing when the format is unmodified or the
// title's close button was used, and a yes still goes through the file dialog, where the user can
// cancel.
void TFicheImportUtilisateurKV::EnregistrerFormatSiNecessaire() {
  if (!DemanderEnregistrement(FEtat.EtatFormat().Modifie())) return;
  if (PoserQuestion(ChargerChaine(Chaines_KV_RS_ConfirmerEnregistrementFormatImport))) BtnSaveFormatClick();
}

// Opens the window directly, as the source is chosen inside it by connecting. The pointer is kept
// for the refresh after an import and must stay valid until ShowModal returns.
void AfficherImportUtilisateurs(IActualisable* actualisable) {
  TFicheImportUtilisateurKV fiche;
  fiche.Preparer();
  fiche.SetActualisable(actualisable);
  fiche.ShowModal();
}
