/*
 * Lets the user fill in a support question and decides whether it is complete enough to send; the
 * sending itself is left to the caller. The constructor builds the controls once, then Initialiser
 * attaches a question, stacks the visible panels and loads the fields. The telephone and its
 * direct/standard choice are written to the question as the user changes them, the other fields
 * only when Envoyer copies them back. The form closes with FValide true once the question passes
 * its check. It keeps a plain pointer to the question, which must therefore live as long as the
 * form is in use.
 */
#include "messaging/support/FicheEnvoiCourrierAssistance.h"

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/memo/SkinMemo.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "messaging/ecrans/ControlesFiche.h"
#include "messaging/support/CourrierAssistance.h"

RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Titre, "Poser une question au service d'assistance");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Description, "Description du problème :");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Parcourir, "Parcourir...");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_AvecBase, "Joindre une base de données");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_NomEtablissement, "Nom de l'établissement :");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Telephone, "Téléphone :");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Direct, "Direct");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Standard, "Standard");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Contact, "Nom de votre contact :");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_MailDest, "E-Mail du destinataire :");
// The asterisks are not in the label texts but added in code: telephone, recipient and description
// in the constructor, sender in DepuisQuestion. They must match the fields that
// VerificationConformiteInfos requires.
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Obligatoire, "Les champs marqués d'un astérisque (*) sont obligatoires.");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Annuler, "Annuler");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Envoyer, "Envoyer");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_Capture,
               "Insérer la capture écran (Vous pouvez faire une capture à tout moment avec [Ctrl + Impr. écran])");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_NomExpediteur, "Nom de l'expéditeur");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_RefClient, "Réf. client :");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_ChampObligatoire, "Un des champs obligatoires n'est pas rempli.");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_BaseInexistante,
               "La base de données n'existe pas ou le chemin d'accès n'est pas correct.");
RESOURCESTRING(FicheEnvoiCourrierAssistance_RS_EnvoiImpossible, "Envoi impossible !");

namespace {

constexpr int LargeurAssistance = 520;
// Applies to the four plain text fields. QLineEdit also cuts a longer text given by setText, so a
// loaded value is held to the same length.
constexpr int LongueurMaxChampAssistance = 200;



}  // namespace

