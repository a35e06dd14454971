/*
 * Builds the connection dialog and its SMTP frame in code and moves values between their controls
 * and the FSaisie record. AfficherParametres fills the record, then the controls; VersSaisie reads
 * the controls back before a check, a profile choice or a read of the settings. The frame does the
 * same for its own part, FSaisie.Cadre, through SetParametres and Saisie. The checks belong to the
 * records: a failure comes back as a field to focus and a message to show. SetServiceProfils also
 * redoes the layout, since an empty profile list removes a button.
 */
#include "messaging/ecrans/FicheParametresInternet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/enveloppes/SliderSkin.h"
#include "controls/groupes/GroupBox.h"
#include "controls/menus/BRPopupMenu.h"
#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/journal/Traceur.h"
#include "foundation/noyau/ChainesRessource.h"
#include "messaging/ecrans/ControlesFiche.h"
#include "messaging/sms/GestionnaireSMS.h"
#include "messaging/smtp/ClientSmtp.h"
#include "messaging/web/OuvertureAdresse.h"

RESOURCESTRING(FrameParametresMessagerie_RS_Serveur, "Courrier sortant (SMTP) :");
RESOURCESTRING(FrameParametresMessagerie_RS_Port, "Numéro de port du courrier sortant (SMTP) :");
RESOURCESTRING(FrameParametresMessagerie_RS_Timeout, "Délai d'attente du serveur :");
RESOURCESTRING(FrameParametresMessagerie_RS_Authentification, "Mon serveur requiert une authentification");
RESOURCESTRING(FrameParametresMessagerie_RS_NomCompte, "Nom de compte :");
RESOURCESTRING(FrameParametresMessagerie_RS_MotDePasse, "Mot de passe :");
RESOURCESTRING(FrameParametresMessagerie_RS_TLS, "Chiffrement de la communication avec TLS (SSL)");
RESOURCESTRING(FrameParametresMessagerie_RS_TLSImplicite, "Communication chiffrée dès la connexion");
RESOURCESTRING(FrameParametresMessagerie_RS_TLSExplicite,
               "Communication chiffrée sur demande du serveur (commande STARTTLS)");
RESOURCESTRING(FrameParametresMessagerie_RS_SansTLS, "Communication non chiffrée");
RESOURCESTRING(FrameParametresMessagerie_RS_Secondes, "%d secondes");
RESOURCESTRING(FicheParametresInternet_RS_Titre, "Paramètres de connexion");
RESOURCESTRING(FicheParametresInternet_RS_EnvoiEMails, "Envoi d'e-mails");
RESOURCESTRING(FicheParametresInternet_RS_ParametresUtilisateurs, "Paramètres utilisateurs");
RESOURCESTRING(FicheParametresInternet_RS_Nom, "Nom :");
RESOURCESTRING(FicheParametresInternet_RS_Email, "Adresse de messagerie :");
RESOURCESTRING(FicheParametresInternet_RS_Reponse, "Adresse de réponse :");
RESOURCESTRING(FicheParametresInternet_RS_ConserverCopie,
               "Conserver une copie des e-mails envoyés dans la boite mail :");
RESOURCESTRING(FicheParametresInternet_RS_CopieCachee,
               "Masquer les adresses des destinataires des e-mails (Copie Cachée)");
RESOURCESTRING(FicheParametresInternet_RS_ParametresServeur, "Paramètres du serveur de messagerie");
RESOURCESTRING(FicheParametresInternet_RS_RecupererProfil, "Récupérer un profil de messagerie");
RESOURCESTRING(FicheParametresInternet_RS_TesterSmtp, "Tester les paramètres de messagerie");
RESOURCESTRING(FicheParametresInternet_RS_EnvoiSMS, "Envoi de SMS");
RESOURCESTRING(FicheParametresInternet_RS_TesterSMS, "Tester l'envoi de SMS");
RESOURCESTRING(FicheParametresInternet_RS_Annuler, "Annuler");
RESOURCESTRING(FicheParametresInternet_RS_Valider, "Valider");
RESOURCESTRING(FicheParametresInternet_RS_ConnexionEtablie,
               "La connexion avec le serveur de messagerie a pu être établie à partir de ce poste.");
RESOURCESTRING(FicheParametresInternet_RS_ConnexionEchouee, "La connexion avec le serveur de messagerie a échoué");
RESOURCESTRING(FicheParametresInternet_RS_SMSEtablie,
               "La communication avec le serveur de SMS a pu être établie à partir de ce poste");
