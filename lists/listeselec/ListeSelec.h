#pragma once
// TListeSelec: a skinned frame that lets the user pick items of a content
// (TContenuSelec), as a multi-selection list or as a check list with a
// tri-state check per item. It owns no data: every text, state and
// permission is asked of the content, which it does not own; it tells the
// window holding it through IContainerListeSelec (may be none). The items
// are drawn in a skinned list (ListeChoix) through its cell callbacks; a
// sort panel (PanelTri) offers the sort menu when it has entries. The rules
// are the plain code of EtatListeSelec. Main thread only.

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "controls/boutons/FlatBoutonImage.h"
#include "controls/cadres/Cadre.h"
#include "controls/images/Graphique.h"
#include "controls/menus/BRPopupMenu.h"
#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/panneaux/BRLabel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/listeselec/ContenuSelec.h"
#include "lists/listeselec/EtatListeSelec.h"
#include "lists/skinliste/SkinListe.h"

RESOURCESTRING(BRListeSelec_RS_Nouveau, "Nouveau");
RESOURCESTRING(BRListeSelec_RS_LabelPar, "Cumul par : ");

class TListeSelec : public TBRSkinFrame {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TListeSelec";
  TListeSelec(QWidget* parent, IContainerListeSelec* conteneur);
  ~TListeSelec() override;
  const char* ClassName() const override { return NomClasse; }

  TBRSkinListe* ListeChoix() const { return FListeChoix; }
  TTesselPanel* PanelTri() const { return FPanelTri; }
  TBRFlatBoutonImage* BoutonPopupTri() const { return FBoutonPopupTri; }
  TBRLabel* LabelPar() const { return FLabelPar; }
  TBRLabel* LabelTri() const { return FLabelTri; }
  TBRPopupMenu* PopupTri() const { return FPopupTri; }

  void Initialiser(TContenuSelec* contenu, int32_t nombreItems, const TIntegerDynArray& selectionInitiale,
                   TOptionsListeSelec options, int32_t largeur);
  TOptionsListeSelec Options() const { return FEtat.Options; }
  void SetOptions(TOptionsListeSelec options);
  // Widths: negative fixed, positive a weight, 0 the previous one. False when refused.
  bool DefinirColonnes(const std::vector<int32_t>& colonnes, const std::vector<int32_t>& largeurs);
  const std::vector<int32_t>& Colonnes() const { return FColonnes; }
  const std::vector<int32_t>& Largeurs() const { return FLargeurs; }
  // One height factor per title row.
  void DefinirTitres(const std::vector<double>& facteurs);
  int32_t NombreTitres() const { return int32_t(FFacteursTitres.size()); }
  int32_t NombreLignesVisibles() const { return FNombreLignesVisibles; }
  void SetNombreLignesVisibles(int32_t nombre);
  int32_t NombreLignesMin = 2;
  int32_t HauteurMin = 0;
  int32_t HauteurMax = 0x7FFFFFFF;
  int32_t LargeurMax = 0x7FFFFFFF;
  void DefinirTris(const QStringList& entrees, int defaut, std::function<void(TListeSelec*, int)> surChoixTri,
                   const QString& libelle = QString());

  TIntegerDynArray GetSelection() const { return FEtat.GetSelection(); }
  void GetSelectionExclusion(TIntegerDynArray& selection, TIntegerDynArray& exclusion) const;
  void SetSelectionExclusion(const TIntegerDynArray& selection, const TIntegerDynArray& exclusion);
  void SetSelection(const TIntegerDynArray& items);
  const TEtatListeSelec& Etat() const { return FEtat; }
  uint8_t EtatItem(int32_t item) const { return FEtat.EtatItem(item); }
  int32_t NombreItems() const { return FEtat.NombreItems; }
  TContenuSelec* Contenu() const { return FContenu; }
  // Answers the content and forgets it.
  TContenuSelec* ExtraireContenu();

  // 0 accepted, 1 refused, 2 reloaded; the container is told in every case.
  int32_t Valider();
  bool Rafraichir(bool forcer);
  bool Creer();
  bool Modifier(int32_t item);
  void Supprimer();
  void Nouveau();
  bool PeutValider();
  void Dimensionner(int32_t hauteur, bool recalculerLignes);
  bool RepartirLargeurs(int32_t largeur);
  int32_t LargeurFixe() const;
  int32_t LargeurTotale() const { return LargeurFixe() + ReglesListeSelec::SommeLargeurs(FLargeurs); }
  int32_t LargeurMin() const;

