/*
 * Lets the user edit the client/server security rules: the level, five lists of address ranges and
 * the application filters. FRegles is the working copy that the controls show and the handlers
 * change. A user's change goes into FRegles, then Notifier writes all the rules as one text and
 * hands it to FNotification, which has the parameters decode it. FChargement is true while code
 * sets the controls, so that their handlers don't take this for a user's change. FLectureSeule,
 * set by Actualiser, blocks editing while the server's TCP side is active, and Notifier asks the
 * server again before it sends anything.
 */
#include "controller/parametressecurite/FicheParametreSecuriteClientServeur.h"

#include <QLabel>
#include <QPainter>

#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/SliderSkin.h"
#include "controls/groupes/GroupBox.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "lists/skinliste/SkinListe.h"
#include "network/composant/BRClientServeur.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

RESOURCESTRING(FicheParametreSecurite_RS_Titre, "Paramètres de sécurité");
RESOURCESTRING(FicheParametreSecurite_RS_ControleAdresses, "Contrôle des adresses IP non privilégiées");
RESOURCESTRING(FicheParametreSecurite_RS_Desactive, "Désactivé");
RESOURCESTRING(FicheParametreSecurite_RS_Faible, "Faible");
RESOURCESTRING(FicheParametreSecurite_RS_Moyen, "Moyen");
RESOURCESTRING(FicheParametreSecurite_RS_Eleve, "Élevé");
RESOURCESTRING(FicheParametreSecurite_RS_Privilegiees, "Adresses privilégiées");
RESOURCESTRING(FicheParametreSecurite_RS_Controlees, "Adresses contrôlées");
RESOURCESTRING(FicheParametreSecurite_RS_ParAutorisation, "Gérer les adresses par autorisation");
RESOURCESTRING(FicheParametreSecurite_RS_ParInterdiction, "Gérer les adresses par interdiction");
RESOURCESTRING(FicheParametreSecurite_RS_FiltrageApplications, "Filtrage des applications");
RESOURCESTRING(FicheParametreSecurite_RS_AutoriserServeur, "Connecter KV Serveur uniquement depuis :");
RESOURCESTRING(FicheParametreSecurite_RS_InterdireAdresses, "Interdire ces adresses pour");
RESOURCESTRING(FicheParametreSecurite_RS_CaseClient, "VERerori");
RESOURCESTRING(FicheParametreSecurite_RS_CaseKVNet, "KV.net");
RESOURCESTRING(FicheParametreSecurite_RS_CaseServiceWeb, "VAZodavedOra");
RESOURCESTRING(FicheParametreSecurite_RS_AutoriserKVNet, "Connecter KV.net uniquement depuis :");
RESOURCESTRING(FicheParametreSecurite_RS_AutoriserServiceWeb, "Connecter VAZodavedOra uniquement :");
RESOURCESTRING(FicheParametreSecurite_RS_De, "De");
RESOURCESTRING(FicheParametreSecurite_RS_A, "A");
RESOURCESTRING(FicheParametreSecurite_RS_NouvelleAdresse, "Nouvelle adresse");

namespace {

constexpr int HauteurLigneSecurite = 18;
// Ranges are drawn from row 2 on, so Dessiner subtracts this number from a row to get the rank of
// its range: row 2 is rank 0, row 5 is rank 3.
constexpr int FixedRowsSecurite = 2;
constexpr int LargeurGroupeAdresses = 246;
// Editer tells the two columns apart by these names and not by their place on screen.
const QString ColonneIp1 = QStringLiteral("ColIp1");
const QString ColonneIp2 = QStringLiteral("ColIp2");

// Disposer places most of these labels with move() alone, so their size has to come from
// adjustSize(). Labels created with an empty text are measured again in MontrerNiveau once they
// have one.
QLabel* LabelSecurite(QWidget* parent, const QString& nom, const QString& texte) {
  auto* label = new QLabel(texte, parent);
  label->setObjectName(nom);
  label->adjustSize();
  return label;
}

void InformerSecurite(const QString& message) {
  AfficherMessageSimple(true, message, QString(), GenreMessage::Information, BoutonsMessage::Fermer);
}

}  // namespace