RESOURCESTRING(FicheParametresInternet_RS_ConditionsSMS,
               "Pour envoyer des SMS, votre établissement doit avoir souscrit un abonnement au service de SMS, et "
               "son numéro d'identification doit être saisi dans Paramètres > ÉTABLISSEMENT > Identité.");
RESOURCESTRING(FicheParametresInternet_RS_SMSImpossible, "L'envoi de SMS est impossible");
// The placeholders are numbered because %0:s, the program's file name, occurs twice; TesterSMS
// passes that single argument.
RESOURCESTRING(FicheParametresInternet_RS_ConseilsProxy,
               "- Si vous utilisez un proxy, vérifiez que ce dernier est bien déclaré dans les paramètres internet "
               "de windows.\r\n  Allez dans « Panneau de configuration > Options internet > Connexion > Paramètres "
               "réseau ».\r\n\r\n- Vérifiez que votre anti-virus ne bloque pas le processus %0:s.\r\n\r\n- Vérifiez "
               "que le pare-feu de votre ordinateur autorise le processus %0:s à utiliser le port http (80).\r\n\r\n"
               "- Le cas échéant, vérifiez que le pare-feu de votre réseau ne filtre pas ce qui transite par le port "
               "http (80).");
// Takes three arguments in this order: program file name, proxy name, proxy port. The numbering
// lets the proxy be quoted first in the text although it comes second in the list, so the order in
// TesterSMS must stay in step with these indexes.
RESOURCESTRING(FicheParametresInternet_RS_ConseilsAncienProxy,
               "- Si vous utilisez un proxy, vérifiez que ce dernier est bien déclaré dans les paramètres internet "
               "de windows.\r\nDans une version précédente vous aviez déclaré le proxy : %1:s sur le port %2:d\r\n"
               "Ce dernier n'est pas déclaré dans les paramètres internet de windows.\r\nAllez dans « Panneau de "
               "configuration > Options internet > Connexion > Paramètres réseau ».\r\nEt reportez-y l'adresse et le "
               "numéro de port ci-dessus avant de relancer le test d'envoi de SMS.\r\n\r\n- Vérifiez que votre "
               "anti-virus ne bloque pas le processus %0:s.\r\n\r\n- Vérifiez que le pare-feu de votre ordinateur "
               "autorise le processus %0:s à utiliser le port http (80).\r\n\r\n- Le cas échéant, vérifiez que le "
               "pare-feu de votre réseau ne filtre pas ce qui transite par le port http (80).");