  // Toggles a check-list item as a click would.
  void BasculerItem(int32_t item, bool interactif);
  // The typed search's answer (SurParseur of the list: the data row + 1, or -1).
  int32_t Parseur(const QString& texte);
  // A mouse press on the list at a list point (what the list's OnMouseDown gives).
  void SourisEnfoncee(Qt::MouseButton bouton, TShiftState etat, int x, int y);
  void DoubleClic();
  // A mouse release on the list: a floating window still shown goes.
  void SourisRelachee();
  // A context-menu request at a screen point: SurMenuContextuel's menu, else
  // PopupMenu; false when there is none (the list's own handling goes on).
  bool MenuContextuel(QPoint global);
  // Delete and F2.
  bool ToucheEnfoncee(int touche);

  // The names of the list's columns.
  static constexpr const char* NomColonneCoche = "Check";
  QString NomColonne(int32_t colonne) const;
  // The check picture of a state, on a data row or the title row.
  const QImage& ImageCoche(uint8_t etat, bool titre) const;
  int32_t ImageCocheLargeur() const { return FImagesCoche[0].isNull() ? 16 : FImagesCoche[0].width(); }

  std::function<void(TListeSelec*, int)> SurChoixTri;
  std::function<void(TListeSelec*, int32_t ligne, int32_t colonne)> SurClicDroit;
  std::function<QMenu*(TListeSelec*, const TIntegerDynArray&, const TIntegerDynArray&)> SurMenuContextuel;
  // The frame's own pop-up menu, without SurMenuContextuel.
  QPointer<QMenu> PopupMenu;

  QString LibelleCreationCourt;
  QString LibelleCreationLong;
  const bool RechercheOrdonnee = true;
  const int32_t RechercheDebut = 0;
  const int32_t RechercheColonne = -1;
  int32_t Tri1 = -1;
  int32_t Tri2 = -1;
  int32_t LigneTitreCoche = -1;
  bool DoubleClicPermis = true;
  // The double-click time, in milliseconds (the platform's by default).
  int DelaiDoubleClic = 400;

 protected:
  virtual void ConfigurerListe();
  virtual void SelectionChangee() {}
  virtual void DessinerTitre(int32_t indexTitre, int32_t colonne, QPainter& p, const QRect& rect);
  void resizeEvent(QResizeEvent* evenement) override;
  void InitialiserSkin(TBRbsSkinData* skinData) override;

 private:
  bool SelectionModifieeContenu(bool coche);
  void CreerColonnes();
  void AppliquerRecharge(const TIntegerDynArray& selection, const TIntegerDynArray& exclusion, int32_t nombre);
  int32_t LigneDonnee(int32_t rangee) const;  // grid row -> data row (negative: a title row)
  int32_t ColonneContenu(int32_t colonneGrille) const;  // -1: the check column
  bool Editable(int32_t colonne) const;
  void DessinerCoche(int32_t row, TListTesselDrawState etat, QRect rect);
  void DessinerCellule(int32_t colonne, int32_t row, TListTesselDrawState etat, QRect rect);
  void RepeindreItem(int32_t item);
  void MettreAJourCompteur();
  bool EditerCellule(int32_t rang, int32_t colonne);
  int32_t EditerColonnes(uint8_t mode, int32_t rang, const std::vector<int32_t>& colonnes);
  template <class Action>
  bool AvecErreurs(uint8_t operation, Action action);
  int32_t PremiereColonneAffichee() const;

  QPointer<TBRSkinListe> FListeChoix;
  TTesselPanel* FPanelTri;
  TBRFlatBoutonImage* FBoutonPopupTri;
  TBRLabel* FLabelPar;
  TBRLabel* FLabelTri;
  TBRPopupMenu* FPopupTri;
  TContenuSelec* FContenu = nullptr;
  IContainerListeSelec* FConteneur;
  TEtatListeSelec FEtat;
  std::vector<int32_t> FColonnes{0};
  std::vector<int32_t> FLargeurs{1};
  std::vector<double> FFacteursTitres{1.0};
  int32_t FNombreLignesVisibles = 25;
  TIntegerDynArray FColonnesEditables;
  TIntegerDynArray FColonnesCreation;
  TIntegerDynArray FColonnesEditionParClic;
  std::optional<int64_t> FDernierClic;  // the program clock's ticks
  bool FPremierClicSurVide = false;
  int32_t FLigneRequete = -1;
  int32_t FColonneRequete = -1;
  QString FMessageSuppression;
  bool FRedimensionnement = false;
  QImage FImagesCoche[5];

 public:
  // The columns edited by Modifier, on creation and by a single click.
  TIntegerDynArray& ColonnesEditables() { return FColonnesEditables; }
  TIntegerDynArray& ColonnesCreation() { return FColonnesCreation; }
  TIntegerDynArray& ColonnesEditionParClic() { return FColonnesEditionParClic; }
};
