/*
 * Runs the import of users from a delimited text file: the settings live in FEtat, and the
 * controls are a view of them. A user action writes its value to FEtat, marks the format as
 * modified and calls RafraichirApercu, which rebuilds the preview in FFrame. The other way round,
 * MettreAJourControles copies FEtat to the controls without raising events, after the initial
 * format is read or another one is loaded. Preparer has to come first, since it creates the
 * controls that ChoisirFichier and FormShow write to. The import itself takes its field mapping
 * from FFrame and its file from FEtat.
 */
#include "import/ecrans/EcrImportAsciiUtilisateur.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/enveloppes/EditsSkin.h"
#include "controls/patience/Patienter.h"
#include "foundation/application/MessageSimple.h"

namespace {

// Position i here, FSeparateurs[i], and libelles[i] in CreerControles describe the same radio
// button. Reordering one of the three without the others would tick or read the wrong separator.
constexpr TBoutonSeparateur OrdreSeparateurs[5] = {TBoutonSeparateur::Tabulation, TBoutonSeparateur::PointVirgule,
                                                   TBoutonSeparateur::Espace, TBoutonSeparateur::Virgule,
                                                   TBoutonSeparateur::Autre};

}  // namespace

TFicheImportAsciiUtilisateurKV::TFicheImportAsciiUtilisateurKV(QWidget* parent) : TFicheImportBase(parent) {}

TFicheImportAsciiUtilisateurKV::~TFicheImportAsciiUtilisateurKV() = default;

// Finds the button through its position in OrdreSeparateurs. The result is null until
// CreerControles has filled FSeparateurs.
TBRSkinRadioButton* TFicheImportAsciiUtilisateurKV::Separateur(TBoutonSeparateur bouton) const {
  for (int i = 0; i < 5; ++i)
    if (OrdreSeparateurs[i] == bouton) return FSeparateurs[i];
  return nullptr;
}

// Runs once: AfficherImportAsciiUtilisateurs calls it before the file dialog, and ShowModal calls
// it again, where FPrepare makes it return at once.
void TFicheImportAsciiUtilisateurKV::Preparer() {
  if (FPrepare) return;
  FPrepare = true;
  CreerControles();
  // The choice handler is already connected, and Qt moves an empty combo from index -1 to 0 on its
  // first item. The handler therefore runs during this loop and needs FFrame and FImporter to
  // exist.
  for (int i = 0; i < FEtat.VueBase().GetNombreTables(); ++i)
    FChoixDonnees->addItem(FEtat.VueBase().GetLibelleTableParPosition(i));
  // Undoes the modified mark that the handler left during the loop.
  FEtat.EtatFormat().SetModifie(false);
  FFrame->SetSurChangement([this] { SetModifie(); });
  SelectionnerTable(0);
  resize(780, 560);
  Resize();
}