namespace {

// Vertical step between two rows of the user panel: a 21-pixel edit and a 5-pixel gap.
constexpr int HauteurLigneFiche = 26;
const QString NomTraceTestSmtp = QStringLiteral("TestParametresSmtp.log");



void AfficherEchecSaisie(const QString& message) {
  AfficherMessageSimple(true, message, QString(), GenreMessage::Information, BoutonsMessage::Fermer);
}

// The system's own proxy: the environment's variables.
bool SystemeUtiliseUnProxy() {
  // A variable that is set but empty counts as no proxy, and one non-empty name is enough.
  for (const char* nom : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy"})
    if (!qEnvironmentVariableIsEmpty(nom)) return true;
  return false;
}

}  // namespace

// --- the frame ---

TFrameParametresMessagerie::TFrameParametresMessagerie(QWidget* parent) : QWidget(parent) {
  // The frame carries its class name as its object name, so it can be found like the controls
  // inside it.
  setObjectName(QString::fromLatin1(NomClasse));
  resize(Largeur, Hauteur);
  CreerLibelleNomme(this, QStringLiteral("LabelServeurSMTP"), ChargerChaine(FrameParametresMessagerie_RS_Serveur),
          {0, 0, 300, 16});
  EditSmtp = CreerControleNomme<TBRbsSkinEdit>(this, QStringLiteral("EditSmtp"), {0, 17, 300, 21});
  CreerLibelleNomme(this, QStringLiteral("LabelPortSMTP"), ChargerChaine(FrameParametresMessagerie_RS_Port), {0, 44, 300, 16});
  EditPortSmtp = CreerControleNomme<TBRbsSkinEdit>(this, QStringLiteral("EditPortSmtp"), {0, 61, 80, 21});
  CreerLibelleNomme(this, QStringLiteral("LabelTimeout"), ChargerChaine(FrameParametresMessagerie_RS_Timeout), {0, 88, 300, 16});
  RegletteTimeout = CreerControleNomme<TBRbsSkinSlider>(this, QStringLiteral("RegletteTimeout"), {0, 106, 200, 17});
  RegletteTimeout->setOrientation(Qt::Horizontal);
  // The range comes before the value because a Qt slider clamps whatever it is given to the range
  // in force.
  RegletteTimeout->setRange(TSaisieCadreSmtp::DelaiMin, TSaisieCadreSmtp::DelaiMax);
  RegletteTimeout->setValue(TSaisieCadreSmtp::DelaiMin);
  LabelValeurTimeout = CreerLibelleNomme(this, QStringLiteral("LabelValeurTimeout"), QString(), {210, 106, 120, 16});
  // Both notifications lead to the same refresh. It rewrites the label from the slider's current
  // value, so getting both for one move changes nothing.
  RegletteTimeout->OnChange = [this](TBRbsSkinSlider*) { MettreAJourLabelValeurTimeout(); };
  QObject::connect(RegletteTimeout, &QSlider::valueChanged, this, [this](int) { MettreAJourLabelValeurTimeout(); });
  CheckBoxRequiertAuthentification =
      CreerControleNomme<TBRSkinCheckBox>(this, QStringLiteral("CheckBoxRequiertAuthentification"), {0, 132, 360, 18});
  CheckBoxRequiertAuthentification->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_Authentification));
  PanelAuthentificationSMTP = CreerControleNomme<QWidget>(this, QStringLiteral("PanelAuthentificationSMTP"), {16, 154, 420, 50});
  CreerLibelleNomme(PanelAuthentificationSMTP, QStringLiteral("LabelNomCompteSMTP"),
          ChargerChaine(FrameParametresMessagerie_RS_NomCompte), {0, 3, 110, 16});
  EditNomCompteSMTP =
      CreerControleNomme<TBRbsSkinEdit>(PanelAuthentificationSMTP, QStringLiteral("EditNomCompteSMTP"), {120, 0, 280, 21});
  CreerLibelleNomme(PanelAuthentificationSMTP, QStringLiteral("LabelMotDePasseSMTP"),
          ChargerChaine(FrameParametresMessagerie_RS_MotDePasse), {0, 29, 110, 16});
  EditMotDePasseSMTP = CreerControleNomme<TBRbsSkinPasswordEdit>(PanelAuthentificationSMTP,
                                                       QStringLiteral("EditMotDePasseSMTP"), {120, 26, 280, 21});
  // Unticking greys the account and password without erasing them: Saisie still reads both texts,
  // and ticking again brings back what was typed.
  CheckBoxRequiertAuthentification->SetOnClick([this](QObject*) {
    PanelAuthentificationSMTP->setEnabled(CheckBoxRequiertAuthentification->Checked());
  });
  GroupBoxTLS = CreerControleNomme<TBRSkinGroupBox>(this, QStringLiteral("GroupBoxTLS"), {0, 210, Largeur, 86});
  GroupBoxTLS->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_TLS));
  rbTLSImplicite = CreerControleNomme<TBRSkinRadioButton>(GroupBoxTLS, QStringLiteral("rbTLSImplicite"), {10, 20, 420, 18});
  rbTLSImplicite->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_TLSImplicite));
  rbTLSExplicite = CreerControleNomme<TBRSkinRadioButton>(GroupBoxTLS, QStringLiteral("rbTLSExplicite"), {10, 41, 420, 18});
  rbTLSExplicite->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_TLSExplicite));
  rbIgnorerStartTls = CreerControleNomme<TBRSkinRadioButton>(GroupBoxTLS, QStringLiteral("rbIgnorerStartTls"), {10, 62, 420, 18});
  rbIgnorerStartTls->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_SansTLS));
  // The three buttons share one handler so that a click sets the state of all of them, not just
  // that of the button clicked.
  rbTLSImplicite->SetOnClick([this](QObject*) { ChoisirTLS(TChoixTLS::Implicite); });
  rbTLSExplicite->SetOnClick([this](QObject*) { ChoisirTLS(TChoixTLS::Explicite); });
  rbIgnorerStartTls->SetOnClick([this](QObject*) { ChoisirTLS(TChoixTLS::SansChiffrement); });
  // Must stay last: it writes to nearly every control created above. It gives the frame the
  // defaults of an empty record until real settings arrive.
  SetParametres(TSaisieCadreSmtp());
}

// Compares the choice with each button's own value, so one button at most ends up checked. With
// Explicite, for instance, the three receive false, true, false.
void TFrameParametresMessagerie::ChoisirTLS(TChoixTLS choix) {
  rbTLSImplicite->SetCheckedSansEvenement(choix == TChoixTLS::Implicite);
  rbTLSExplicite->SetCheckedSansEvenement(choix == TChoixTLS::Explicite);
  rbIgnorerStartTls->SetCheckedSansEvenement(choix == TChoixTLS::SansChiffrement);
}