// Builds the controls, loads the rules, and only then connects FNotification, so that loading
// can't send the rules back to the parameters. Without a parameters object from the caller the
// global one is used, and the pointer is still tested before each use. A null server is accepted
// and leaves the screen editable.
TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(QWidget* parent, TBRClientServeur* serveur,
                                                                           TParametreSecuriteClientServeur* parametres)
    : TBRSkinFrame(parent),
      FServeur(serveur),
      FParametres(parametres ? parametres : GetParametresSecuriteClientServeur()) {
  setObjectName(QString::fromLatin1(NomClasse));
  FPanel = new TTesselPanel(this);
  FPanel->setObjectName(QStringLiteral("TesselPanelConteneur"));
  FTitre = new TBRSkinPanelTitre(FPanel);
  FTitre->setObjectName(QStringLiteral("TesselPanelTitre"));
  FTitre->SetTypeTitre(TT_Principal);
  FTitre->SetCaption(QLatin1Char(' ') + ChargerChaine(FicheParametreSecurite_RS_Titre));
  FTitre->SetBoutonAide(true);
  FTitre->SetIdentifiantAide(QStringLiteral("MFicheParametresSecurite"));

  FGroupeNiveau = new TBRSkinGroupBox(FPanel);
  FGroupeNiveau->setObjectName(QStringLiteral("GroupBoxNiveauSecurite"));
  FGroupeNiveau->SetCaption(ChargerChaine(FicheParametreSecurite_RS_ControleAdresses));
  FSlider = new TBRbsSkinSlider(FGroupeNiveau);
  FSlider->setObjectName(QStringLiteral("TrackBarNiveauSecurite"));
  FSlider->setOrientation(Qt::Horizontal);
  FSlider->setRange(TReglesSecuriteClientServeur::NiveauMin, TReglesSecuriteClientServeur::NiveauMax);
  FSlider->setSingleStep(1);
  FSlider->setPageStep(1);
  FSlider->setTickPosition(QSlider::TicksBelow);
  // Set before OnChange is connected: the handler would reach MontrerNiveau, which uses labels
  // that don't exist yet at this point. The value is provisional, as MontrerRegles replaces it
  // with the level of the rules.
  FSlider->setValue(3);
  FSlider->OnChange = [this](TBRbsSkinSlider*) { ChangerLeNiveauDeSecurite(); };
  const char* nomsPanneaux[] = {"TesselPanelTexteNiveauDesactive", "TesselPanelTexteNiveauFaible",
                                "TesselPanelTexteNiveauMoyen", "TesselPanelTexteNiveauEleve"};
  const TChaineRessource* textesPanneaux[] = {&FicheParametreSecurite_RS_Desactive, &FicheParametreSecurite_RS_Faible,
                                              &FicheParametreSecurite_RS_Moyen, &FicheParametreSecurite_RS_Eleve};
  // The panel at rank i stands for level i + 1, so level 3 is the panel at rank 2, "Moyen". The
  // names, the texts and MontrerNiveau all rely on this order.
  for (size_t i = 0; i < FPanneauxNiveaux.size(); ++i) {
    FPanneauxNiveaux[i] =
        LabelSecurite(FGroupeNiveau, QLatin1String(nomsPanneaux[i]), ChargerChaine(*textesPanneaux[i]));
    FPanneauxNiveaux[i]->setAlignment(Qt::AlignCenter);
  }
  FLabelTitreNiveau = LabelSecurite(FGroupeNiveau, QStringLiteral("LabelTitreTexteNiveauSecurite"), QString());
  const char* nomsLignes[] = {"LabelProtectionDesIdentifiants", "LabeljournalisationSaturation",
                              "LabelLimitationDuNombreDeTentative"};
  for (size_t i = 0; i < FLignesNiveau.size(); ++i)
    FLignesNiveau[i] = LabelSecurite(FGroupeNiveau, QLatin1String(nomsLignes[i]), QString());

  FGroupePrivilegiees = new TBRSkinGroupBox(FPanel);
  FGroupePrivilegiees->setObjectName(QStringLiteral("GroupBoxPrivilegiees"));
  FGroupePrivilegiees->SetCaption(ChargerChaine(FicheParametreSecurite_RS_Privilegiees));
  CreerListe(FGroupePrivilegiees, Privilegiees, QStringLiteral("TesselStringListAdressesPrivilegieesClient"));

  FGroupeControlees = new TBRSkinGroupBox(FPanel);
  FGroupeControlees->setObjectName(QStringLiteral("GroupBoxAddressesControlees"));
  FGroupeControlees->SetCaption(ChargerChaine(FicheParametreSecurite_RS_Controlees));
  CreerListe(FGroupeControlees, Controlees, QStringLiteral("TesselStringListAdresseInterditeCLient"));
  FRadioAutorisation = new TBRSkinRadioButton(FGroupeControlees);
  FRadioAutorisation->setObjectName(QStringLiteral("RadioButtonadresseautorisation"));
  FRadioAutorisation->SetCaption(ChargerChaine(FicheParametreSecurite_RS_ParAutorisation));
  FRadioInterdiction = new TBRSkinRadioButton(FGroupeControlees);
  FRadioInterdiction->setObjectName(QStringLiteral("RadioButtonadresseinterdiction"));
  FRadioInterdiction->SetCaption(ChargerChaine(FicheParametreSecurite_RS_ParInterdiction));
  FRadioInterdiction->SetCheckedSansEvenement(true);

  FGroupeServeur = new TBRSkinCheckBoxGroupBox(FPanel);
  FGroupeServeur->setObjectName(QStringLiteral("GroupBoxAdresseServeur"));
  FGroupeServeur->SetCaption(ChargerChaine(FicheParametreSecurite_RS_FiltrageApplications));
  FLabelAutoriserServeur = LabelSecurite(FGroupeServeur, QStringLiteral("LabelAutoriserserveur"),
                                         ChargerChaine(FicheParametreSecurite_RS_AutoriserServeur));
  CreerListe(FGroupeServeur, Serveur, QStringLiteral("TesselStringListSaisissezIPPosteServeur"));
  FLabelInterdire = LabelSecurite(FGroupeServeur, QStringLiteral("Labelinterdirecesadressespour"),
                                  ChargerChaine(FicheParametreSecurite_RS_InterdireAdresses) + QStringLiteral(" :"));
  // The filter's enum value is the box's rank in FCasesFiltres. LireControles and MontrerRegles go
  // through the array without a null test, so a new filter needs its box created here too.
  const auto caseFiltre = [this](QWidget* groupe, TFiltreApplication filtre, const QString& nom, const QString& texte) {
    auto* c = new TBRSkinCheckBox(groupe);
    c->setObjectName(nom);
    c->SetCaption(texte);
    c->SetOnClick([this](QObject*) { SurModificationCheckBox(); });
    FCasesFiltres[size_t(filtre)] = c;
  };
  caseFiltre(FGroupeServeur, TFiltreApplication::Client, QStringLiteral("CheckBoxkorvaneNetPourServeurClient"),
             ChargerChaine(FicheParametreSecurite_RS_CaseClient));
  caseFiltre(FGroupeServeur, TFiltreApplication::KVNet, QStringLiteral("CheckBoxkorvaneNetPourServeurServeurhttp"),
             ChargerChaine(FicheParametreSecurite_RS_CaseKVNet));
  caseFiltre(FGroupeServeur, TFiltreApplication::ServiceWeb,
             QStringLiteral("CheckBoxkorvaneNetPourServeurInterdireServiceweb"),
             ChargerChaine(FicheParametreSecurite_RS_CaseServiceWeb));

  FGroupeKVNet = new TBRSkinCheckBoxGroupBox(FPanel);
  FGroupeKVNet->setObjectName(QStringLiteral("GroupBoxadressekorvanenet"));
  FGroupeKVNet->SetCaption(ChargerChaine(FicheParametreSecurite_RS_FiltrageApplications));
  FLabelAutoriserKVNet = LabelSecurite(FGroupeKVNet, QStringLiteral("Labelautoriserkorvanenet"),
                                       ChargerChaine(FicheParametreSecurite_RS_AutoriserKVNet));
  CreerListe(FGroupeKVNet, KVNet, QStringLiteral("TesselStringListSaisissezIPPosteNet"));
  FLabelAutoriserServiceWeb = LabelSecurite(FGroupeKVNet, QStringLiteral("Labelautoriserserviceweb"),
                                            ChargerChaine(FicheParametreSecurite_RS_AutoriserServiceWeb));
  CreerListe(FGroupeKVNet, ServiceWeb, QStringLiteral("TesselStringListSaisissezIPPosteServiceweb"));
  caseFiltre(FGroupeKVNet, TFiltreApplication::HttpClient, QStringLiteral("CheckBoxkorvaneNetInterdireClient"),
             ChargerChaine(FicheParametreSecurite_RS_CaseClient));
  caseFiltre(FGroupeKVNet, TFiltreApplication::ServiceWebClient, QStringLiteral("CheckBoxServicewebInterdireClient"),
             ChargerChaine(FicheParametreSecurite_RS_CaseClient));
  // The explicit hide() is what makes isHidden() true further down, and so GroupeKVNetVisible
  // false. isVisible() could not be used for this, since it is false for any child of a window not
  // yet shown.
  FGroupeKVNet->hide();

  // Connected after the first SetChecked call on the radio buttons, and shared by both: the
  // handler reads the state of all the controls again, so it needn't know which one was clicked.
  for (TBRSkinRadioButton* radio : {FRadioAutorisation, FRadioInterdiction})
    radio->SetOnClick([this](QObject*) { SurModificationCheckBox(); });
  for (TBRSkinCheckBoxGroupBox* groupe : {FGroupeServeur, FGroupeKVNet})
    groupe->SetOnCBClick([this](QObject*) { SurModificationCheckBox(); });

  // The parameters in force, loaded without writing them back.
  FChargement = true;
  MontrerNiveau();
  // Set before Lire, here as in Notifier, so that the rules already know whether the group is
  // shown when the text is read.
  FRegles.GroupeKVNetVisible = !FGroupeKVNet->isHidden();
  if (FParametres) FRegles.Lire(FParametres->TexteParametres());
  MontrerRegles();
  FChargement = false;
  // From here on a change reaches the parameters. Until this line Notifier has no callback to
  // call, besides being stopped by FChargement.
  FNotification = [this](const QString& texte) { SurModificationParametreSecuriteClientServeur(texte); };
  resize(780, 560);
  Actualiser();
  // Qt holds back the resize event of a widget that isn't shown yet, so the first layout is asked
  // for directly.
  Disposer();
}

