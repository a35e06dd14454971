/*
 * Connects four entry fields and two buttons to the state held in FSaisie. Each text change runs
 * ControlerEtatEdition, which copies all the fields into FSaisie and enables or empties widgets
 * according to the state it computes. Enter keys, caught by eventFilter, and the validation button
 * ask FSaisie for an answer, which Appliquer turns into a message, a focus change or the end of
 * the dialog. Because FSaisie works on its own copies, the texts must have been pushed to it
 * before it is asked anything.
 */
#include "controller/motdepasse/EcranMotDePasse.h"

#include <QKeyEvent>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/texte/Casse.h"

namespace {

constexpr int LargeurEcranMDP = 330;
constexpr int HauteurEcranMDP = 160;

QLabel* LibelleMDP(QWidget* parent, const char* nom, int y) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(nom));
  l->setGeometry(12, y + 3, 160, 16);
  return l;
}

template <class T>
T* EditMDP(QWidget* parent, const char* nom, int y) {
  auto* e = new T(parent);
  e->setObjectName(QString::fromLatin1(nom));
  e->setGeometry(176, y, 140, 21);
  return e;
}

// Typed letters become capitals, the caret kept.
void MajusculesALaFrappe(QLineEdit* edit) {
  // textEdited is emitted for user edits but not for setText, so this handler does not call
  // itself. setText moves the caret to the end, hence its restoration: typing "b" inside "AC"
  // gives "AbC" with the caret at 2, and after the change to "ABC" it returns to 2. This relies on
  // the conversion keeping the length of the text.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texte) {
    const QString majuscules = MajusculesUnPourUn(texte);
    if (majuscules == texte) return;
    const int curseur = edit->cursorPosition();
    edit->setText(majuscules);
    edit->setCursorPosition(curseur);
  });
}

}  // namespace

TEcranMotDePasse::TEcranMotDePasse(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  setObjectName(QString::fromLatin1(NomClasse));
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, ChargerChaine(EcranMotDePasse_RS_Titre), TClasseCadre{}, nullptr,
                                      nullptr);
  SetClientWidth(LargeurEcranMDP);
  SetClientHeight(HauteurEcranMDP);
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  LUserName = LibelleMDP(contenu, "LUserName", 10);
  PUserName = EditMDP<TBRbsSkinEdit>(contenu, "PUserName", 10);
  PUserName->setMaxLength(32);
  LOldPassword = LibelleMDP(contenu, "LOldPassword", 38);
  POldPassword = EditMDP<TBRbsSkinPasswordEdit>(contenu, "POldPassword", 38);
  LNewPassword = LibelleMDP(contenu, "LNewPassword", 66);
  PNewPassword = EditMDP<TBRbsSkinPasswordEdit>(contenu, "PNewPassword", 66);
  LConfirmation = LibelleMDP(contenu, "LConfirmation", 94);
  PConfirmation = EditMDP<TBRbsSkinPasswordEdit>(contenu, "PConfirmation", 94);
  for (TBRbsSkinPasswordEdit* e : {POldPassword, PNewPassword, PConfirmation}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(12);
    MajusculesALaFrappe(e);
  }
  BAnnuler = new TBRbsSkinButton(contenu);
  BAnnuler->setObjectName(QStringLiteral("BAnnuler"));
  BAnnuler->move(LargeurEcranMDP - 2 * 80 - 12, HauteurEcranMDP - 34);
  BAnnuler->OnClick = [this](QObject*) { Fermer(Annule); };
  BValider = new TBRbsSkinButton(contenu);
  BValider->setObjectName(QStringLiteral("BValider"));
  BValider->move(LargeurEcranMDP - 80 - 8, HauteurEcranMDP - 34);
  BValider->OnClick = [this](QObject*) { BValiderClick(); };
  // Only the result is set here, without hide(), unlike the cancel button, which goes through
  // Fermer.
  OnBoutonFermerTitreClick = [this](QObject*) { FResultat = Annule; };

  SetCaption(ChargerChaine(EcranMotDePasse_RS_Titre));
  const QString deuxPoints = QStringLiteral(" :");
  LUserName->setText(ChargerChaine(EcranMotDePasse_RS_Utilisateur) + deuxPoints);
  LOldPassword->setText(ChargerChaine(EcranMotDePasse_RS_Ancien) + deuxPoints);
  LNewPassword->setText(ChargerChaine(EcranMotDePasse_RS_Nouveau) + deuxPoints);
  LConfirmation->setText(ChargerChaine(EcranMotDePasse_RS_Confirmation) + deuxPoints);
  BAnnuler->SetCaption(ChargerChaine(EcranMotDePasse_RS_Annuler));
  BValider->SetCaption(ChargerChaine(EcranMotDePasse_RS_Valider));

  // Connected once all the fields and BValider exist, since ControlerEtatEdition touches every one
  // of them on the first text change.
  for (QLineEdit* e : {static_cast<QLineEdit*>(PUserName), static_cast<QLineEdit*>(POldPassword),
                       static_cast<QLineEdit*>(PNewPassword), static_cast<QLineEdit*>(PConfirmation)}) {
    e->installEventFilter(this);
    QObject::connect(e, &QLineEdit::textChanged, this, [this] { ControlerEtatEdition(); });
  }
  FormShow();
}