void TFrameParametresMessagerie::MettreAJourLabelValeurTimeout() {
  LabelValeurTimeout->setText(Format(ChargerChaine(FrameParametresMessagerie_RS_Secondes), {RegletteTimeout->value()}));
}

// Fills the frame from a record, replacing whatever was typed. The authentication panel is enabled
// or disabled here directly, so its state matches the tick box without waiting for a click.
void TFrameParametresMessagerie::SetParametres(const TSaisieCadreSmtp& s) {
  EditSmtp->setText(s.Serveur);
  EditPortSmtp->setText(s.Port);
  CheckBoxRequiertAuthentification->SetCheckedSansEvenement(s.Authentification);
  PanelAuthentificationSMTP->setEnabled(s.Authentification);
  EditNomCompteSMTP->setText(s.Compte);
  EditMotDePasseSMTP->setText(s.MotDePasse);
  ChoisirTLS(s.TLS);
  RegletteTimeout->setValue(s.DelaiSecondes);
  // Qt sends no valueChanged when the slider already holds the value, as can happen on the
  // constructor's first fill. Without this call the label could then stay empty.
  MettreAJourLabelValeurTimeout();
}

// Reads the controls as they stand, with no check: the port is still raw text and the account is
// returned even when authentication is off.
TSaisieCadreSmtp TFrameParametresMessagerie::Saisie() const {
  TSaisieCadreSmtp s;
  s.Serveur = EditSmtp->text();
  s.Port = EditPortSmtp->text();
  s.DelaiSecondes = RegletteTimeout->value();
  s.Authentification = CheckBoxRequiertAuthentification->Checked();
  s.Compte = EditNomCompteSMTP->text();
  s.MotDePasse = EditMotDePasseSMTP->text();
  // Explicit TLS is the fallback: it is returned when neither of the other two buttons is checked,
  // hence also if none is.
  s.TLS = rbIgnorerStartTls->Checked() ? TChoixTLS::SansChiffrement
          : rbTLSImplicite->Checked()  ? TChoixTLS::Implicite
                                       : TChoixTLS::Explicite;
  return s;
}

void TFrameParametresMessagerie::DonnerFocus(TChampSaisieSmtp champ) {
  switch (champ) {
    case TChampSaisieSmtp::Serveur: EditSmtp->setFocus(); break;
    case TChampSaisieSmtp::Port: EditPortSmtp->setFocus(); break;
    case TChampSaisieSmtp::Compte: EditNomCompteSMTP->setFocus(); break;
    // The user fields, such as the name or the e-mail address, have no control in this frame; the
    // focus then stays where it is. The dialog handles those before calling here.
    default: break;
  }
}

bool TFrameParametresMessagerie::ParametresValides() {
  TSaisieCadreSmtp s = Saisie();
  const std::optional<TEchecSaisieSmtp> echec = s.Verifier();
  // Verifier works on the local copy and may rewrite its port, so the port is shown again before
  // the outcome is looked at, on success as on failure.
  EditPortSmtp->setText(s.Port);
  if (!echec) return true;
  DonnerFocus(echec->Champ);
  AfficherEchecSaisie(echec->Message);
  return false;
}

// --- the dialog ---