// The handlers connected at the end reach controls from several rows, FFrame and FImporter
// included, so those rows must be built first.
void TFicheImportAsciiUtilisateurKV::CreerControles() {
  QVBoxLayout* disposition = InitialiserFiche(ChargerChaine(Chaines_KV_RS_Titre));
  QWidget* contenu = PanelArrondi();
  CreerBandeauFormat(disposition, ChargerChaine(Chaines_KV_RS_ChoixDonnees),
                     ChargerChaine(EcrImportAsciiUtilisateur_RS_FormatDImport), ChargerChaine(Chaines_KV_RS_Charger1),
                     ChargerChaine(Chaines_KV_RS_Enregistrer1));

  auto* ligneFichier = new QHBoxLayout();
  ligneFichier->addWidget(CreerLibelleImport(ChargerChaine(Chaines_KV_RS_Source), contenu, true));
  FNomFichier = CreerLibelleImport(QString(), contenu);
  FNomFichier->setObjectName(QStringLiteral("LabelNomFichier"));
  ligneFichier->addWidget(FNomFichier, 1);
  FChangerSource = CreerBoutonImport(ChargerChaine(Chaines_KV_RS_Parcourir), contenu);
  ligneFichier->addWidget(FChangerSource);
  disposition->addLayout(ligneFichier);

  auto* ligneSeparateur = new QHBoxLayout();
  ligneSeparateur->addWidget(
      CreerLibelleImport(ChargerChaine(EcrImportAsciiUtilisateur_RS_SeparateurChamp), contenu, true));
  auto* radios = new QWidget(contenu);
  auto* dispositionRadios = new QHBoxLayout(radios);
  dispositionRadios->setContentsMargins(0, 0, 0, 0);
  // The number becomes the button's tag, which ChoixSeparateurClick turns into the separator with
  // QChar: 59 gives ';' and 44 gives ','. Zero marks the button whose character comes from
  // FEditAutre.
  const std::pair<const TChaineRessource*, int> libelles[5] = {{&Chaines_KV_RS_Tabulation1, 9},
                                                               {&Chaines_KV_RS_PointVirgule, 59},
                                                               {&Chaines_KV_RS_Espace1, 32},
                                                               {&Chaines_KV_RS_Virgule1, 44},
                                                               {&Chaines_KV_RS_Autre1, 0}};
  for (int i = 0; i < 5; ++i) {
    QString caption = ChargerChaine(*libelles[i].first);
    if (libelles[i].second == 0) caption += QStringLiteral(" :");
    FSeparateurs[i] = CreerRadioImport(caption, libelles[i].second, radios);
    TBRSkinRadioButton* bouton = FSeparateurs[i];
    bouton->SetOnClick([this, bouton](QObject*) { ChoixSeparateurClick(bouton); });
    dispositionRadios->addWidget(bouton);
  }
  FEditAutre = new TBRbsSkinEdit(radios);
  FEditAutre->setObjectName(QStringLiteral("EditAutre"));
  // One character at most, as the separator is a single QChar taken from the front of the text.
  FEditAutre->setMaxLength(1);
  FEditAutre->setFixedWidth(24);
  dispositionRadios->addWidget(FEditAutre);
  ligneSeparateur->addWidget(radios);
  ligneSeparateur->addStretch(1);
  disposition->addLayout(ligneSeparateur);
  auto* ligneOptions = new QHBoxLayout();
  ligneOptions->addWidget(CreerLibelleImport(ChargerChaine(Chaines_KV_RS_Options1).trimmed() + " :", contenu, true));
  FChampsPremiereLigne =
      CreerCaseImport(ChargerChaine(EcrImportAsciiUtilisateur_RS_DebutSauterPremieresLignes), contenu);
  ligneOptions->addWidget(FChampsPremiereLigne);
  FLignesIgnorees = new TBRbsSkinComboBox(contenu);
  FLignesIgnorees->setObjectName(QStringLiteral("ComboLignesIgnorees"));
  // Index 0 holds "1", so the handler reads the text and not the index: choosing "3", at index 2,
  // stores 3.
  for (int i = 1; i <= 5; ++i) FLignesIgnorees->addItem(QString::number(i));
  FLignesIgnorees->setFixedWidth(45);
  ligneOptions->addSpacing(5);
  ligneOptions->addWidget(FLignesIgnorees);
  ligneOptions->addSpacing(5);
  ligneOptions->addWidget(
      CreerLibelleImport(ChargerChaine(EcrImportAsciiUtilisateur_RS_FinSauterPremieresLignes), contenu));
  ligneOptions->addStretch(1);
  disposition->addLayout(ligneOptions);

  auto* ligneVisualisation = new QHBoxLayout();
  ligneVisualisation->addWidget(CreerLibelleImport(ChargerChaine(Chaines_KV_RS_Visualisation), contenu, true));
  ligneVisualisation->addStretch(1);
  FToutVisualiser = CreerCaseImport(ChargerChaine(Chaines_KV_RS_Voir), contenu);
  ligneVisualisation->addWidget(FToutVisualiser);
  disposition->addLayout(ligneVisualisation);

  FPanelFondVisualisation = new QWidget(contenu);
  FPanelFondVisualisation->setObjectName(QStringLiteral("PanelFondVisualisation"));
  disposition->addWidget(FPanelFondVisualisation, 1);
  FFrame = new TFrameImportSelectionChamps(FPanelFondVisualisation);
  FFrame->Inserer(FPanelFondVisualisation);

  CreerBas(disposition, ChargerChaine(Chaines_KV_RS_FermerImport), ChargerChaine(Chaines_KV_RS_Importer));

  // currentIndexChanged also fires on changes made by code, which is why SelectionnerTable blocks
  // it while it sets the index.
  connect(FChoixDonnees, &QComboBox::currentIndexChanged, this, [this](int index) {
    SelectionnerTable(index);
    SetModifie();
    RafraichirApercu(true);
  });
  // The preview is rebuilt even when the dialog is cancelled; it then reflects whatever file FEtat
  // still has.
  FChangerSource->OnClick = [this](QObject*) {
    ChoisirFichier();
    RafraichirApercu(true);
  };
  connect(FEditAutre, &QLineEdit::textChanged, this, [this] { EditAutreChange(); });
  connect(FLignesIgnorees, &QComboBox::currentIndexChanged, this, [this] {
    FEtat.VueSource().SetNePasImporterXPremieresLignes(FLignesIgnorees->currentText().toInt());
    SetModifie();
    RafraichirApercu(true);
  });
  // MettreAJourControles repeats the enabling of the line count, because a silent tick does not
  // run this handler.
  FChampsPremiereLigne->SetOnClick([this](QObject*) {
    FEtat.VueSource().SetAvecEntete(FChampsPremiereLigne->Checked());
    FLignesIgnorees->setEnabled(FChampsPremiereLigne->Checked());
    SetModifie();
    RafraichirApercu(true);
  });
  FToutVisualiser->SetOnClick([this](QObject*) {
    // -1 stands for all the lines, and MettreAJourControles ticks the box on that exact value.
    // Unticked, the limit is 10.
    FEtat.VueSource().SetNombreLignesASimuler(FToutVisualiser->Checked() ? -1 : 10);
    SetModifie();
    RafraichirApercu(true);
  });
  // Stored for the format only; TerminerImport reads the box itself when the import ends.
  FFermerImport->SetOnClick([this](QObject*) {
    FEtat.VueSimulation().OptionsFormat()->SetFermerApresAction(FFermerImport->Checked());
    SetModifie();
  });
  FImporter->OnClick = [this](QObject*) { BtnImporterClick(); };
  FEnregistrerFormat->OnClick = [this](QObject*) { BtnSaveFormatClick(); };
  FChargerFormat->OnClick = [this](QObject*) { BtnLoadFormatClick(); };
}

