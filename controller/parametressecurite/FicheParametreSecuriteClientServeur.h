#pragma once
// The security settings screen: the security level, the management of the
// controlled addresses by authorisation or by interdiction, the privileged
// and controlled address ranges and the filtering of applications. Every
// change writes the parameter text of TReglesSecuriteClientServeur and
// hands it to the security parameters, which apply it to the server's
// blacklist at once and save it in the settings file; there is no
// validation button. While the server's TCP transport is active the screen
// is read-only (Actualiser); a change made after the server was put in
// service without a refresh is not applied and the rules in force come
// back. The KV.net group stays hidden: its caption box is never checked.
//
// `serveur` is the server whose TCP transport makes the screen read-only
// (none: always editable); the parameters default to the process-wide ones.
// Both outlive the screen. Main thread only.

#include <QString>
#include <array>
#include <functional>

#include "controller/parametressecurite/ReglesSecuriteClientServeur.h"
#include "controls/cadres/Cadre.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/saisies/Saisies.h"

class QLabel;
class TBRClientServeur;
class TBRSkinCheckBox;
class TBRSkinCheckBoxGroupBox;
class TBRSkinGroupBox;
class TBRSkinListe;
class TBRSkinPanelTitre;
class TBRSkinRadioButton;
class TBRbsSkinSlider;
class TParametreSecuriteClientServeur;
class TTesselPanel;
class TTesselStringList;

class TFicheParametreSecuriteClientServeur : public TBRSkinFrame, public TSansComptageReferences<IActualisable> {
 public:
  static constexpr const char* NomClasse = "TFicheParametreSecuriteClientServeur";
  static constexpr int LargeurColonne = 100;
  static constexpr int NombreListes = 5;
  // The lists in their order: privileged, controlled, data server, KV.net, web service.
  enum TListeAdresses : uint8_t { Privilegiees, Controlees, Serveur, KVNet, ServiceWeb };

  explicit TFicheParametreSecuriteClientServeur(QWidget* parent = nullptr, TBRClientServeur* serveur = nullptr,
                                                TParametreSecuriteClientServeur* parametres = nullptr);
  ~TFicheParametreSecuriteClientServeur() override;
  const char* ClassName() const override { return NomClasse; }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  // Read-only while the TCP transport is active, else editable with the enabling rule.
  void Actualiser() override;
  bool EnLectureSeule() const { return FLectureSeule; }

  // The slider's change.
  void ChangerLeNiveauDeSecurite();
  // A radio button, a filter box or a group's caption box changed.
  void SurModificationCheckBox();
  // An address typed on the creation row of a list: column 1 holds it as
  // pending (the edit goes on to column 2: true), column 2 adds the range.
  // A refused address or range is shown and the pending address forgotten.
  bool SaisirAdresse(TListeAdresses liste, int colonne, const QString& texte);
  // The first selected data row's range of the list goes.
  void SurSuppression(TListeAdresses liste);

  const TReglesSecuriteClientServeur& Regles() const { return FRegles; }
  // The kind of a list's ranges (the controlled list's follows the radio buttons).
  uint32_t GenreListe(TListeAdresses liste) const;
  const QString& AdresseEnCours() const { return FAdresseEnCours; }
  // The last text handed to the parameters (empty before any change).
  const QString& DernierTexte() const { return FDernierTexte; }

  TBRbsSkinSlider* TrackBarNiveauSecurite() const { return FSlider; }
  QLabel* LabelTitreTexteNiveauSecurite() const { return FLabelTitreNiveau; }
  const std::array<QLabel*, 3>& LignesNiveau() const { return FLignesNiveau; }
  const std::array<QLabel*, 4>& PanneauxNiveaux() const { return FPanneauxNiveaux; }
  TBRSkinRadioButton* RadioAutorisation() const { return FRadioAutorisation; }
  TBRSkinRadioButton* RadioInterdiction() const { return FRadioInterdiction; }
  TBRSkinCheckBoxGroupBox* GroupBoxAdresseServeur() const { return FGroupeServeur; }
  TBRSkinCheckBoxGroupBox* GroupBoxKVNet() const { return FGroupeKVNet; }
  // The five filter boxes in the order of TFiltreApplication.
  TBRSkinCheckBox* CaseFiltre(TFiltreApplication filtre) const { return FCasesFiltres[size_t(filtre)]; }
  TBRSkinListe* Liste(TListeAdresses liste) const { return FListes[liste]; }
  QList<TBRSkinGroupBox*> GroupesAdresses() const { return {FGroupeNiveau, FGroupePrivilegiees, FGroupeControlees}; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  TBRSkinListe* CreerListe(QWidget* parent, TListeAdresses liste, const QString& nom);
  void Editer(TListeAdresses liste, TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche,
              bool& continuer);
  void Dessiner(TListeAdresses liste, TTesselStringList* l, int colonne, int32_t row, QRect r);
  void Notifier();
  void SurModificationParametreSecuriteClientServeur(const QString& texte);
  void AppliquerRegleActivation();
  void ReconstruireListes();
  void MontrerNiveau();
  // The rules from the controls, and back without their events.
  void LireControles();
  void MontrerRegles();
  void OublierAdresseEnCours();
  void Disposer();

  TReglesSecuriteClientServeur FRegles;
  TBRClientServeur* FServeur;
  TParametreSecuriteClientServeur* FParametres;
  std::function<void(const QString&)> FNotification;
  QString FAdresseEnCours;
  int FListeEnCours = -1;
  QString FDernierTexte;
  bool FLectureSeule = false;
  bool FChargement = false;

  TTesselPanel* FPanel;
  TBRSkinPanelTitre* FTitre;
  TBRSkinGroupBox* FGroupeNiveau;
  TBRbsSkinSlider* FSlider;
  std::array<QLabel*, 4> FPanneauxNiveaux{};
  QLabel* FLabelTitreNiveau;
  std::array<QLabel*, 3> FLignesNiveau{};
  TBRSkinGroupBox* FGroupePrivilegiees;
  TBRSkinGroupBox* FGroupeControlees;
  TBRSkinRadioButton* FRadioAutorisation;
  TBRSkinRadioButton* FRadioInterdiction;
  TBRSkinCheckBoxGroupBox* FGroupeServeur;
  QLabel* FLabelAutoriserServeur;
  QLabel* FLabelInterdire;
  TBRSkinCheckBoxGroupBox* FGroupeKVNet;
  QLabel* FLabelAutoriserKVNet;
  QLabel* FLabelAutoriserServiceWeb;
  std::array<TBRSkinCheckBox*, NombreFiltresApplication> FCasesFiltres{};
  std::array<TBRSkinListe*, NombreListes> FListes{};
};