// Heights and tops of the lower panels are provisional here; Initialiser must run before the form
// is shown.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  // The class name is needed: this form's own Initialiser hides the one it inherits.
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, ChargerChaine(FicheEnvoiCourrierAssistance_RS_Titre),
                                      TClasseCadre{}, nullptr, nullptr);
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  auto* formulaire = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelFormulaire"), {4, 4, LargeurAssistance, 160});
  // The edits are 520 - 270 - 8 = 242 wide, which leaves 8 pixels at the right of the panel.
  const int colonne = 270, largeurEdit = LargeurAssistance - colonne - 8;
  int y = 4;
  CreerLibelleNomme(formulaire, QStringLiteral("LabelNomEtablissement"),
                    ChargerChaine(FicheEnvoiCourrierAssistance_RS_NomEtablissement), {8, y + 3, 258, 16});
  EditNomEtablissement =
      CreerControleNomme<TBRbsSkinEdit>(formulaire, QStringLiteral("EditNomEtablissement"), {colonne, y, largeurEdit, 21});
  y += 26;
  // Created empty because its text contains the client number, known only when DepuisQuestion
  // runs.
  LabelNomExpediteur = CreerLibelleNomme(formulaire, QStringLiteral("LabelNomExpediteur"), QString(), {8, y + 3, 258, 16});
  EditNomExpediteur =
      CreerControleNomme<TBRbsSkinEdit>(formulaire, QStringLiteral("EditNomExpediteur"), {colonne, y, largeurEdit, 21});
  y += 26;
  CreerLibelleNomme(formulaire, QStringLiteral("LabelTelephone"),
                    ChargerChaine(FicheEnvoiCourrierAssistance_RS_Telephone) + QStringLiteral(" *"), {8, y + 3, 258, 16});
  EditTelephone = CreerControleNomme<TBRbsSkinMaskEdit>(formulaire, QStringLiteral("EditTelephone"), {colonne, y, 112, 21});
  // Six pairs make 12 digits and 5 blanks, the 17 characters allowed on the next line.
  // FormatageTelephonePourAffichage pads to the same 12 places, so the mask and that function must
  // change together.
  EditTelephone->SetEditMask(QStringLiteral("00 00 00 00 00 00; "));
  EditTelephone->setMaxLength(17);
  RBDirect = CreerControleNomme<TBRSkinRadioButton>(formulaire, QStringLiteral("RBDirect"), {colonne + 122, y + 2, 62, 18});
  RBDirect->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_Direct));
  RBStandard =
      CreerControleNomme<TBRSkinRadioButton>(formulaire, QStringLiteral("RBStandard"), {colonne + 186, y + 2, 72, 18});
  RBStandard->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_Standard));
  y += 26;
  CreerLibelleNomme(formulaire, QStringLiteral("LabelContact"), ChargerChaine(FicheEnvoiCourrierAssistance_RS_Contact),
                    {8, y + 3, 258, 16});
  EditContact = CreerControleNomme<TBRbsSkinEdit>(formulaire, QStringLiteral("EditContact"), {colonne, y, largeurEdit, 21});
  y += 26;
  CreerLibelleNomme(formulaire, QStringLiteral("LabelMailDest"),
                    ChargerChaine(FicheEnvoiCourrierAssistance_RS_MailDest) + QStringLiteral(" *"), {8, y + 3, 258, 16});
  EditEmailDest =
      CreerControleNomme<TBRbsSkinEdit>(formulaire, QStringLiteral("EditEmailDest"), {colonne, y, largeurEdit, 21});
  y += 26;
  // Must remain the lowest child of the form panel: Initialiser takes its top as the panel's new
  // height, and a row added under it would be cut off.
  PanelChoixFichier = CreerControleNomme<QWidget>(formulaire, QStringLiteral("PanelChoixFichier"), {0, y, LargeurAssistance, 52});
  CreerControleNomme<TBRbsSkinEdit>(PanelChoixFichier, QStringLiteral("EditNomFichier"), {colonne, 0, largeurEdit - 100, 21});
  auto* parcourir = CreerControleNomme<TBRbsSkinButton>(PanelChoixFichier, QStringLiteral("BtnParcourir"),
                                                        {LargeurAssistance - 104, 0, 96, 23});
  parcourir->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_Parcourir));
  auto* avecBase = CreerControleNomme<TBRSkinCheckBox>(PanelChoixFichier, QStringLiteral("CBAvecBase"), {8, 28, 300, 18});
  avecBase->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_AvecBase));
  // The telephone is not in this list, as its length follows from its mask.
  for (QLineEdit* e : {static_cast<QLineEdit*>(EditNomEtablissement), static_cast<QLineEdit*>(EditNomExpediteur),
                       static_cast<QLineEdit*>(EditContact), static_cast<QLineEdit*>(EditEmailDest)})
    e->setMaxLength(LongueurMaxChampAssistance);

  auto* panelDescription = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelDescription"), {4, 0, LargeurAssistance, 200});
  CreerLibelleNomme(panelDescription, QStringLiteral("LabelDescription"),
                    ChargerChaine(FicheEnvoiCourrierAssistance_RS_Description) + QStringLiteral(" *"), {8, 0, 300, 16});
  MemoDescription = CreerControleNomme<TBRSkinMemo>(panelDescription, QStringLiteral("MemoDescription"),
                                                    {8, 20, LargeurAssistance - 16, 176});
  PanelCaptureDEcran = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelCaptureDEcran"), {4, 0, LargeurAssistance, 24});
  auto* capture = CreerControleNomme<TBRSkinCheckBox>(PanelCaptureDEcran, QStringLiteral("CBAvecCaptureEcran"),
                                                      {8, 2, LargeurAssistance - 16, 18});
  capture->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_Capture));
  auto* bas = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelBas"), {4, 0, LargeurAssistance, 32});
  CreerLibelleNomme(bas, QStringLiteral("LabelObligatoire"), ChargerChaine(FicheEnvoiCourrierAssistance_RS_Obligatoire),
                    {8, 8, 300, 16});
  BtnAnnuler = CreerControleNomme<TBRbsSkinButton>(bas, QStringLiteral("BtnAnnuler"), {LargeurAssistance - 210, 4, 100, 25});
  BtnAnnuler->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_Annuler));
  // Cancelling does not undo what the telephone field and the two radio buttons have already
  // written to the question, so the caller has to go by FValide.
  BtnAnnuler->OnClick = [this](QObject*) {
    FValide = false;
    close();
  };
  BtnValider = CreerControleNomme<TBRbsSkinButton>(bas, QStringLiteral("BtnValider"), {LargeurAssistance - 104, 4, 100, 25});
  BtnValider->SetCaption(ChargerChaine(FicheEnvoiCourrierAssistance_RS_Envoyer));
  // Does not close by itself; Envoyer keeps the form open while something is missing.
  BtnValider->OnClick = [this](QObject*) { Envoyer(); };

  // Fires on Return and when the field loses the focus, so the number is normalised before the
  // user reaches another field.
  QObject::connect(EditTelephone, &QLineEdit::editingFinished, this, [this] { ValiderTelephone(); });
  QObject::connect(EditTelephone, &QLineEdit::returnPressed, this, [this] { EditContact->setFocus(); });
  // The two buttons are kept exclusive by hand: a click clears the other one and sets its own. The
  // setters without event are used so that neither handler sets off the other.
  RBDirect->SetOnClick([this](QObject*) {
    RBStandard->SetCheckedSansEvenement(false);
    RBDirect->SetCheckedSansEvenement(true);
    // Written at once because VersQuestion does not read the radio buttons.
    if (FQuestion) FQuestion->TelephoneDirect = true;
  });
  RBStandard->SetOnClick([this](QObject*) {
    RBDirect->SetCheckedSansEvenement(false);
    RBStandard->SetCheckedSansEvenement(true);
    if (FQuestion) FQuestion->TelephoneDirect = false;
  });
}