void TFicheImportAsciiUtilisateurKV::SetModifie() { FEtat.EtatFormat().SetModifie(true); }

// Shows the position that FEtat reports rather than the index asked for. Without the blocker, a
// changed index would run the choice handler, which calls this method again.
void TFicheImportAsciiUtilisateurKV::SelectionnerTable(int index) {
  FEtat.SelectionnerTable(index);
  const QSignalBlocker bloqueur(FChoixDonnees);
  FChoixDonnees->setCurrentIndex(FEtat.VueBase().PositionCourante());
}

// False means that the dialog was cancelled. A chosen file that fails to open still gives true,
// after its error message, so the window can appear with FImporter disabled.
bool TFicheImportAsciiUtilisateurKV::ChoisirFichier() {
  QString chemin = FEtat.NomFichier();
  if (!ChoisirFichierImport(TDialogueImport::FichierSource, chemin, FEtat.VueSimulation().GetFiltreSource(),
                            FEtat.VueSimulation().GetExtensionSource(),
                            ChargerChaine(Chaines_KV_RS_ImportFormatFichierImport), this))
    return false;
  QString erreur;
  // A file that does not open leaves the open one, and its name, in place.
  if (!FEtat.OuvrirFichier(chemin, erreur)) AfficherInformation(erreur);
  // Read back from FEtat and not from chemin, which may name a file that did not open.
  FNomFichier->setText(FEtat.NomFichier());
  FImporter->setEnabled(FEtat.Fichier() != nullptr);
  return true;
}

// The format is read into FEtat before the controls copy it, and the modified mark is cleared once
// they are filled, so that filling them does not count as a change.
void TFicheImportAsciiUtilisateurKV::FormShow() {
  FEtat.LireFormatInitial();
  FNomFormat->setText(FEtat.EtatFormat().Nom());
  MettreAJourControles();
  FEtat.EtatFormat().SetModifie(false);
  RafraichirApercu(true);
}

void TFicheImportAsciiUtilisateurKV::FormHide() { DemanderEnregistrementFormat(); }

// Copies FEtat to the controls without echo: the skinned boxes through SetCheckedSansEvenement,
// the Qt controls under a QSignalBlocker. An echo would mark the format as modified and rebuild
// the preview for a change the user did not make.
void TFicheImportAsciiUtilisateurKV::MettreAJourControles() {
  const TBoutonSeparateur choisi = FEtat.BoutonSeparateur();
  for (int i = 0; i < 5; ++i) FSeparateurs[i]->SetCheckedSansEvenement(OrdreSeparateurs[i] == choisi);
  if (choisi == TBoutonSeparateur::Autre) {
    // The radio button is ticked by now, so EditAutreChange would not return early and would treat
    // this text as typed.
    const QSignalBlocker bloqueur(FEditAutre);
    FEditAutre->setText(QString(FEtat.VueSource().Separateur()));
  }
  FChampsPremiereLigne->SetCheckedSansEvenement(FEtat.VueSource().AvecEntete());
  {
    const QSignalBlocker bloqueur(FLignesIgnorees);
    FLignesIgnorees->setCurrentIndex(FEtat.IndexLignesIgnorees());
  }
  FLignesIgnorees->setEnabled(FEtat.VueSource().AvecEntete());
  FToutVisualiser->SetCheckedSansEvenement(FEtat.VueSource().NombreLignesASimuler() == -1);
  FFermerImport->SetCheckedSansEvenement(FEtat.VueSimulation().OptionsFormat()->FermerApresAction());
  FImporter->setEnabled(FEtat.Fichier() != nullptr);
}