// The callback captures this. Once it is empty, Notifier finds nothing to call, and a change
// raised during destruction is not sent.
TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() { FNotification = nullptr; }

// Adds IActualisable to the interfaces the base class answers for. The cast before the store
// matters: through a void** no conversion takes place, and the address of the IActualisable part
// may differ from that of the whole object.
int32_t TFicheParametreSecuriteClientServeur::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IActualisable::IID) {
    *objet = static_cast<IActualisable*>(this);
    return S_OK;
  }
  return TImplementeSkinnable<TBRCustomSkinnable>::QueryInterface(iid, objet);
}

// Makes one list of ranges with its "De" and "A" columns and records it in FListes under its enum
// value. The callbacks capture that value, so the same drawing, editing and deleting methods serve
// all five lists.
TBRSkinListe* TFicheParametreSecuriteClientServeur::CreerListe(QWidget* parent, TListeAdresses liste,
                                                               const QString& nom) {
  auto* l = new TBRSkinListe(parent);
  l->setObjectName(nom);
  FListes[liste] = l;
  TModeleGrille& m = l->Modele();
  m.SetDefaultRowHeight(HauteurLigneSecurite);
  m.LibelleCreationLong = ChargerChaine(FicheParametreSecurite_RS_NouvelleAdresse);
  m.LibelleCreationCourt = m.LibelleCreationLong;
  // The inner function keeps a reference to the resource string, not a copy, and loads the text at
  // each drawing. It must therefore be given strings that outlive the list, as the file-level ones
  // do.
  const auto titre = [](const TChaineRessource& texte) {
    return [&texte](TTesselStringList* tl, int32_t, int32_t, TListTesselDrawState, QRect r) {
      QPainter& p = *tl->Canvas();
      QFont f = p.font();
      f.setBold(true);
      p.setFont(f);
      DessinerTitreColonne(p, r, ChargerChaine(texte), true);
    };
  };
  for (int colonne = 1; colonne <= 2; ++colonne) {
    const auto dessin = [this, liste, colonne](TTesselStringList* tl, int32_t, int32_t row, TListTesselDrawState,
                                               QRect r) { Dessiner(liste, tl, colonne, row, r); };
    l->Colonnes().AjouterColonneObjet(
        colonne == 1 ? ColonneIp1 : ColonneIp2, LargeurColonne,
        titre(colonne == 1 ? FicheParametreSecurite_RS_De : FicheParametreSecurite_RS_A), dessin, dessin,
        [this, liste](TTesselStringList* tl, int32_t col, int32_t row, TypeToucheDeValidation& touche,
                      bool& continuer) { Editer(liste, tl, col, row, touche, continuer); });
  }
  // The list starts with its fixed rows alone; ReconstruireListes adds the rows of the ranges
  // later.
  m.SetRowCount(FixedRowsSecurite);
  m.SetFixedRows(FixedRowsSecurite);
  l->SurAccederAuPremier = [](QObject*, int32_t, int32_t) {};
  l->SurAvancer = [](QObject*, int32_t, int32_t) {};
  l->SurSuppression = [this, liste](QObject*) { SurSuppression(liste); };
  return l;
}

