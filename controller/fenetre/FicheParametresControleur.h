#pragma once
// The connection-settings screen: the UDP port on which servers and clients
// find the controller, the TCP port on which they connect, and the local
// IPv4 addresses to type into them ("Adresse IP :", "Adresses IP :" from two
// on). The ports and "Valeurs par défaut" can be used only while the
// controller is out of service; a click on a port runs the port entry in
// place. The screen reads and sets the main window's server component; it
// writes the connection settings back when it goes. Main thread only.

#include <QStringList>
#include <QWidget>
#include <functional>

#include "foundation/noyau/ChainesRessource.h"
#include "lists/navigation/GroupesDeTravail.h"

class QLabel;
class QLineEdit;
class QListWidget;
class TBRbsSkinButton;
class TFormControleur;

RESOURCESTRING(EslParametresControleur_RS_ParametresConnexion, "Paramètres de connexion");
RESOURCESTRING(EslParametresControleur_RS_Commentaire, "Pour toute modification, le contrôleur doit être désactivé.");
RESOURCESTRING(EslParametresControleur_RS_AccesAutomatique, "Accès automatique au contrôleur");
RESOURCESTRING(EslParametresControleur_RS_PortUdp, "Port d'écoute UDP :");
RESOURCESTRING(EslParametresControleur_RS_CommentaireUdp,
               "A saisir dans les paramètres de connexion des serveurs et des clients pour effectuer une recherche "
               "automatique du contrôleur.");
RESOURCESTRING(EslParametresControleur_RS_AccesDirect, "Accès direct au contrôleur");
RESOURCESTRING(EslParametresControleur_RS_PortTcpEcoute, "Port d'écoute TCP :");
RESOURCESTRING(EslParametresControleur_RS_AdresseControleur, "Adresse du contrôleur :");
RESOURCESTRING(EslParametresControleur_RS_AdresseIP, "Adresse IP :");
RESOURCESTRING(EslParametresControleur_RS_AdressesIP, "Adresses IP :");
RESOURCESTRING(EslParametresControleur_RS_PortTcp, "Port TCP :");
RESOURCESTRING(EslParametresControleur_RS_CommentaireTcp,
               "A saisir dans les paramètres de connexion des serveurs et des clients pour une connexion directe au "
               "contrôleur.");
RESOURCESTRING(EslParametresControleur_RS_ValeursParDefaut, "Valeurs par défaut");

class TFicheParametresControleur : public QWidget, public TSansComptageReferences<IActualisable> {
  Q_OBJECT

 public:
  // The screen of `fenetre` (the main window when null).
  explicit TFicheParametresControleur(QWidget* parent = nullptr, TFormControleur* fenetre = nullptr);
  ~TFicheParametresControleur() override;

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  void Actualiser() override;

  // The local addresses (ListerAdressesIPLocales unless replaced).
  std::function<QStringList()> ListerAdresses;

  // Tag 1: UDP, 2: TCP.
  void PanelPortClick(int tag);
  void BtnDefautClick();

  QLineEdit* PanelSaisiePortUDP() const { return FPortUdp; }
  QLineEdit* PanelSaisiePortTCP() const { return FPortTcp; }
  TBRbsSkinButton* BtnDefaut() const { return FBtnDefaut; }
  QLabel* LabelAdresseIp() const { return FLabelAdresseIp; }
  QListWidget* ListAdressesIp() const { return FListAdressesIp; }
  QLabel* LabelValeurPortTcp() const { return FLabelValeurPortTcp; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  QLabel* Label(const QString& nom, const QString& texte, QWidget* parent, int x, int y, int largeur = 0);

  TFormControleur* FFenetre;
  QLineEdit* FPortUdp = nullptr;
  QLineEdit* FPortTcp = nullptr;
  TBRbsSkinButton* FBtnDefaut = nullptr;
  QLabel* FLabelAdresseIp = nullptr;
  QListWidget* FListAdressesIp = nullptr;
  QLabel* FLabelValeurPortTcp = nullptr;
};
