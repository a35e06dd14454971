/*
 * Lays out the login dialog and reduces its events to the one answer that Montrer returns through
 * FValide. The login loop first sets the texts and the imposed flag, then calls Montrer, then
 * reads the texts back, and may repeat the last two on the same dialog after a refusal. An event
 * filter on the two edits moves the focus on Enter and upper-cases the texts when the focus
 * leaves.
 */
#include "controller/connexion/FicheConnexion.h"

#include <QKeyEvent>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "foundation/texte/Casse.h"

namespace {

constexpr int LargeurConnexion = 300;
constexpr int HauteurConnexion = 118;

}  // namespace

TPasswordDlgSkinee::TPasswordDlgSkinee(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  setObjectName(QString::fromLatin1(NomClasse));
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, ChargerChaine(FicheConnexion_RS_Titre), TClasseCadre{}, nullptr,
                                      nullptr);
  SetClientWidth(LargeurConnexion);
  SetClientHeight(HauteurConnexion);
  // The panel may be absent, in which case the dialog itself becomes the parent of the controls.
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  Label2 = new QLabel(contenu);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(12, 14, 150, 16);
  EditLogin = new TBRbsSkinEdit(contenu);
  EditLogin->setObjectName(QStringLiteral("EditLogin"));
  EditLogin->setGeometry(166, 11, 122, 21);
  Label1 = new QLabel(contenu);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(12, 45, 150, 16);
  EditMotDePasse = new TBRbsSkinPasswordEdit(contenu);
  EditMotDePasse->setObjectName(QStringLiteral("EditMotDePasse"));
  EditMotDePasse->setGeometry(166, 42, 122, 21);
  EditMotDePasse->setEchoMode(QLineEdit::Password);
  OKBtn = new TBRbsSkinButton(contenu);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // The positions count 80 pixels per button: OKBtn starts at 300 - 160 - 12 = 128 and CancelBtn
  // at 300 - 80 - 8 = 212, which leaves 4 between them. Both sit at 118 - 34 = 84 from the top.
  OKBtn->move(LargeurConnexion - 2 * 80 - 12, HauteurConnexion - 34);
  OKBtn->OnClick = [this](QObject*) { OKBtnClick(); };
  CancelBtn = new TBRbsSkinButton(contenu);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->move(LargeurConnexion - 80 - 8, HauteurConnexion - 34);
  CancelBtn->OnClick = [this](QObject*) { Annuler(); };
  for (QWidget* edit : {static_cast<QWidget*>(EditLogin), static_cast<QWidget*>(EditMotDePasse)})
    edit->installEventFilter(this);
  OnBoutonFermerTitreClick = [this](QObject*) { FValide = false; };
  // Called once here so that the limit of 32 characters already applies when SetLogin comes before
  // the first Montrer.
  FormShow();
}

void TPasswordDlgSkinee::FormShow() {
  SetCaption(ChargerChaine(FicheConnexion_RS_Titre));
  Label2->setText(ChargerChaine(FicheConnexion_RS_Login) + QStringLiteral(" :"));
  Label1->setText(ChargerChaine(FicheConnexion_RS_MotDePasse) + QStringLiteral(" :"));
  OKBtn->SetCaption(ChargerChaine(FicheConnexion_RS_Valider));
  CancelBtn->SetCaption(ChargerChaine(FicheConnexion_RS_Annuler));
  EditLogin->setMaxLength(LongueurLoginMax);
  // Emptied at each opening, so a new try after a refusal starts without the old password, while
  // the login stays.
  EditMotDePasse->clear();
}

void TPasswordDlgSkinee::SetLogin(const QString& login) { EditLogin->setText(login); }
QString TPasswordDlgSkinee::Login() const { return EditLogin->text(); }
void TPasswordDlgSkinee::SetMotDePasse(const QString& motDePasse) { EditMotDePasse->setText(motDePasse); }
QString TPasswordDlgSkinee::MotDePasse() const { return EditMotDePasse->text(); }

void TPasswordDlgSkinee::SetLoginImpose(bool impose) {
  // Kept because Montrer chooses the focus from it: a disabled login edit cannot take the focus.
  FLoginImpose = impose;
  EditLogin->setEnabled(!impose);
}

bool TPasswordDlgSkinee::Montrer() {
  // Reset first, so that an earlier "Valider" is not reported again if this showing closes without
  // setting the flag.
  FValide = false;
  FormShow();
  (FLoginImpose ? static_cast<QWidget*>(EditMotDePasse) : static_cast<QWidget*>(EditLogin))
      ->setFocus(Qt::OtherFocusReason);
  ShowModal();
  return FValide;
}

void TPasswordDlgSkinee::MettreEnMajuscules() {
  EditLogin->setText(MajusculesUnPourUn(EditLogin->text()));
  EditMotDePasse->setText(MajusculesUnPourUn(EditMotDePasse->text()));
}

void TPasswordDlgSkinee::Fermer(bool valide) {
  // Set before hiding, because Montrer reads the flag once ShowModal has returned.
  FValide = valide;
  hide();
}

void TPasswordDlgSkinee::OKBtnClick() {
  // Validating need not take the focus out of an edit first, so the upper-casing cannot rest on
  // the FocusOut event alone.
  MettreEnMajuscules();
  Fermer(true);
}

void TPasswordDlgSkinee::Annuler() { Fermer(false); }

bool TPasswordDlgSkinee::eventFilter(QObject* objet, QEvent* evenement) {
  // There is no return here: the focus event must still go on to the base filter and the edit.
  if (evenement->type() == QEvent::FocusOut && (objet == EditLogin || objet == EditMotDePasse))
    MettreEnMajuscules();
  if (evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      if (objet == EditLogin) EditMotDePasse->setFocus(Qt::TabFocusReason);
      else if (objet == EditMotDePasse) OKBtn->setFocus(Qt::TabFocusReason);
      // Enter is consumed in both edits and goes no further; here it moves the focus but does not
      // validate.
      return true;
    }
  }
  return TBRSkinBoiteDeDialogue::eventFilter(objet, evenement);
}

bool ExecuterConnexion(uint32_t profilServeur, TGenreAcces genre, bool memoriser, uint32_t& numero, QWidget* parent) {
  // connexion keeps a reference to the dialog, so the dialog is declared first and destroyed last.
  TPasswordDlgSkinee dialogue(parent);
  TConnexionAdministrateur connexion(dialogue);
  return connexion.ExecuterConnexion(profilServeur, genre, memoriser, numero);
}