// Gives the kind under which a list's ranges are stored in FRegles. The kind of the controlled
// list is asked of the rules each time, because it depends on how they manage addresses; after a
// change of mode the list has to be rebuilt to show the matching ranges.
uint32_t TFicheParametreSecuriteClientServeur::GenreListe(TListeAdresses liste) const {
  using TGenre = TypeParametreSecuriteClientServeur;
  switch (liste) {
    case Privilegiees: return uint32_t(TGenre::ParametreSecuriteClientServeur_AdressePrivilegiee);
    case Controlees: return FRegles.GenreControle();
    case Serveur: return uint32_t(TGenre::ParametreSecuriteClientServeur_AdresseServeur);
    case KVNet: return uint32_t(TGenre::ParametreSecuriteClientServeur_AdresseServeurHttp);
    case ServiceWeb: return uint32_t(TGenre::ParametreSecuriteClientServeur_AdresseServiceWeb);
  }
  return 0;
}

// Draws one cell straight from FRegles; the list holds no copy of the addresses. The creation row
// is handled first, as it has no range behind it.
void TFicheParametreSecuriteClientServeur::Dessiner(TListeAdresses liste, TTesselStringList* l, int colonne,
                                                    int32_t row, QRect r) {
  QPainter& p = *l->Canvas();
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  if (row == l->LigneCreation()) {
    // While the first address waits, the row shows it (the list's own label otherwise).
    if (FListeEnCours == int(liste) && !FAdresseEnCours.isEmpty())
      DessinerTexteCellule(p, r, 3, Qt::AlignLeft, colonne == 1 ? FAdresseEnCours : QString());
    return;
  }
  const QList<TypeEnregistrementParametreSecuriteClientServeur> plages = FRegles.Plages(GenreListe(liste));
  const int rang = row - FixedRowsSecurite;
  // A repaint can ask for a row that has no range, for instance a fixed row, which gives a
  // negative rank. Nothing is drawn then.
  if (rang < 0 || rang >= plages.size()) return;
  const uint32_t genre = GenreListe(liste);
  QColor couleur = Qt::black;
  // The colour follows the kind's number: 2 is green, 3 blue, 4 red. Kinds 5 to 8 are green while
  // filtering is on and grey while it is off, which is why a click on a filtering box must also
  // redraw the lists.
  if (genre == 2) couleur = QColor(0x00, 0x80, 0x00);
  else if (genre == 3) couleur = Qt::blue;
  else if (genre == 4) couleur = Qt::red;
  else if (genre >= 5 && genre <= 8) couleur = FRegles.Filtrage() ? QColor(0x00, 0x80, 0x00) : QColor(Qt::gray);
  p.setPen(couleur);
  DessinerTexteCellule(p, r, 3, Qt::AlignLeft, colonne == 1 ? plages[rang].IP1 : plages[rang].IP2);
  // The canvas is shared with the cells drawn next, so the pen goes back to black.
  p.setPen(Qt::black);
}

