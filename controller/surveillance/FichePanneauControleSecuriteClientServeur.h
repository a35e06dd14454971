#pragma once
// The security monitoring panel: the addresses the blacklist keeps (time,
// address with machine, suspended state, suspensions), sorted by the list's
// sort cursor, and the saturations of the last hour, with the reminder of
// the security level in force when the panel was made. It reads the
// process-wide security parameters at creation and on "Rafraîchir" only,
// and changes nothing. Its rules are TAffichageSurveillanceSecurite; this
// class binds them to the widgets. Main thread only.

#include "controller/surveillance/AffichageSurveillanceSecurite.h"
#include "controls/cadres/Cadre.h"
#include "lists/navigation/GroupesDeTravail.h"

class QLabel;
class TBRSkinListe;
class TBRSkinPanelTitre;
class TBRbsSkinButton;
class TParametreSecuriteClientServeur;
class TTesselPanel;

class TFichePanneauControleSecuriteClientServeur : public TBRSkinFrame, public TSansComptageReferences<IActualisable> {
 public:
  static constexpr const char* NomClasse = "TFichePanneauControleSecuriteClientServeur";
  static constexpr int LargeurSaturation = 100;

  // `parametres`: the process-wide security parameters when null.
  explicit TFichePanneauControleSecuriteClientServeur(QWidget* parent = nullptr,
                                                      TParametreSecuriteClientServeur* parametres = nullptr);
  const char* ClassName() const override { return NomClasse; }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  // The level reminder again (the level read at creation).
  void Actualiser() override;
  // Reads the parameters' records again and rebuilds the lists.
  void TesselSpeedButtonRafraichirClick();
  // Loads a status string and rebuilds the lists.
  void ChargerChaineEtat(const QString& etat);
  // Takes the sort key of the sort cursor (an unknown column puts it back on the time).
  void ReconstruireListes();

  TAffichageSurveillanceSecurite& Affichage() { return FAffichage; }
  int NiveauSecurite() const { return FNiveau; }
  TBRSkinListe* ListeIPPosteConnecte() const { return FListeIP; }
  TBRSkinListe* ListeSaturation() const { return FListeSaturation; }
  QLabel* LabelRappelNiveauSecurite() const { return FLabelRappel; }
  TBRSkinPanelTitre* LabelDerniereConnexion() const { return FTitreConnexions; }
  TBRbsSkinButton* BoutonRafraichir() const { return FBtnRafraichir; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void DeclarerColonnes();
  void Disposer();

  TAffichageSurveillanceSecurite FAffichage;
  TParametreSecuriteClientServeur* FParametres;
  int FNiveau = 0;
  TTesselPanel* FPanel;
  QLabel* FLabelRappel;
  TBRSkinPanelTitre* FTitreConnexions;
  QLabel* FLabelIP;
  TBRSkinListe* FListeIP;
  TBRSkinPanelTitre* FTitreSaturation;
  TBRSkinListe* FListeSaturation;
  TBRbsSkinButton* FBtnRafraichir;
};
