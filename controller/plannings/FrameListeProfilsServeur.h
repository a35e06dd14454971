#pragma once
// The plannings screen: a frame with its title band, the list of plannings
// (rename, port, detach from the host, the administrators' choice) or, with
// no planning, the text that says where they are made, and the panel of the
// selected planning's connected data server. Its rules are TListePlannings;
// this class binds them to the widgets and shows the messages.
//
// The logged-in administrator is asked at every check of the function given
// at creation (the main window's, by article number; nobody without one).
// Main thread only.

#include <functional>

#include "controller/plannings/ListePlannings.h"
#include "controls/cadres/Cadre.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/saisies/Saisies.h"

class QLabel;
class TBRSkinListe;
class TBRSkinPanelTitre;
class TTesselPanel;
class TTesselStringList;
struct TypeClientIP;

class TFrameListeProfilsServeur : public TBRSkinFrame, public TSansComptageReferences<IActualisable> {
 public:
  static constexpr const char* NomClasse = "TFrameListeProfilsServeur";
  // The server's connected client of kind data server for a planning's Ident.
  using TRechercheServeurDonnees = std::function<bool(uint32_t identPlanning, TypeClientIP& client)>;
  // The administrators' choice beside the list; true when validated.
  using TChoixAdministrateurs = std::function<bool(QWidget* liste, uint32_t planning)>;

  // The logged-in administrator's article number (0: nobody).
  using TNumeroConnecte = std::function<uint32_t()>;

  explicit TFrameListeProfilsServeur(QWidget* parent = nullptr, TNumeroConnecte connecte = {});
  const char* ClassName() const override { return NomClasse; }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  void Actualiser() override;

  TListePlannings& Logique() { return FLogique; }
  TBRSkinListe* ListeProfils() const { return FListe; }
  QLabel* LabelAucunPlanning() const { return FLabelAucun; }
  TTesselPanel* PanelInfos() const { return FPanelInfos; }
  TBRSkinPanelTitre* TitreServeur() const { return FTitreServeur; }
  QLabel* LabelVersion() const { return FLabelVersion; }
  QLabel* LabelAdresse() const { return FLabelAdresse; }
  QLabel* LabelHeureConnexion() const { return FLabelHeure; }
  // The server's table of connected clients by default.
  void SetRechercheServeurDonnees(TRechercheServeurDonnees recherche) { FRecherche = std::move(recherche); }
  // The selection window by default.
  void SetChoixAdministrateurs(TChoixAdministrateurs choix) { FChoix = std::move(choix); }
  // The edit of a cell as the list runs it (list row).
  void Editer(TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer);
  void AfficherDetails();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  uint32_t IdentConnecte();
  void DeclarerColonnes();
  void Disposer();
  void Dessiner(TTesselStringList* l, int32_t col, int32_t row, uint8_t etat, QRect r);
  void Montrer(const TMessagePlanning& message);

  TNumeroConnecte FConnecte;
  TListePlannings FLogique;
  TRechercheServeurDonnees FRecherche;
  TChoixAdministrateurs FChoix;
  TTesselPanel* FPanelPrincipal;
  QLabel* FLabelAucun;
  TBRSkinPanelTitre* FPanelTitre;
  TBRSkinListe* FListe;
  TTesselPanel* FPanelInfos;
  TBRSkinPanelTitre* FTitreServeur;
  QLabel* FTitreApplication;
  QLabel* FLabelVersion;
  QLabel* FTitrePoste;
  QLabel* FLabelAdresse;
  QLabel* FTitreConnexion;
  QLabel* FLabelHeure;
};