// Runs the entry of a new range in the creation row; existing ranges can't be edited in place.
// continuer stays false on each early exit, and becomes true only when SaisirAdresse has accepted
// a first address.
void TFicheParametreSecuriteClientServeur::Editer(TListeAdresses liste, TTesselStringList* l, int32_t col, int32_t row,
                                                  TypeToucheDeValidation& touche, bool& continuer) {
  continuer = false;
  if (FLectureSeule || row != l->LigneCreation()) return;
  // The displayed rank counts from 1 while col counts from 0, hence the + 1.
  const int colonne = l->Colonnes().GetNomColParRangAffiche(col + 1) == ColonneIp2 ? 2 : 1;
  // The end of a range can be typed only after its start, and in the same list.
  if (colonne == 2 && (FListeEnCours != int(liste) || FAdresseEnCours.isEmpty())) return;
  // The second cell opens with the first address already in it, so a range of a single machine
  // needs no more than a validation.
  QString texte = colonne == 2 ? FAdresseEnCours : QString();
  if (!SaisirTexteCellule(l, col, row, TReglesSecuriteClientServeur::LongueurAdresseMax, true, false, {}, touche,
                          texte)) {
    // An entry given up in either column drops the waiting first address as well, so no half range
    // remains.
    OublierAdresseEnCours();
    return;
  }
  continuer = SaisirAdresse(liste, colonne, texte);
}