TFicheParametresInternet::TFicheParametresInternet(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  // Initialiser runs first, and PanelArrondi is asked for only afterwards.
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, ChargerChaine(FicheParametresInternet_RS_Titre), TClasseCadre{},
                                      nullptr, nullptr);
  // The controls go on the rounded panel when there is one, otherwise on the dialog itself. The
  // cast gives both branches of the conditional a common type.
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  const int largeur = TFrameParametresMessagerie::Largeur + 32;
  GroupBoxSmtp = CreerControleNomme<TBRSkinGroupBox>(contenu, QStringLiteral("GroupBoxSmtp"), {4, 4, largeur, 100});
  GroupBoxSmtp->SetCaption(ChargerChaine(FicheParametresInternet_RS_EnvoiEMails));
  auto* panelUtilisateur = CreerControleNomme<QWidget>(GroupBoxSmtp, QStringLiteral("PanelUtilisateur"), {0, 18, largeur, 178});
  auto* puce = CreerLibelleNomme(panelUtilisateur, QStringLiteral("PuceParametresUtilisateurs"),
                       QStringLiteral("● ") + ChargerChaine(FicheParametresInternet_RS_ParametresUtilisateurs),
                       {8, 0, 400, 18});
  puce->setStyleSheet(QStringLiteral("font-weight: bold"));
  // The edits take what remains right of the label column: the group is 440 + 32 = 472 wide, so
  // 472 - 170 - 12 leaves 290.
  const int gauche = 8, colonne = 170, largeurEdit = largeur - colonne - 12;
  // y walks down the rows: 22, 48 and 74 for the three edits, 100 for the copy tick box, 122 for
  // its address and 148 for the last box. That one ends at 166, inside the panel's 178; a further
  // row would need a taller panel and a lower PanelServeurSMTP.
  int y = 22;
  CreerLibelleNomme(panelUtilisateur, QStringLiteral("LabelNom"), ChargerChaine(FicheParametresInternet_RS_Nom),
          {gauche, y + 3, 160, 16});
  EditName = CreerControleNomme<TBRbsSkinEdit>(panelUtilisateur, QStringLiteral("EditName"), {colonne, y, largeurEdit, 21});
  y += HauteurLigneFiche;
  CreerLibelleNomme(panelUtilisateur, QStringLiteral("LabelEmail"), ChargerChaine(FicheParametresInternet_RS_Email),
          {gauche, y + 3, 160, 16});
  EditEmail = CreerControleNomme<TBRbsSkinEdit>(panelUtilisateur, QStringLiteral("EditEmail"), {colonne, y, largeurEdit, 21});
  y += HauteurLigneFiche;
  CreerLibelleNomme(panelUtilisateur, QStringLiteral("LabelReply"), ChargerChaine(FicheParametresInternet_RS_Reponse),
          {gauche, y + 3, 160, 16});
  EditReplyTo = CreerControleNomme<TBRbsSkinEdit>(panelUtilisateur, QStringLiteral("EditReplyTo"), {colonne, y, largeurEdit, 21});
  y += HauteurLigneFiche;
  CBConserverUneCopie =
      CreerControleNomme<TBRSkinCheckBox>(panelUtilisateur, QStringLiteral("CBConserverUneCopie"), {gauche, y, largeur - 16, 18});
  CBConserverUneCopie->SetCaption(ChargerChaine(FicheParametresInternet_RS_ConserverCopie));
  y += 22;
  EditAdresseDesCopies =
      CreerControleNomme<TBRbsSkinEdit>(panelUtilisateur, QStringLiteral("EditAdresseDesCopies"), {colonne, y, largeurEdit, 21});
  y += HauteurLigneFiche;
  CBEnCopieCachee =
      CreerControleNomme<TBRSkinCheckBox>(panelUtilisateur, QStringLiteral("CBEnCopieCachee"), {gauche, y, largeur - 16, 18});
  CBEnCopieCachee->SetCaption(ChargerChaine(FicheParametresInternet_RS_CopieCachee));

  // The height of 100 is provisional, as are the zero tops given further down to the test button,
  // the SMS group and the button panel. DisposerControles sets the real ones.
  PanelServeurSMTP = CreerControleNomme<QWidget>(GroupBoxSmtp, QStringLiteral("PanelServeurSMTP"), {0, 200, largeur, 100});
  PuceParametresServeurSMTP = CreerLibelleNomme(PanelServeurSMTP, QStringLiteral("PuceParametresServeurSMTP"),
                                      QStringLiteral("● ") + ChargerChaine(FicheParametresInternet_RS_ParametresServeur),
                                      {8, 0, 400, 18});
  PuceParametresServeurSMTP->setStyleSheet(QStringLiteral("font-weight: bold"));
  BtnRecuperationProfils =
      CreerControleNomme<TBRbsSkinButton>(PanelServeurSMTP, QStringLiteral("BtnRecuperationProfils"), {8, 22, 240, 25});
  BtnRecuperationProfils->SetCaption(ChargerChaine(FicheParametresInternet_RS_RecupererProfil));
  BtnRecuperationProfils->OnClick = [this](QObject*) { MontrerProfils(); };
  FFrame = new TFrameParametresMessagerie(PanelServeurSMTP);
  BtnTesterSmtp = CreerControleNomme<TBRbsSkinButton>(GroupBoxSmtp, QStringLiteral("BtnTesterSmtp"), {8, 0, 260, 25});
  BtnTesterSmtp->SetCaption(ChargerChaine(FicheParametresInternet_RS_TesterSmtp));
  // The keys are queried at the moment of the click and passed on as an argument, so TesterSmtp
  // can also be called with chosen modifiers and no keyboard.
  BtnTesterSmtp->OnClick = [this](QObject*) { TesterSmtp(QGuiApplication::queryKeyboardModifiers()); };

  GroupBoxSMS = CreerControleNomme<TBRSkinGroupBox>(contenu, QStringLiteral("GroupBoxSMS"), {4, 0, largeur, 56});
  GroupBoxSMS->SetCaption(ChargerChaine(FicheParametresInternet_RS_EnvoiSMS));
  BtnTesterSMS = CreerControleNomme<TBRbsSkinButton>(GroupBoxSMS, QStringLiteral("BtnTesterSMS"), {8, 22, 260, 25});
  BtnTesterSMS->SetCaption(ChargerChaine(FicheParametresInternet_RS_TesterSMS));
  BtnTesterSMS->OnClick = [this](QObject*) { TesterSMS(); };
  // Decided once, at construction. DisposerControles later reads this flag to know whether the
  // group takes up room.
  GroupBoxSMS->setVisible(ModuleSMSPresent());

  PanelBoutonsFiche = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelBoutons"), {4, 0, largeur, 32});
  BtnAnnuler = CreerControleNomme<TBRbsSkinButton>(PanelBoutonsFiche, QStringLiteral("BtnAnnuler"), {largeur - 210, 4, 100, 25});
  BtnAnnuler->SetCaption(ChargerChaine(FicheParametresInternet_RS_Annuler));
  BtnAnnuler->OnClick = [this](QObject*) {
    // FValide starts false and becomes true in Valider alone, so a dialog closed by other means
    // also counts as refused.
    FValide = false;
    close();
  };
  BtnValider = CreerControleNomme<TBRbsSkinButton>(PanelBoutonsFiche, QStringLiteral("BtnValider"), {largeur - 104, 4, 100, 25});
  BtnValider->SetCaption(ChargerChaine(FicheParametresInternet_RS_Valider));
  BtnValider->OnClick = [this](QObject*) { Valider(); };
  // With no service this gives an empty profile list and the first layout. It comes last because
  // the layout touches the groups, the frame and the button panel.
  SetServiceProfils(nullptr);
}