// Two option bits are read: 2 shows the screen capture panel, 1 is looked at by Envoyer for a
// database that is not found. Each top is worked out from the panel above and not from its earlier
// place, so a second call with the same options gives the same layout.
void TFicheEnvoiCourrierAssistance::Initialiser(TCourrierAssistance* question, int options) {
  FQuestion = question;
  FOptions = options;
  PanelChoixFichier->setVisible(false);
  PanelCaptureDEcran->setVisible((options & 2) != 0);
  // The form lower by the hidden panels.
  QWidget* formulaire = PanelChoixFichier->parentWidget();
  // The rows start at 4 and there are five of 26 pixels, so the file panel's top, and with it the
  // new height, is 4 + 5 * 26 = 134.
  formulaire->resize(formulaire->width(), PanelChoixFichier->y());
  // QRect::bottom() is the last row inside the rectangle, hence the + 1; the 4 is the gap. With
  // top 4 and height 134, bottom is 137 and the description starts at 142.
  int y = formulaire->geometry().bottom() + 1 + 4;
  QWidget* description = MemoDescription->parentWidget();
  description->move(description->x(), y);
  y = description->geometry().bottom() + 1 + 4;
  // isHidden and not isVisible: until the form itself is shown, isVisible is false for every
  // child, and the panel would be left out of the stack.
  if (!PanelCaptureDEcran->isHidden()) {
    PanelCaptureDEcran->move(PanelCaptureDEcran->x(), y);
    y = PanelCaptureDEcran->geometry().bottom() + 1 + 4;
  }
  QWidget* bas = BtnValider->parentWidget();
  bas->move(bas->x(), y);
  // The 8 is a margin of 4 on either side of the panels.
  SetClientWidth(LargeurAssistance + 8);
  SetClientHeight(bas->geometry().bottom() + 1 + 4);
  DepuisQuestion();
}