bool TFicheParametreSecuriteClientServeur::SaisirAdresse(TListeAdresses liste, int colonne, const QString& texte) {
  if (FLectureSeule) return false;
  const QString adresse = texte.trimmed();
  if (const auto refus = TReglesSecuriteClientServeur::VerifierAdresse(adresse)) {
    OublierAdresseEnCours();
    InformerSecurite(*refus);
    return false;
  }
  if (colonne == 1) {
    FAdresseEnCours = adresse;
    FListeEnCours = int(liste);
    // With the labels emptied, the list no longer writes its "Nouvelle adresse" in the row where
    // Dessiner now shows the waiting address. OublierAdresseEnCours puts them back.
    FListes[liste]->Modele().LibelleCreationLong.clear();
    FListes[liste]->Modele().LibelleCreationCourt.clear();
    FListes[liste]->Liste()->update();
    return true;
  }
  if (FListeEnCours != int(liste) || FAdresseEnCours.isEmpty()) return false;
  // Copied first, because OublierAdresseEnCours clears the member. The waiting state ends before
  // the rules are asked, so it is gone whether they take the range or refuse it.
  const QString premiere = FAdresseEnCours;
  OublierAdresseEnCours();
  if (const auto refus = FRegles.AjouterPlage(GenreListe(liste), premiere, adresse)) {
    InformerSecurite(*refus);
    return false;
  }
  ReconstruireListes();
  Notifier();
  return false;
}

// Ends the waiting state and gives the creation row its label back. FListeEnCours is -1 when no
// list waits, so a call with nothing pending is harmless.
void TFicheParametreSecuriteClientServeur::OublierAdresseEnCours() {
  if (FListeEnCours >= 0) {
    TModeleGrille& m = FListes[size_t(FListeEnCours)]->Modele();
    m.LibelleCreationLong = ChargerChaine(FicheParametreSecurite_RS_NouvelleAdresse);
    m.LibelleCreationCourt = m.LibelleCreationLong;
    FListes[size_t(FListeEnCours)]->Liste()->update();
  }
  FAdresseEnCours.clear();
  FListeEnCours = -1;
}

void TFicheParametreSecuriteClientServeur::SurSuppression(TListeAdresses liste) {
  if (FLectureSeule) return;
  TTesselStringList* l = FListes[liste]->Liste();
  // Rank 1 is the first selected line; with several selected, just that one is deleted. 0 stands
  // for no selection.
  const int32_t ligne = l->GetNombreLignesSelectionnees() > 0 ? l->GetLigneSelectionnee(1) : 0;
  if (ligne <= 0) return;
  if (!FRegles.SupprimerPlage(GenreListe(liste), ligne - 1)) return;
  // The ranges below move up by one, so a selection left in place would point at another range.
  l->ViderLignesSelectionnees();
  ReconstruireListes();
  Notifier();
}

void TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite() {
  if (FChargement) return;
  FRegles.Niveau = FSlider->value();
  MontrerNiveau();
  Notifier();
}

// Common handler of the radio buttons, the group boxes and the filter boxes. The lists are rebuilt
// at the end because the click may have changed the kind shown in the controlled list or the
// colour of the filtered ranges.
void TFicheParametreSecuriteClientServeur::SurModificationCheckBox() {
  if (FChargement) return;
  LireControles();
  Notifier();
  AppliquerRegleActivation();
  ReconstruireListes();
}

void TFicheParametreSecuriteClientServeur::LireControles() {
  FRegles.Niveau = FSlider->value();
  FRegles.GererParInterdiction = FRadioInterdiction->Checked();
  FRegles.FiltrageServeur = FGroupeServeur->GetCBChecked();
  // The hidden group's box never counts.
  FRegles.FiltrageKVNet = FRegles.GroupeKVNetVisible && FGroupeKVNet->GetCBChecked();
  for (int i = 0; i < NombreFiltresApplication; ++i) FRegles.Filtres[size_t(i)] = FCasesFiltres[size_t(i)]->Checked();
}

// Copies FRegles into the controls, the reverse of LireControles.
void TFicheParametreSecuriteClientServeur::MontrerRegles() {
  // The former value is kept and restored instead of being set to false: the constructor calls
  // this method with FChargement already true and needs it to stay so.
  const bool chargement = std::exchange(FChargement, true);
  FSlider->setValue(FRegles.Niveau);
  FRadioInterdiction->SetCheckedSansEvenement(FRegles.GererParInterdiction);
  FRadioAutorisation->SetCheckedSansEvenement(!FRegles.GererParInterdiction);
  FGroupeServeur->SetCBChecked(FRegles.FiltrageServeur);
  FGroupeKVNet->SetCBChecked(FRegles.FiltrageKVNet);
  for (int i = 0; i < NombreFiltresApplication; ++i)
    FCasesFiltres[size_t(i)]->SetCheckedSansEvenement(FRegles.Filtres[size_t(i)]);
  FChargement = chargement;
  // The slider's handler returned at once during the load, so the texts of the level are brought
  // up to date here.
  MontrerNiveau();
  ReconstruireListes();
  AppliquerRegleActivation();
}

