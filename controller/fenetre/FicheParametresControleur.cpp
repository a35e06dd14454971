/*
 * Builds the connection settings screen and lets the user change the UDP and TCP ports while the
 * server's TCP side is inactive. The server holds the values: the fields are read-only, a mouse
 * press on one opens a port entry over it, an accepted value goes to the server, and Actualiser
 * reads everything back. Destroying the screen has the window save the connection settings.
 */
#include "controller/fenetre/FicheParametresControleur.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "controller/fenetre/FormControleur.h"
#include "controls/aidescontroles/AidesControles.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "lists/saisies/SaisiePort.h"
#include "lists/saisies/Saisies.h"
#include "network/adresses/HoteLocal.h"
#include "network/composant/BRServeur.h"

namespace {

// Below a box's last line.
constexpr int MargeBasGroupe = 10;

}  // namespace

// A null `fenetre` falls back to the main window, and the methods still test FFenetre in case that
// is null as well. The layout runs from top to bottom, each box placed under the final height of
// the one before.
TFicheParametresControleur::TFicheParametresControleur(QWidget* parent, TFormControleur* fenetre)
    : QWidget(parent), FFenetre(fenetre ? fenetre : FenetrePrincipale()) {
  setObjectName(QStringLiteral("FicheParametresControleur"));
  // Held in a replaceable function; Actualiser treats an empty one as a machine without addresses.
  ListerAdresses = [] {
    QStringList adresses;
    ListerAdressesIPLocales(adresses);
    return adresses;
  };
  QFont titre(QStringLiteral("Arial"));
  titre.setPixelSize(14);
  titre.setBold(true);
  QLabel* panelTitre = Label(QStringLiteral("PanelTitre"),
                             QLatin1Char(' ') + ChargerChaine(EslParametresControleur_RS_ParametresConnexion), this, 0, 0);
  panelTitre->setFont(titre);
  panelTitre->resize(560, panelTitre->sizeHint().height());
  Label(QStringLiteral("LabelCommentaire"), ChargerChaine(EslParametresControleur_RS_Commentaire), this, 12, 30);

  auto* groupeUdp = new QGroupBox(ChargerChaine(EslParametresControleur_RS_AccesAutomatique), this);
  groupeUdp->setObjectName(QStringLiteral("TesselPanelParamUdp"));
  groupeUdp->setGeometry(12, 56, 540, 90);
  Label(QStringLiteral("Label1"), ChargerChaine(EslParametresControleur_RS_PortUdp), groupeUdp, 12, 26);
  FPortUdp = new QLineEdit(groupeUdp);
  FPortUdp->setObjectName(QStringLiteral("PanelSaisiePortUDP"));
  // The tag is how eventFilter tells PanelPortClick which field was pressed: 1 for UDP, while
  // another value is taken as TCP.
  FPortUdp->setProperty("Tag", 1);
  FPortUdp->setGeometry(150, 22, 90, 22);
  const QLabel* commentaireUdp = Label(QStringLiteral("Commentaire1"),
                                      ChargerChaine(EslParametresControleur_RS_CommentaireUdp), groupeUdp, 12, 52, 516);
  // Each box holds its explanation whole.
  groupeUdp->resize(540, commentaireUdp->geometry().bottom() + MargeBasGroupe);

  auto* groupeTcp = new QGroupBox(ChargerChaine(EslParametresControleur_RS_AccesDirect), this);
  groupeTcp->setObjectName(QStringLiteral("TesselPanelParamTcp"));
  // The height of 190 is provisional until the wrapped explanation is measured. bottom() is the
  // last row inside a box: one at 56 with a height of 90 ends at 145, so the next would start at
  // 156, ten rows lower.
  groupeTcp->setGeometry(12, groupeUdp->geometry().bottom() + 11, 540, 190);
  Label(QStringLiteral("LabelPortsTCP"), ChargerChaine(EslParametresControleur_RS_PortTcpEcoute), groupeTcp, 12, 26);
  FPortTcp = new QLineEdit(groupeTcp);
  FPortTcp->setObjectName(QStringLiteral("PanelSaisiePortTCP"));
  FPortTcp->setProperty("Tag", 2);
  FPortTcp->setGeometry(150, 22, 90, 22);
  for (QLineEdit* edit : {FPortUdp, FPortTcp}) {
    // Typing cannot bypass SaisirPort, and the filter turns a press into a port entry.
    edit->setReadOnly(true);
    edit->installEventFilter(this);
  }
  Label(QStringLiteral("LabelPourInformations"), ChargerChaine(EslParametresControleur_RS_AdresseControleur), groupeTcp,
        12, 58);
  FLabelAdresseIp = Label(QStringLiteral("LabelAdresseIp"), ChargerChaine(EslParametresControleur_RS_AdresseIP),
                          groupeTcp, 24, 80);
  FListAdressesIp = new QListWidget(groupeTcp);
  FListAdressesIp->setObjectName(QStringLiteral("ListAdressesIp"));
  FListAdressesIp->setGeometry(150, 78, 150, 52);
  Label(QStringLiteral("LabelPortTcp"), ChargerChaine(EslParametresControleur_RS_PortTcp), groupeTcp, 320, 80);
  FLabelValeurPortTcp = Label(QStringLiteral("LabelValeurPortTcp"), QString(), groupeTcp, 400, 80);
  const QLabel* commentaireTcp = Label(QStringLiteral("Commentaire2"),
                                      ChargerChaine(EslParametresControleur_RS_CommentaireTcp), groupeTcp, 12, 140, 516);
  groupeTcp->resize(540, commentaireTcp->geometry().bottom() + MargeBasGroupe);

  FBtnDefaut = new TBRbsSkinButton(this);
  FBtnDefaut->setObjectName(QStringLiteral("BtnDefaut"));
  FBtnDefaut->SetCaption(ChargerChaine(EslParametresControleur_RS_ValeursParDefaut));
  FBtnDefaut->setGeometry(12, groupeTcp->geometry().bottom() + 15, 150, 25);
  FBtnDefaut->OnClick = [this](QObject*) { BtnDefautClick(); };
  FBtnDefaut->installEventFilter(this);
  resize(570, FBtnDefaut->geometry().bottom() + 16);
  Actualiser();
}