// Loads the controls and leaves the question unchanged. Without a question the controls keep what
// they hold.
void TFicheEnvoiCourrierAssistance::DepuisQuestion() {
  if (!FQuestion) return;
  EditNomEtablissement->setText(FQuestion->NomEtablissement);
  EditNomExpediteur->setText(FQuestion->NomExpediteur);
  EditContact->setText(FQuestion->NomContact);
  EditEmailDest->setText(FQuestion->EMailContact);
  EditTelephone->setText(TCourrierAssistance::FormatageTelephonePourAffichage(FQuestion->Telephone()));
  // Joined with the same separator that VersQuestion splits on, so the lines survive the round
  // trip.
  MemoDescription->setPlainText(FQuestion->Description.join(QLatin1Char('\n')));
  // Set without event, since this is a load and the click handlers would write to the question.
  RBDirect->SetCheckedSansEvenement(FQuestion->TelephoneDirect);
  RBStandard->SetCheckedSansEvenement(!FQuestion->TelephoneDirect);
  // For client 1234: "Nom de l'expéditeur (Réf. client : 1234) : *".
  LabelNomExpediteur->setText(ChargerChaine(FicheEnvoiCourrierAssistance_RS_NomExpediteur) + QStringLiteral(" (") +
                              ChargerChaine(FicheEnvoiCourrierAssistance_RS_RefClient) + QLatin1Char(' ') +
                              FQuestion->InformationClient.NumeroClient + QStringLiteral(") : *"));
}

// The texts are copied as typed, outer blanks included; the check trims its own copies.
// SetTelephone takes out the blanks that the mask puts between pairs.
void TFicheEnvoiCourrierAssistance::VersQuestion() {
  if (!FQuestion) return;
  FQuestion->NomEtablissement = EditNomEtablissement->text();
  FQuestion->NomExpediteur = EditNomExpediteur->text();
  FQuestion->NomContact = EditContact->text();
  FQuestion->EMailContact = EditEmailDest->text();
  FQuestion->SetTelephone(EditTelephone->text());
  const QString texte = MemoDescription->toPlainText();
  // Splitting an empty text would give a list with one empty line, so an empty memo is turned into
  // an empty list.
  FQuestion->Description = texte.isEmpty() ? QStringList() : texte.split(QLatin1Char('\n'));
}

// Passes the number through the question and back: "01 23 45 67 89" is stored as "0123456789" and
// returned padded to the mask. setText does not emit editingFinished, so this does not call itself
// again.
void TFicheEnvoiCourrierAssistance::ValiderTelephone() {
  if (!FQuestion) return;
  FQuestion->SetTelephone(EditTelephone->text());
  EditTelephone->setText(TCourrierAssistance::FormatageTelephonePourAffichage(FQuestion->Telephone()));
}

void TFicheEnvoiCourrierAssistance::Envoyer() {
  // Must come before the check, which reads the question and not the controls.
  VersQuestion();
  using E = TCourrierAssistance::TypeErreurConformiteInfos;
  // Without a question there is nothing to check and the form closes as valid.
  const E erreur = FQuestion ? FQuestion->VerificationConformiteInfos() : E::TECIAucun;
  if (erreur == E::TECIAucun || (erreur == E::TECIBase && (FOptions & 1))) {
    FValide = true;
    close();
    return;
  }
  const bool base = erreur == E::TECIBase;
  // One message serves for all the missing fields without naming which; the focus set afterwards
  // points to it. The form stays open with what was typed.
  AfficherMessageSimple(true,
                        ChargerChaine(base ? FicheEnvoiCourrierAssistance_RS_BaseInexistante
                                           : FicheEnvoiCourrierAssistance_RS_ChampObligatoire),
                        ChargerChaine(FicheEnvoiCourrierAssistance_RS_EnvoiImpossible), GenreMessage::Information,
                        BoutonsMessage::Fermer);
  // One field is shown at a time: with description and telephone both empty, the first click leads
  // to the description and the next, once that is filled, to the telephone. TECIBase falls to the
  // default, as the file panel is hidden and cannot take the focus.
  switch (erreur) {
    case E::TECIDescription: MemoDescription->setFocus(); break;
    case E::TECINomExpediteur: EditNomExpediteur->setFocus(); break;
    case E::TECITelephone: EditTelephone->setFocus(); break;
    case E::TECIEmail: EditEmailDest->setFocus(); break;
    default: break;
  }
}