void TEcranMotDePasse::FormShow() {
  FResultat = Aucun;
  // EtatSaisie ranges from 0 to 3, so -1 matches no state and forces the next ControlerEtatEdition
  // to set the widgets. It is reset before setText, whose textChanged signal may already run that
  // method.
  FEtatAffiche = -1;
  PUserName->setText(TSaisieMotDePasse::LoginSuperviseur());
  // A login found in the base locks the field and sends the focus to the current password; an
  // empty one leaves the field writable and focused.
  const bool libre = PUserName->text().isEmpty();
  PUserName->setEnabled(libre);
  PUserName->setReadOnly(!libre);
  ControlerEtatEdition();
  (libre ? static_cast<QWidget*>(PUserName) : static_cast<QWidget*>(POldPassword))->setFocus(Qt::OtherFocusReason);
}

TEcranMotDePasse::TResultat TEcranMotDePasse::Executer() {
  FormShow();
  ShowModal();
  // Any closing that recorded no result counts as a cancellation.
  if (FResultat == Aucun) FResultat = Annule;
  return FResultat;
}

// All four texts are pushed each time, whichever field changed; the setters of FSaisie compare
// values, so an unchanged login or current password does not lose its check.
void TEcranMotDePasse::ControlerEtatEdition() {
  FSaisie.SetLogin(PUserName->text());
  FSaisie.SetAncien(POldPassword->text());
  FSaisie.SetNouveau(PNewPassword->text());
  FSaisie.SetConfirmation(PConfirmation->text());
  const int etat = FSaisie.EtatSaisie();
  if (etat == FEtatAffiche) return;
  // Stored before the fields are touched, because clear() emits textChanged and re-enters this
  // method. When the current password is edited after a right check, the state falls to 1 and
  // PNewPassword is cleared; the nested call finds 1 again and returns at once.
  FEtatAffiche = etat;
  const auto activer = [](QLineEdit* e, bool actif) {
    e->setEnabled(actif);
    // A field that gets disabled is also emptied, so a new password typed under an earlier check
    // does not reappear when the field opens again.
    if (!actif && !e->text().isEmpty()) e->clear();
  };
  activer(POldPassword, etat >= 1);
  activer(PNewPassword, etat >= 2);
  activer(PConfirmation, etat >= 2);
  BValider->setEnabled(etat == 3);
}

// Carries out one answer of FSaisie. For MessageEtAnnuler the box comes first and the dialog is
// hidden after it.
void TEcranMotDePasse::Appliquer(const TResultatSaisieMDP& resultat) {
  switch (resultat.Reponse) {
    case TReponseSaisieMDP::Rien:
      break;
    case TReponseSaisieMDP::Message:
    case TReponseSaisieMDP::MessageEtAnnuler:
      AfficherMessageSimple(true, resultat.Message, QString(), GenreMessage::Information, BoutonsMessage::Fermer);
      if (resultat.Reponse == TReponseSaisieMDP::MessageEtAnnuler) Fermer(Annule);
      break;
    case TReponseSaisieMDP::FocusAncien:
      POldPassword->setFocus(Qt::TabFocusReason);
      break;
    case TReponseSaisieMDP::FocusNouveau:
      PNewPassword->setFocus(Qt::TabFocusReason);
      break;
    case TReponseSaisieMDP::FocusConfirmation:
      PConfirmation->setFocus(Qt::TabFocusReason);
      break;
    case TReponseSaisieMDP::Valide:
      Fermer(Valide);
      break;
  }
}

// The last refresh matters when validation finds the current password wrong: the state drops to 1,
// so the new password and its confirmation are emptied and the button is disabled. After a success
// it runs on a dialog that is hidden but still alive.
void TEcranMotDePasse::BValiderClick() {
  ControlerEtatEdition();
  Appliquer(FSaisie.Valider());
  ControlerEtatEdition();
}

void TEcranMotDePasse::Fermer(TResultat resultat) {
  FResultat = resultat;
  hide();
}

bool TEcranMotDePasse::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    if (objet == PUserName) {
      // The field's text once the key has been typed.
      if (!entree) {
        // The filter sees the key before the field does. The queued call runs back in the event
        // loop, after textChanged has given the new login to FSaisie, and is dropped if the dialog
        // is destroyed first.
        QMetaObject::invokeMethod(this, [this] { Appliquer(FSaisie.ToucheLogin(false)); }, Qt::QueuedConnection);
        return TBRSkinBoiteDeDialogue::eventFilter(objet, evenement);
      }
      // Enter does not alter the text, so the answer can be asked for directly. Returning true
      // keeps the key from the field and its default handling.
      Appliquer(FSaisie.ToucheLogin(true));
      return true;
    }
    if (entree && objet == POldPassword) {
      Appliquer(FSaisie.EntreeAncien());
      ControlerEtatEdition();
      return true;
    }
    // This step only moves the focus and changes nothing in FSaisie, so no refresh follows.
    if (entree && objet == PNewPassword) {
      Appliquer(FSaisie.EntreeNouveau());
      return true;
    }
    // With matching texts this key validates like the button, which may lower the state, hence the
    // refresh.
    if (entree && objet == PConfirmation) {
      Appliquer(FSaisie.EntreeConfirmation());
      ControlerEtatEdition();
      return true;
    }
  }
  return TBRSkinBoiteDeDialogue::eventFilter(objet, evenement);
}
