/*
 * Builds, fills and shows the application's About window. EnregistrerAboutBox files the function
 * that creates the controls; FormCreate, run through OnCreate, then loads the texts and lays them
 * out by hand from their measured sizes, so the controls must exist by then. AfficherAPropos makes
 * the window, applies the skin and calls ShowModal, which waits in a nested loop until hideEvent
 * ends it through FFinModale. Clicks on the two link labels arrive through the event filter.
 */
#include "controller/application/AboutBox.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>

#include "controller/application/ApplicationKV.h"
#include "controller/application/GestionLogo.h"
#include "controller/application/OuvertureShell.h"
#include "controls/aidescontroles/AidesControles.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/gestionskin/GestionSkin.h"
#include "foundation/application/AttenteImbriquee.h"
#include "foundation/application/InformationApplication.h"

namespace {

constexpr int MargeAPropos = 12;

// The running application's own country wins. The registration test comes before
// ApplicationBrenmoor() is called, and an application that is not a TApplicationKV makes the cast
// null; both cases fall back to the distribution's country.
TypePaysDistribution PaysAPropos() {
  if (ApplicationBrenmoorEnregistree())
    if (auto* application = dynamic_cast<TApplicationKV*>(&ApplicationBrenmoor()))
      return application->GetFonctionnalite().VersionPays();
  return GetPaysDistribution();
}

}  // namespace

// Joins the strings with single spaces. FRANCE, ANGLETERRE and ITALIE add a third string; another
// country leaves just the first two.
QString TexteVersionAPropos(TypePaysDistribution pays) {
  QString texte = ChargerChaine(EcrPropo_RS_Version) + QLatin1Char(' ') + ChargerChaine(EcrPropo_RS_Reseau);
  switch (pays) {
    case TypePaysDistribution::FRANCE: texte += QLatin1Char(' ') + ChargerChaine(EcrPropo_RS_Francaise); break;
    case TypePaysDistribution::ANGLETERRE: texte += QLatin1Char(' ') + ChargerChaine(EcrPropo_RS_Anglaise); break;
    case TypePaysDistribution::ITALIE: texte += QLatin1Char(' ') + ChargerChaine(EcrPropo_RS_Italienne); break;
    default: break;
  }
  return texte;
}

void EnregistrerAboutBox() {
  // The cast is unchecked, so this class name must only ever be used to build a TAboutBox.
  EnregistrerConstructeur(QLatin1String(TAboutBox::NomClasse),
                          [](QWidget* cible) { static_cast<TAboutBox*>(cible)->CreerControles(); });
}

TAboutBox::TAboutBox(QWidget* parent) : TBRSkinFormArrondie(parent) {
  OnCreate = [this](QObject*) { FormCreate(); };
}

QLabel* TAboutBox::NouveauLabel(const QString& nom, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(nom);
  // Plain text keeps Qt from reading a loaded string as markup, so characters such as < show as
  // they are.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void TAboutBox::CreerControles() {
  setObjectName(QStringLiteral("AboutBox"));
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(12);
  setFont(police);
  FImageLogo = NouveauLabel(QStringLiteral("ImageLogo"), this);
  FImageLogo->setAlignment(Qt::AlignCenter);
  FProductName = NouveauLabel(QStringLiteral("ProductName"), this);
  QFont titre = police;
  titre.setBold(true);
  titre.setPixelSize(16);
  FProductName->setFont(titre);
  FVersion = NouveauLabel(QStringLiteral("Version"), this);
  FSpecial = NouveauLabel(QStringLiteral("Special"), this);
  FCopyright = NouveauLabel(QStringLiteral("Copyright"), this);
  FPanelInformation = new QWidget(this);
  FPanelInformation->setObjectName(QStringLiteral("PanelInformation"));
  FCommentaires = NouveauLabel(QStringLiteral("Commentaires"), FPanelInformation);
  FSociete = NouveauLabel(QStringLiteral("Societe"), FPanelInformation);
  QFont gras = police;
  gras.setBold(true);
  FSociete->setFont(gras);
  FVille = NouveauLabel(QStringLiteral("Ville"), FPanelInformation);
  FTelephone = NouveauLabel(QStringLiteral("Telephone"), FPanelInformation);
  FFax = NouveauLabel(QStringLiteral("Fax"), FPanelInformation);
  FLabel1 = NouveauLabel(QStringLiteral("Label1"), FPanelInformation);
  FLabelWeb = NouveauLabel(QStringLiteral("LabelWeb"), FPanelInformation);
  FLabel2 = NouveauLabel(QStringLiteral("Label2"), FPanelInformation);
  FLabelEMail = NouveauLabel(QStringLiteral("LabelEMail"), FPanelInformation);
  for (QLabel* lien : {FLabelWeb, FLabelEMail}) {
    QFont souligne = police;
    souligne.setUnderline(true);
    lien->setFont(souligne);
    lien->setStyleSheet(QStringLiteral("color: #0000FF"));
    lien->setCursor(Qt::PointingHandCursor);
    // A plain-text label has no click signal, so its mouse events are watched by eventFilter.
    lien->installEventFilter(this);
  }
  FOkButton = new TBRbsSkinButton(this);
  FOkButton->setObjectName(QStringLiteral("OkButton"));
  FOkButton->SetDefault(true);
  FOkButton->OnClick = [this](QObject*) { close(); };
}