TFicheParametresInternet::~TFicheParametresInternet() = default;

// Stacks the blocks from top to bottom, each placed under the one before, so the order of these
// steps matters. It must run again whenever the profile list changes.
void TFicheParametresInternet::DisposerControles() {
  BtnRecuperationProfils->setVisible(!FSaisie.Profils.isEmpty());
  // QRect::bottom() is top + height - 1, hence the + 1 throughout. The heading ends at 17, so the
  // frame starts at 17 + 1 + 4 = 22 without profiles, and at 22 + 25 + 4 = 51 with their button.
  int haut = PuceParametresServeurSMTP->geometry().bottom() + 1 + 4;
  // isHidden tells whether the control itself was hidden. isVisible would be false for all of them
  // while the dialog is not yet shown, and the layout would leave out the button.
  if (!BtnRecuperationProfils->isHidden()) haut += BtnRecuperationProfils->height() + 4;
  FFrame->move(8, haut);
  PanelServeurSMTP->resize(PanelServeurSMTP->width(), FFrame->geometry().bottom() + 1);
  BtnTesterSmtp->move(8, PanelServeurSMTP->geometry().bottom() + 1 + 4);
  GroupBoxSmtp->resize(GroupBoxSmtp->width(), BtnTesterSmtp->geometry().bottom() + 1 + 8);
  // bas is the first free row under the last block placed. Without the SMS group it keeps this
  // value, and the buttons move up into its place.
  int bas = GroupBoxSmtp->geometry().bottom() + 1;
  if (!GroupBoxSMS->isHidden()) {
    GroupBoxSMS->move(GroupBoxSmtp->x(), bas + 4);
    GroupBoxSMS->resize(GroupBoxSmtp->width(), BtnTesterSMS->geometry().bottom() + 1 + 4);
    bas = GroupBoxSMS->geometry().bottom() + 1;
  }
  PanelBoutonsFiche->move(GroupBoxSmtp->x(), bas + 4);
  SetClientWidth(GroupBoxSmtp->width() + 8);
  SetClientHeight(PanelBoutonsFiche->geometry().bottom() + 1 + 4);
}

// Const because LireParametres is; FSaisie is mutable for that reason. The profile list and
// Confirmes have no control, so they are left untouched.
void TFicheParametresInternet::VersSaisie() const {
  FSaisie.Nom = EditName->text();
  FSaisie.Email = EditEmail->text();
  FSaisie.Reponse = EditReplyTo->text();
  FSaisie.ConserverUneCopie = CBConserverUneCopie->Checked();
  FSaisie.AdresseDesCopies = EditAdresseDesCopies->text();
  FSaisie.EnCopieCachee = CBEnCopieCachee->Checked();
  FSaisie.Cadre = FFrame->Saisie();
}