TFicheParametresControleur::~TFicheParametresControleur() {
  // The window is called only if it is still the current main window, so a screen that outlives
  // its place there saves nothing.
  if (FFenetre && FenetrePrincipale() == FFenetre) FFenetre->EnregistrerParametresConnexion();
}

int32_t TFicheParametresControleur::QueryInterface(const TGUID& iid, void** objet) {
  // Both identifiers give the same IActualisable pointer; another one clears the output and is
  // refused.
  if (iid == IActualisable::IID || iid == IInterface::IID) {
    *objet = static_cast<IActualisable*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

// With `largeur` at zero or less the label keeps the natural size of its text.
QLabel* TFicheParametresControleur::Label(const QString& nom, const QString& texte, QWidget* parent, int x, int y,
                                          int largeur) {
  auto* label = new QLabel(texte, parent);
  label->setObjectName(nom);
  label->adjustSize();
  label->move(x, y);
  // A width given: the text wraps in it, as many lines as it takes.
  if (largeur > 0) {
    label->setWordWrap(true);
    label->resize(largeur, label->heightForWidth(largeur));
  }
  return label;
}

// Nothing is kept from the previous display, so it serves equally after a change and after an
// abandoned entry.
void TFicheParametresControleur::Actualiser() {
  if (!FFenetre) return;
  TBRServeurControleur& serveur = *FFenetre->Serveur();
  FPortUdp->setText(serveur.GetPortUdpServeur());
  FPortTcp->setText(serveur.GetPortTcpServeur());
  // None or one address takes the singular caption, two or more the plural.
  const QStringList adresses = ListerAdresses ? ListerAdresses() : QStringList();
  FListAdressesIp->clear();
  FListAdressesIp->addItems(adresses);
  FLabelAdresseIp->setText(ChargerChaine(adresses.size() < 2 ? EslParametresControleur_RS_AdresseIP
                                                              : EslParametresControleur_RS_AdressesIP));
  // The caption's width has just changed, so the label is resized before the list is placed
  // against it.
  FLabelAdresseIp->adjustSize();
  FLabelValeurPortTcp->setText(serveur.GetPortTcpServeur());
  FLabelValeurPortTcp->adjustSize();
  PlacerADroiteDe(*FListAdressesIp, FLabelAdresseIp, 8);
  // The TCP state alone locks the three controls, the UDP field included.
  const bool horsService = !serveur.EstTcpActif();
  for (QWidget* controle : {static_cast<QWidget*>(FPortUdp), static_cast<QWidget*>(FPortTcp),
                            static_cast<QWidget*>(FBtnDefaut)})
    controle->setEnabled(horsService);
}

void TFicheParametresControleur::PanelPortClick(int tag) {
  // Tested again here, because the server may have started since Actualiser last enabled the
  // field.
  if (!FFenetre || FFenetre->Serveur()->EstTcpActif()) return;
  TBRServeurControleur& serveur = *FFenetre->Serveur();
  QLineEdit* edit = tag == 1 ? FPortUdp : FPortTcp;
  QString port = tag == 1 ? serveur.GetPortUdpServeur() : serveur.GetPortTcpServeur();
  TypeToucheDeValidation touche{};
  // `port` goes in holding the current value, and the server is changed only when the entry
  // returns true.
  if (SaisirPort(port, tag == 1 ? ProtocolePort::Udp : ProtocolePort::Tcp, edit, edit->rect(), touche, true)) {
    if (tag == 1) serveur.SetPortUdpServeur(port);
    else serveur.SetPortTcpServeur(port);
  }
  // Runs after a refused entry too, so the field shows what the server really holds.
  Actualiser();
}

void TFicheParametresControleur::BtnDefautClick() {
  // Same guard as for the fields: the ports are not reset under an active TCP server.
  if (!FFenetre || FFenetre->Serveur()->EstTcpActif()) return;
  FFenetre->Serveur()->InitialiserPorts();
  Actualiser();
}

// The press is observed but not consumed, so the control still handles it afterwards. The enabled
// state is tested here because a filter runs before the widget itself would turn the press away.
bool TFicheParametresControleur::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonPress) {
    // The filter runs ahead of the button's own handling, so a port entry still open is ended
    // before BtnDefautClick resets the ports.
    if (objet == FBtnDefaut) TerminerSaisieDynamique(false);
    else if (auto* edit = qobject_cast<QLineEdit*>(objet); edit && edit->isEnabled())
      PanelPortClick(edit->property("Tag").toInt());
  }
  return QWidget::eventFilter(objet, evenement);
}