// Gives the preview stream to the simulation, prepares the import with the current options, then
// lets the frame draw. PreparerImport comes before Afficher because the frame receives that
// import. Without a stream the frame is emptied. The import button depends on the open file alone.
void TFicheImportAsciiUtilisateurKV::RafraichirApercu(bool reinitialiser) {
  if (QFile* flux = FEtat.FluxApercu()) {
    FEtat.VueSimulation().SetFichier(flux, QString());
    FEtat.Import().PreparerImport(*FEtat.VueSimulation().OptionsFormat());
    FFrame->Afficher(&FEtat.VueSimulation(), FEtat.VueBase().ViewTable(), reinitialiser,
                     &FEtat.CorrespondanceFormat(), &FEtat.Import());
  } else {
    FFrame->Vider();
  }
  FImporter->setEnabled(FEtat.Fichier() != nullptr);
}

// A non-zero tag is the character code itself. With tag 0 the character comes from FEditAutre;
// while that is empty, FEtat keeps its former separator until EditAutreChange supplies one.
void TFicheImportAsciiUtilisateurKV::ChoixSeparateurClick(TBRSkinRadioButton* bouton) {
  const int tag = bouton->property("Tag").toInt();
  if (tag != 0) FEtat.ChoisirSeparateur(QChar(tag));
  else if (!FEditAutre->text().isEmpty()) FEtat.ChoisirSeparateur(FEditAutre->text().front());
  SetModifie();
  RafraichirApercu(true);
}

// Text typed while another separator is ticked is ignored here; ChoixSeparateurClick picks it up
// if the user ticks this one later. Emptying the text sets QChar(0).
void TFicheImportAsciiUtilisateurKV::EditAutreChange() {
  if (!Separateur(TBoutonSeparateur::Autre)->Checked()) return;
  FEtat.ChoisirSeparateur(FEditAutre->text().isEmpty() ? QChar(0) : FEditAutre->text().front());
  SetModifie();
  RafraichirApercu(true);
}

// Does nothing without an open file or a mapping from the frame. The report is filled inside the
// wait and shown by TerminerImport after it.
void TFicheImportAsciiUtilisateurKV::BtnImporterClick() {
  const TCorrespondanceImport* correspondance = FFrame->GetCorrespondance();
  if (!FEtat.Fichier() || !correspondance) return;
  QString rapport;
  ExecuterAvecPatience(QString(), [&] { rapport = FEtat.Importer(*correspondance); });
  TerminerImport(rapport, ChargerChaine(Chaines_KV_RS_RapportDImport));
}

// The dialog starts from the format's current file, and chemin comes back as the choice. The
// result is false on a cancelled dialog or when FEtat reports a failed save; the displayed name
// then stays as it was.
bool TFicheImportAsciiUtilisateurKV::EnregistrerFormat() {
  QString chemin = FEtat.EtatFormat().Fichier();
  if (!ChoisirFormat(TDialogueImport::EnregistrerFormat, chemin)) return false;
  if (!FEtat.EnregistrerFormat(chemin, FFrame->GetCorrespondance())) return false;
  FNomFormat->setText(FEtat.EtatFormat().Nom());
  return true;
}

void TFicheImportAsciiUtilisateurKV::BtnSaveFormatClick() { EnregistrerFormat(); }

// Keeps the order of FormShow: format into FEtat, then the controls, then the modified mark
// cleared, then the preview. A cancelled dialog changes nothing.
void TFicheImportAsciiUtilisateurKV::BtnLoadFormatClick() {
  QString chemin = FEtat.EtatFormat().Fichier();
  if (!ChoisirFormat(TDialogueImport::OuvrirFormat, chemin)) return;
  FEtat.ChargerFormat(chemin);
  FNomFormat->setText(FEtat.EtatFormat().Nom());
  MettreAJourControles();
  FEtat.EtatFormat().SetModifie(false);
  RafraichirApercu(true);
}

// The first test comes before the question, so the user is not asked when nothing was modified or
// when the title's close button was used.
void TFicheImportAsciiUtilisateurKV::DemanderEnregistrementFormat() {
  if (!DemanderEnregistrement(FEtat.EtatFormat().Modifie())) return;
  if (PoserQuestion(ChargerChaine(Chaines_KV_RS_ConfirmerEnregistrementFormatImport))) EnregistrerFormat();
}

// Preparer precedes ChoisirFichier, which writes to the file label and the import button. The
// window keeps the bare pointer, so actualisable must outlive the modal run; null is accepted, as
// TerminerImport tests it.
void AfficherImportAsciiUtilisateurs(IActualisable* actualisable) {
  TFicheImportAsciiUtilisateurKV fiche;
  fiche.Preparer();
  fiche.SetActualisable(actualisable);
  if (fiche.ChoisirFichier()) fiche.ShowModal();
}