void TAboutBox::FormCreate() {
  {
    // The logo object is needed only while its picture is copied into the pixmap, hence the short
    // scope.
    TGestionLogo logo;
    FImageLogo->setPixmap(QPixmap::fromImage(logo.GetGraphicAPropos().Image()));
  }
  SetCaption(ChargerChaine(EcrPropo_RS_A_propos2));
  SetClientHeight(HauteurClient);
  SetClientWidth(LargeurClient);
  const IPtr<IInformationApplication> information = GetInformationApplication();
  FProductName->setText(information ? information->FormaterVersionApplication(4, 0) : QString());
  FVersion->setText(TexteVersionAPropos(PaysAPropos()));
  FCopyright->setText(ChargerChaine(EcrPropo_RS_Copyright) + QLatin1Char(' '));
  FCommentaires->setText(ChargerChaine(EcrPropo_RS_Commentaires));
  FSociete->setText(ChargerChaine(EcrPropo_RS_Societe));
  FVille->setText(ChargerChaine(EcrPropo_RS_Ville));
  FTelephone->setText(ChargerChaine(EcrPropo_RS_Telephone));
  FFax->setText(ChargerChaine(EcrPropo_RS_Fax));
  FLabel1->setText(ChargerChaine(EcrPropo_RS_SiteWeb));
  FLabelWeb->setText(ChargerChaine(EcrPropo_RS_AdresseWeb));
  FLabel2->setText(ChargerChaine(EcrPropo_RS_EMail));
  FLabelEMail->setText(ChargerChaine(EcrPropo_RS_AdresseEMail));
  FOkButton->SetCaption(ChargerChaine(EcrPropo_RS_Fermer));

  // The layout, top down in the client area.
  const QRect zone = contentsRect();
  const int largeur = zone.width() - 2 * MargeAPropos;
  // Running top of the next control. The logo takes 300 pixels and the margin 12, so the product
  // name starts at zone.top() + 312; a label 15 high then moves the next one down by 21.
  int y = zone.top();
  FImageLogo->setGeometry(zone.left(), y, zone.width(), 300);
  y += 300 + MargeAPropos;
  for (QLabel* label : {FProductName, FVersion, FCopyright}) {
    label->adjustSize();
    label->move(zone.left() + MargeAPropos, y);
    y += label->height() + 6;
  }
  PlacerADroiteDe(*FSpecial, FVersion, 0);
  FSpecial->move(FSpecial->x(), FVersion->y());
  FSpecial->clear();
  y += MargeAPropos;
  // Counted inside PanelInformation, so it restarts at 0; its final value becomes the panel's
  // height.
  int yi = 0;
  for (QLabel* label : {FCommentaires, FSociete, FVille, FTelephone, FFax, FLabel1, FLabel2}) {
    label->adjustSize();
    label->move(0, yi);
    // An empty text takes no room: if the fax is empty, the next label lands at the same height.
    // FLabel1 and FLabel2 keep their line even when empty, because the links stand beside them.
    if (!label->text().isEmpty() || label == FLabel1 || label == FLabel2) yi += label->height() + 4;
  }
  // Runs after the loop above, since each link copies the height its caption has just been given.
  for (auto [etiquette, lien] : {std::pair{FLabel1, FLabelWeb}, std::pair{FLabel2, FLabelEMail}}) {
    lien->adjustSize();
    PlacerADroiteDe(*lien, etiquette, 5);
    lien->move(lien->x(), etiquette->y());
  }
  FPanelInformation->setGeometry(zone.left() + MargeAPropos, y, largeur, yi);
  FOkButton->resize(90, 25);
  // Placed from the bottom of the zone, independently of y. In a zone 400 wide, the left edge is
  // (400 - 90) / 2 = 155 from the zone's left.
  FOkButton->move(zone.left() + (zone.width() - FOkButton->width()) / 2, zone.bottom() - MargeAPropos - 25);
}

// The address comes from the text displayed, so changing the label also changes what is opened.
void TAboutBox::LabelWebClick() { OuvrirAdresse(AdresseWeb(FLabelWeb->text())); }

void TAboutBox::LabelEMailClick() { OuvrirAdresse(AdresseCourriel(FLabelEMail->text())); }

// The button is read only once the type is known to be a mouse release, which makes the cast
// valid. The event still goes on to the base class.
bool TAboutBox::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    if (objet == FLabelWeb) LabelWebClick();
    if (objet == FLabelEMail) LabelEMailClick();
  }
  return TBRSkinFormArrondie::eventFilter(objet, evenement);
}

void TAboutBox::ShowModal() {
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(this);
  // Set before show() so that a hide during the opening is not missed. It refers to the local wait
  // object, hence the reset to null after the wait.
  FFinModale = [&attente] { attente.Terminer(); };
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  // The wait has practically no time limit and ends through hideEvent, so it must not start if the
  // window is already hidden again.
  if (isVisible()) attente.Attendre(std::numeric_limits<int64_t>::max());
  FFinModale = nullptr;
}

void TAboutBox::hideEvent(QHideEvent* evenement) {
  TBRSkinFormArrondie::hideEvent(evenement);
  // Empty outside ShowModal, when there is no wait to end.
  if (FFinModale) FFinModale();
}

void AfficherAPropos() {
  // The window belongs to this function and is destroyed on return, after the modal wait. The skin
  // is applied before showing; without a skin manager the window opens without that step.
  std::unique_ptr<TAboutBox> boite(Fabriquer<TAboutBox>());
  if (const IPtr<IGestionSkin> skin = GetGestionSkin()) skin->AppliquerSkinData(boite.get(), 1);
  boite->ShowModal();
}