void TFicheParametreSecuriteClientServeur::MontrerNiveau() {
  const int niveau = FSlider->value();
  const TDescriptionNiveauSecurite d = DescriptionNiveauSecurite(niveau);
  FLabelTitreNiveau->setText(d.Titre);
  FLabelTitreNiveau->adjustSize();
  for (size_t i = 0; i < FLignesNiveau.size(); ++i) {
    // value() gives an empty text when a level has fewer lines than there are labels, where
    // indexing would go out of range.
    FLignesNiveau[i]->setText(d.Lignes.value(qsizetype(i)));
    FLignesNiveau[i]->adjustSize();
  }
  for (size_t i = 0; i < FPanneauxNiveaux.size(); ++i) {
    QFont f = FPanneauxNiveaux[i]->font();
    f.setBold(int(i) + 1 == niveau);
    FPanneauxNiveaux[i]->setFont(f);
  }
  QPalette palette = FPanneauxNiveaux[0]->palette();
  // Level 1 is the one whose panel reads "Désactivé"; that panel turns red while the level is
  // selected.
  palette.setColor(QPalette::WindowText, niveau == 1 ? QColor(Qt::red) : QColor(Qt::black));
  FPanneauxNiveaux[0]->setPalette(palette);
}

// The filtering lists and the filter boxes are usable when the screen is editable and at least one
// group box is ticked. It relies on FLectureSeule, so Actualiser sets that first.
void TFicheParametreSecuriteClientServeur::AppliquerRegleActivation() {
  const bool filtrage = FGroupeServeur->GetCBChecked() || FGroupeKVNet->GetCBChecked();
  const bool actif = !FLectureSeule && filtrage;
  for (TListeAdresses l : {Serveur, KVNet, ServiceWeb}) FListes[l]->setEnabled(actif);
  for (TBRSkinCheckBox* c : FCasesFiltres) c->setEnabled(actif);
  FRegles.GererParInterdiction = FRadioInterdiction->Checked();
}

void TFicheParametreSecuriteClientServeur::ReconstruireListes() {
  for (size_t i = 0; i < FListes.size(); ++i) {
    TTesselStringList* l = FListes[i]->Liste();
    // The count passed is that of the ranges, without the fixed rows. The update() that follows is
    // needed when the count is unchanged but the contents or colours differ.
    l->MettreAJourNombreLignes(int32_t(FRegles.Plages(GenreListe(TListeAdresses(i))).size()), 0);
    l->update();
  }
}

// Must be called again when the server starts or stops, as FLectureSeule is computed nowhere else.
void TFicheParametreSecuriteClientServeur::Actualiser() {
  FLectureSeule = FServeur && FServeur->EstTcpActif();
  const bool actif = !FLectureSeule;
  // The second address could no longer be entered, so the first one is not left waiting.
  if (FLectureSeule) OublierAdresseEnCours();
  FSlider->setEnabled(actif);
  FRadioAutorisation->setEnabled(actif);
  FRadioInterdiction->setEnabled(actif);
  for (TBRSkinGroupBox* g : {FGroupeNiveau, FGroupePrivilegiees, FGroupeControlees}) g->SetEnabled(actif);
  for (TBRSkinCheckBoxGroupBox* g : {FGroupeServeur, FGroupeKVNet}) g->SetEnabled(actif);
  for (TBRSkinListe* l : FListes) {
    l->Modele().SetTesselOptions(actif ? TTesselOptions(AvecCreation | AvecSuppression) : TTesselOptions(0));
    l->setEnabled(actif);
  }
  // Has to come after the loop, which enables all five lists alike; this call disables the three
  // filtering lists again when filtering is off.
  AppliquerRegleActivation();
  ReconstruireListes();
}

// The way out for user changes: the whole set of rules is written each time, not just what
// changed.
void TFicheParametreSecuriteClientServeur::Notifier() {
  if (FChargement || FLectureSeule) return;
  if (FServeur && FServeur->EstTcpActif()) {
    // Put in service since the last refresh: nothing is applied, the rules in force come back.
    FRegles = TReglesSecuriteClientServeur();
    FRegles.GroupeKVNetVisible = !FGroupeKVNet->isHidden();
    if (FParametres) FRegles.Lire(FParametres->TexteParametres());
    // Runs before Actualiser, which then locks the controls on the restored values. It can't come
    // back into Notifier, since FChargement is true while it sets them.
    MontrerRegles();
    Actualiser();
    return;
  }
  const QString texte = FRegles.Ecrire();
  if (FNotification) FNotification(texte);
}

void TFicheParametreSecuriteClientServeur::SurModificationParametreSecuriteClientServeur(const QString& texte) {
  // Kept before decoding, so it holds the last text sent even when there are no parameters or the
  // text is refused.
  FDernierTexte = texte;
  if (!FParametres) return;
  try {
    FParametres->DecoderParametres(texte);
    // Skipped when decoding throws an EConvertError, whose message is shown to the user; other
    // exceptions pass through to the caller.
    FParametres->ReglerTimerRapport();
  } catch (const EConvertError& e) {
    InformerSecurite(e.Message());
  }
}