// Reverse of VersSaisie: a field added to one must be added to the other, or it would be lost on
// the way to or from the screen.
void TFicheParametresInternet::DepuisSaisie() {
  EditName->setText(FSaisie.Nom);
  EditEmail->setText(FSaisie.Email);
  EditReplyTo->setText(FSaisie.Reponse);
  CBConserverUneCopie->SetCheckedSansEvenement(FSaisie.ConserverUneCopie);
  EditAdresseDesCopies->setText(FSaisie.AdresseDesCopies);
  CBEnCopieCachee->SetCheckedSansEvenement(FSaisie.EnCopieCachee);
  FFrame->SetParametres(FSaisie.Cadre);
}

void TFicheParametresInternet::AfficherParametres(const TypeParametresSmtp& parametres) {
  FSaisie.Afficher(parametres);
  DepuisSaisie();
}

// Reads the controls afresh, so it returns what is on screen now and not what was last checked.
TypeParametresSmtp TFicheParametresInternet::LireParametres() const {
  VersSaisie();
  return FSaisie.Lire();
}

// Takes the new service and drops the old profiles before asking for new ones, so none survives
// from a previous service. A null service and a failed fetch end alike, with an empty list and no
// profile button.
void TFicheParametresInternet::SetServiceProfils(IPtr<IServiceProfilsMessagerie> service) {
  FService = std::move(service);
  FSaisie.Profils.clear();
  if (FService) {
    try {
      FSaisie.Profils = FService->RecupererListe();
    } catch (const std::exception&) {
      FSaisie.Profils.clear();
    }
  }
  DisposerControles();
}

// Brings the record up to date, then checks the user fields and the frame's together. Valider and
// TesterSmtp both start here, and a false return means that the user has already been told why.
bool TFicheParametresInternet::ParametresValides() {
  VersSaisie();
  const std::optional<TEchecSaisieSmtp> echec = FSaisie.Verifier();
  // The check may have rewritten the port in the record; showing it again keeps the next
  // VersSaisie from bringing the old text back.
  FFrame->EditPortSmtp->setText(FSaisie.Cadre.Port);
  if (!echec) return true;
  // The three fields that the dialog owns are focused here; the others are handed to the frame.
  switch (echec->Champ) {
    case TChampSaisieSmtp::Nom: EditName->setFocus(); break;
    case TChampSaisieSmtp::Email: EditEmail->setFocus(); break;
    case TChampSaisieSmtp::AdresseCopies: EditAdresseDesCopies->setFocus(); break;
    default: FFrame->DonnerFocus(echec->Champ); break;
  }
  AfficherEchecSaisie(echec->Message);
  return false;
}

void TFicheParametresInternet::MontrerProfils() {
  // Created at the first click and then reused, with the dialog as parent to destroy it.
  if (!FMenuProfils) FMenuProfils = new TBRSkinPopupMenu(this);
  // Clearing deletes the old actions along with their connections. The menu is thus rebuilt from
  // the current list at each opening, which keeps each captured index i in step with
  // FSaisie.Profils.
  FMenuProfils->clear();
  for (int i = 0; i < FSaisie.Profils.size(); ++i)
    QObject::connect(FMenuProfils->addAction(FSaisie.Profils[i].Nom), &QAction::triggered, this,
                     [this, i] { ChoisirProfil(i); });
  // exec blocks until the menu closes, so the button looks pressed for as long as the menu is
  // open.
  BtnRecuperationProfils->SetDown(true);
  FMenuProfils->exec(BtnRecuperationProfils->mapToGlobal(QPoint(0, BtnRecuperationProfils->height())));
  BtnRecuperationProfils->SetDown(false);
}

void TFicheParametresInternet::ChoisirProfil(int indice) {
  // The typed values go into the record first. Otherwise the refresh below would put older values
  // back in the frame fields that the profile leaves alone.
  VersSaisie();
  FSaisie.ChoisirProfil(indice);
  // The frame alone is refreshed, so the user's name and addresses stay on screen as typed.
  FFrame->SetParametres(FSaisie.Cadre);
}

