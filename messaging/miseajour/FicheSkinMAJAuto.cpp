/*
 * Shows one update dialog through its states: the offer, the download, the finished download and
 * the mode without a newer version. The constructor places the controls once, and Preparer then
 * lays them out from FMode and FUrlDetail, so both are set before it. PasserEnTelechargement swaps
 * the check box and hint for the progress text and gauge. The code that downloads then calls
 * DebutTelechargement, Progression and either FinTelechargement or EchecTelechargement.
 * FTelecharge, set on success, changes what the main button does, and Fermer records the answer
 * that the caller reads after the modal loop.
 */
#include "messaging/miseajour/FicheSkinMAJAuto.h"

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "messaging/ecrans/ControlesFiche.h"
#include "messaging/web/OuvertureAdresse.h"

RESOURCESTRING(FicheSkinneeMAJAuto_RS_Titre, "Mise à jour automatique");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_VersionDisponible, "Nouvelle mise à jour disponible : ");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_DateMaj, "Une nouvelle mise à jour est disponible depuis le ");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_Lien, "Voir les améliorations apportées par cette mise à jour");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_Alerte, "Me prévenir des mises à jour disponibles lors du lancement du logiciel");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_Telecharger, "Télécharger la mise à jour");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_Fermer, "Fermer");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_IndicationMenu,
               " La mise à jour est toujours possible à partir de la commande \"Assistance > Mettre à jour\".");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_Telechargement, "Téléchargement de la mise à jour");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_Installer, "Installer la mise à jour");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_TelechargementTermine, "Téléchargement terminé.");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_ServeurInaccessible, "Accès au serveur de mise à jour impossible!");

namespace {

constexpr int LargeurMajAuto = 520;
constexpr int HauteurMajAuto = 200;



}  // namespace

// The product is computed in 128 bits, because a qint64 count times 100 could overflow. The
// division truncates: 1 byte of 3 gives 33, and 3 of 3 gives 100. An unknown total, 0 or negative,
// gives 0 instead of a division by zero.
int PourcentageTelechargement(qint64 recus, qint64 total) {
  if (total <= 0) return 0;
  return int((__int128(recus) * 100) / total);
}

TFicheSkinMAJAuto::TFicheSkinMAJAuto(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, ChargerChaine(FicheSkinneeMAJAuto_RS_Titre), TClasseCadre{},
                                      nullptr, nullptr);
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  LabelVersionDisponible = CreerLibelleNomme(contenu, QStringLiteral("LabelVersionDisponible"),
                                      ChargerChaine(FicheSkinneeMAJAuto_RS_VersionDisponible), {12, 10, 500, 34});
  LabelVersionDisponible->setWordWrap(true);
  LabelVersionDisponible->setStyleSheet(QStringLiteral("font-weight: bold"));
  LabelDateMaj = CreerLibelleNomme(contenu, QStringLiteral("LabelDateMaj"), ChargerChaine(FicheSkinneeMAJAuto_RS_DateMaj),
                            {12, 48, 500, 18});
  LienHypertexte = CreerLibelleNomme(contenu, QStringLiteral("LienHypertexte"), ChargerChaine(FicheSkinneeMAJAuto_RS_Lien),
                              {12, 70, 500, 18});
  LienHypertexte->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline"));
  LienHypertexte->setCursor(Qt::PointingHandCursor);
  lbProgression = CreerLibelleNomme(contenu, QStringLiteral("lbProgression"), QString(), {12, 96, 360, 18});
  BRbsSkinGauge = CreerControleNomme<TBRbsSkinGauge>(contenu, QStringLiteral("BRbsSkinGauge"), {12, 118, 360, 18});
  BRbsSkinGauge->SetMinValue(0);
  BRbsSkinGauge->SetMaxValue(100);
  // The check box sits on the same line as lbProgression (96), and the menu hint below it on the
  // gauge's line (118). The two pairs must not be visible together; Preparer hides one and
  // PasserEnTelechargement the other.
  CBAlerteMaj = CreerControleNomme<TBRSkinCheckBox>(contenu, QStringLiteral("CBAlerteMaj"), {12, 96, 500, 18});
  CBAlerteMaj->SetCaption(ChargerChaine(FicheSkinneeMAJAuto_RS_Alerte));
  LabelIndicationMenuAssistance = CreerLibelleNomme(contenu, QStringLiteral("LabelIndicationMenuAssistance"),
                                             ChargerChaine(FicheSkinneeMAJAuto_RS_IndicationMenu), {12, 118, 500, 18});
  auto* panel = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelBouton"), {0, HauteurMajAuto - 40, LargeurMajAuto, 34});
  BtnFermer = CreerControleNomme<TBRbsSkinButton>(panel, QStringLiteral("BtnFermer"), {LargeurMajAuto - 200, 4, 190, 25});
  btnAnnuler = CreerControleNomme<TBRbsSkinButton>(panel, QStringLiteral("btnAnnuler"), {LargeurMajAuto - 310, 4, 100, 25});
  // One button does two jobs. Until FinTelechargement sets FTelecharge, a click asks the owner to
  // download through OnTelecharger; afterwards it closes the dialog with Oui, which the caller
  // takes as consent to install.
  BtnFermer->OnClick = [this](QObject*) {
    if (FTelecharge) Fermer(ResultatModal::Oui);
    else if (OnTelecharger) OnTelecharger();
  };
  btnAnnuler->OnClick = [this](QObject*) { Fermer(ResultatModal::Annuler); };
  SetClientWidth(LargeurMajAuto);
  SetClientHeight(HauteurMajAuto);
}