void TFicheParametreSecuriteClientServeur::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  Disposer();
}

// Places everything by hand. The groups are set in the panel's coordinates, while lists, labels
// and boxes are set in those of their own group.
void TFicheParametreSecuriteClientServeur::Disposer() {
  FPanel->setGeometry(rect());
  const QRect zone = FPanel->contentsRect().adjusted(6, 6, -6, -6);
  FTitre->setGeometry(zone.left(), zone.top(), zone.width(), 30);
  // The level's group takes the container's width.
  FGroupeNiveau->setGeometry(zone.left(), FTitre->geometry().bottom() + 8, zone.width(), 120);
  FSlider->setGeometry(20, 30, 200, 24);
  // The panels are 64 wide but 58 apart, so neighbours overlap by 6. Their centred texts fall at
  // about 36, 94, 152 and 210, spread under the slider, which runs from 20 to 220.
  for (size_t i = 0; i < FPanneauxNiveaux.size(); ++i) FPanneauxNiveaux[i]->setGeometry(4 + int(i) * 58, 58, 64, 18);
  FLabelTitreNiveau->move(250, 24);
  for (size_t i = 0; i < FLignesNiveau.size(); ++i) FLignesNiveau[i]->move(250, 46 + int(i) * 20);

  const int largeurListe = 2 * LargeurColonne + 20;
  // QRect's bottom() is top + height - 1. With zone.top() at 6 the title ends at 35, the level's
  // group starts at 43 and ends at 162, and the address groups start at 172.
  const int haut = FGroupeNiveau->geometry().bottom() + 10;
  // The floor of 200 keeps the heights below positive: the controlled list then gets 110 and the
  // server list 50. In a lower window the groups run past the bottom edge instead of shrinking
  // further.
  const int hauteurGroupes = std::max(zone.bottom() - haut, 200);
  FGroupePrivilegiees->setGeometry(zone.left(), haut, LargeurGroupeAdresses, hauteurGroupes);
  FListes[Privilegiees]->setGeometry(12, 24, largeurListe, hauteurGroupes - 36);
  FGroupeControlees->setGeometry(FGroupePrivilegiees->geometry().right() + 8, haut, LargeurGroupeAdresses,
                                 hauteurGroupes);
  FListes[Controlees]->setGeometry(12, 24, largeurListe, hauteurGroupes - 90);
  // The radio buttons are placed from the bottom of the group, in the room left by the 90 taken
  // off the list's height.
  FRadioAutorisation->setGeometry(12, hauteurGroupes - 58, LargeurGroupeAdresses - 20, 20);
  FRadioInterdiction->setGeometry(12, hauteurGroupes - 34, LargeurGroupeAdresses - 20, 20);
  const int gaucheServeur = FGroupeControlees->geometry().right() + 8;
  FGroupeServeur->setGeometry(gaucheServeur, haut, std::max(zone.right() - gaucheServeur, LargeurGroupeAdresses),
                              hauteurGroupes);
  FLabelAutoriserServeur->move(12, 26);
  FListes[Serveur]->setGeometry(12, 46, largeurListe, hauteurGroupes - 150);
  FLabelInterdire->move(12, hauteurGroupes - 96);
  for (int i = 0; i < 3; ++i) {
    const TFiltreApplication filtres[] = {TFiltreApplication::Client, TFiltreApplication::KVNet,
                                          TFiltreApplication::ServiceWeb};
    // The local array sets the order on screen, top to bottom, whatever the order of the enum
    // values.
    FCasesFiltres[size_t(filtres[i])]->setGeometry(24, hauteurGroupes - 76 + i * 22, 200, 20);
  }
  FGroupeKVNet->setGeometry(zone.left(), zone.bottom() - 200, zone.width(), 200);
  FLabelAutoriserKVNet->move(12, 26);
  FListes[KVNet]->setGeometry(12, 46, largeurListe, 100);
  FLabelAutoriserServiceWeb->move(largeurListe + 40, 26);
  FListes[ServiceWeb]->setGeometry(largeurListe + 40, 46, largeurListe, 100);
  FCasesFiltres[size_t(TFiltreApplication::HttpClient)]->setGeometry(12, 156, 200, 20);
  FCasesFiltres[size_t(TFiltreApplication::ServiceWebClient)]->setGeometry(largeurListe + 40, 156, 200, 20);
}