void TFicheParametresInternet::TesterSmtp(Qt::KeyboardModifiers modificateurs) {
  // The check comes before LireParametres, which raises on a port that the check refuses.
  if (!ParametresValides()) return;
  std::unique_ptr<TCustomTraceur> trace;
  TCustomTraceur* traceur = FTraceur;
  // Built once, so that the file removed, the one written and the one opened are the same even if
  // the current folder changes during the test.
  const QString cheminTrace = QDir::current().filePath(NomTraceTestSmtp);
  // Exactly Ctrl and Alt: with Shift held as well the comparison fails and the test runs without
  // its own trace file. Modifiers outside the mask, such as the keypad's, are ignored.
  if ((modificateurs & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)) ==
      (Qt::ControlModifier | Qt::AltModifier)) {
    // Removing the earlier file keeps an old test's conversation out of the one opened at the end.
    QFile::remove(cheminTrace);
    trace = std::make_unique<TCustomTraceur>(cheminTrace);
    traceur = trace.get();
  }
  const TypeParametresSmtp parametres = LireParametres();
  {
    // Incomplete settings leave the click with their failure.
    TClientSmtp client(parametres, traceur, CreerAttenteRetourAsynchrone());
    // A failed test is an expected answer: the error's own text becomes the message, under the
    // title saying that the connection failed.
    try {
      client.Tester();
      AfficherMessageSimple(true, ChargerChaine(FicheParametresInternet_RS_ConnexionEtablie),
                            ChargerChaine(FicheParametresInternet_RS_ConnexionEtablie), GenreMessage::Information,
                            BoutonsMessage::Fermer);
    } catch (const Exception& e) {
      AfficherMessageSimple(true, QString::fromUtf8(e.what()), ChargerChaine(FicheParametresInternet_RS_ConnexionEchouee),
                            GenreMessage::Information, BoutonsMessage::Fermer);
    }
  }
  // The client, which was given the tracer as a raw pointer, ended with the block above, so the
  // tracer can now go. It is destroyed before the file is opened, not after.
  if (trace) {
    trace.reset();
    OuvrirAdresseWeb(cheminTrace);
  }
}

// Tests the SMS service by asking it for an expiry date and sends no message. The date, the code
// and the text are ignored; what counts is whether the exchange took place.
void TFicheParametresInternet::TesterSMS() {
  bool reussi = false;
  try {
    TypeEnteteSMS entete;
    // The identifiers are constants, not the establishment's own. Success therefore shows that the
    // server answers, not that this establishment may send, which is why the success message
    // recalls the subscription conditions.
    entete.NoClient = QStringLiteral("12345");
    entete.NoEtablissement = QStringLiteral("1234567A");
    entete.Produit = QStringLiteral("TESSEL");
    TDateTime fin = 0;
    uint8_t code = 0;
    QString texte, titre;
    (void)CreerGestionnaireSMS()->GetDateEcheance(entete, fin, code, texte, titre);
    // A failed exchange is the one answer that names a title.
    reussi = titre.isEmpty();
  } catch (const std::exception&) {
    reussi = false;
  }
  if (reussi) {
    AfficherMessageSimple(true, ChargerChaine(FicheParametresInternet_RS_ConditionsSMS),
                          ChargerChaine(FicheParametresInternet_RS_SMSEtablie), GenreMessage::Information,
                          BoutonsMessage::Fermer);
    return;
  }
  TypeParametresProxy proxy;
  ChargerParametresProxy(proxy);
  const QString programme = QFileInfo(CheminExecutable()).fileName();
  // The older proxy is mentioned only when a name is still saved and the system declares none.
  // With a saved name, port 8080 and no proxy variable set, the second text quotes that name and
  // 8080; if http_proxy is set, the general advice is shown.
  const QString texte =
      proxy.NomProxy.isEmpty() || SystemeUtiliseUnProxy()
          ? Format(ChargerChaine(FicheParametresInternet_RS_ConseilsProxy), {programme})
          : Format(ChargerChaine(FicheParametresInternet_RS_ConseilsAncienProxy),
                   {programme, proxy.NomProxy, int(proxy.PortIpProxy)});
  AfficherMessageSimple(true, texte, ChargerChaine(FicheParametresInternet_RS_SMSImpossible), GenreMessage::Information,
                        BoutonsMessage::Fermer);
}

// Both flags are set before close, because EditerParametres looks at Valide as soon as ShowModal
// returns. Confirmes survives the later LireParametres, since VersSaisie does not write it. After
// a failed check the dialog stays open and neither flag changes.
void TFicheParametresInternet::Valider() {
  if (!ParametresValides()) return;
  FSaisie.Confirmes = true;
  FValide = true;
  close();
}