void TFicheSkinMAJAuto::SetUrlDetail(const QString& adresse) {
  FUrlDetail = adresse;
  LienHypertexte->setVisible(!adresse.isEmpty() && FMode != ModeSansNouvelleVersion);
}

// Only stores the mode. The layout changes in the first Preparer, so the mode must be set before
// that call.
void TFicheSkinMAJAuto::SetMode(int mode) { FMode = mode; }

void TFicheSkinMAJAuto::Preparer() {
  BRbsSkinGauge->SetValue(0);
  BRbsSkinGauge->setVisible(false);
  lbProgression->setVisible(false);
  SetCaption(ChargerChaine(FicheSkinneeMAJAuto_RS_Titre));
  CBAlerteMaj->SetCaption(ChargerChaine(FicheSkinneeMAJAuto_RS_Alerte));
  BtnFermer->SetCaption(ChargerChaine(FicheSkinneeMAJAuto_RS_Telecharger));
  btnAnnuler->SetCaption(ChargerChaine(FicheSkinneeMAJAuto_RS_Fermer));
  LienHypertexte->setVisible(!FUrlDetail.isEmpty() && FMode != ModeSansNouvelleVersion);
  // FPrepare lets this layout run once, in the first call. The cancel button takes the right edge
  // of the hidden download button: 320 + 190 - 100 puts it at 410. The client height drops from
  // 200 to 130 and the button panel from 160 to 90.
  if (FMode == ModeSansNouvelleVersion && !FPrepare) {
    BtnFermer->setEnabled(false);
    BtnFermer->setVisible(false);
    btnAnnuler->move(BtnFermer->geometry().right() + 1 - btnAnnuler->width(), btnAnnuler->y());
    LabelDateMaj->setVisible(false);
    LienHypertexte->setVisible(false);
    LabelIndicationMenuAssistance->setVisible(false);
    LabelVersionDisponible->resize(LabelVersionDisponible->width(), 52);
    CBAlerteMaj->move(CBAlerteMaj->x(), 70);
    QWidget* panel = BtnFermer->parentWidget();
    SetClientHeight(HauteurMajAuto - 70);
    panel->move(panel->x(), HauteurMajAuto - 70 - 40);
  }
  FPrepare = true;
}

bool TFicheSkinMAJAuto::OuvrirLien() {
  // An empty address or one with another scheme returns false and opens nothing; the case of the
  // prefix does not matter.
  if (!FUrlDetail.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)) return false;
  return OuvrirAdresseWeb(FUrlDetail);
}

void TFicheSkinMAJAuto::PasserEnTelechargement() {
  lbProgression->setText(ChargerChaine(FicheSkinneeMAJAuto_RS_Telechargement));
  lbProgression->move(LabelDateMaj->x(), lbProgression->y());
  lbProgression->setVisible(true);
  BRbsSkinGauge->move(LabelDateMaj->x(), BRbsSkinGauge->y());
  BRbsSkinGauge->setVisible(true);
  CBAlerteMaj->setVisible(false);
  LabelIndicationMenuAssistance->setVisible(false);
}

void TFicheSkinMAJAuto::DebutTelechargement() {
  // Both buttons stay disabled until FinTelechargement or EchecTelechargement, so each download
  // must end in one of them.
  BtnFermer->setEnabled(false);
  btnAnnuler->setEnabled(false);
}

void TFicheSkinMAJAuto::Progression(qint64 recus, qint64 total) {
  BRbsSkinGauge->SetValue(PourcentageTelechargement(recus, total));
}

void TFicheSkinMAJAuto::FinTelechargement() {
  BtnFermer->setEnabled(true);
  btnAnnuler->setEnabled(true);
  BtnFermer->SetCaption(ChargerChaine(FicheSkinneeMAJAuto_RS_Installer));
  lbProgression->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold"));
  lbProgression->setText(ChargerChaine(FicheSkinneeMAJAuto_RS_TelechargementTermine));
  FTelecharge = true;
}

void TFicheSkinMAJAuto::EchecTelechargement(const QString& message) {
  BtnFermer->setEnabled(true);
  btnAnnuler->setEnabled(true);
  lbProgression->setStyleSheet(QStringLiteral("color: #b00000"));
  // An empty message stands for an unreachable server. The label grows to 40 pixels for wrapped
  // text and then covers the gauge's line, which is why the gauge is hidden. FTelecharge is not
  // touched, so after a failed first attempt the main button starts another download.
  lbProgression->setText(message.isEmpty() ? ChargerChaine(FicheSkinneeMAJAuto_RS_ServeurInaccessible) : message);
  lbProgression->setWordWrap(true);
  lbProgression->resize(500, 40);
  BRbsSkinGauge->setVisible(false);
}

void TFicheSkinMAJAuto::Fermer(int resultat) {
  // Stored before close(), so the answer is there when the modal call returns. A dialog closed
  // without Fermer keeps 0, which is not Oui.
  FResultat = resultat;
  close();
}
