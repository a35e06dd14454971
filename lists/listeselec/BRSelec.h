#pragma once
// TBRSelec: a small skinned window showing one selection list (TListeSelec)
// over a content, with "Annuler", "Valider" and an optional "Nouveau". It
// opens beside the caller's rectangle, inside the work area of that
// rectangle's monitor, sized to the frame, and answers the chosen items
// (the frame's explicit check set, only when validated). The placement is a
// pure function (PlacementSelec). Made with Fabriquer or CreateAvecSkin; the
// caller frees it after Selectionner (and its content unless 0x8). Main
// thread only; Afficher runs a nested loop on it.

#include <QPointer>
#include <QRect>
#include <functional>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/dialogues/RangeeBoutons.h"
#include "controls/fiches/FormArrondie.h"
#include "controls/panneaux/SkinPanel.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/listeselec/ListeSelec.h"

RESOURCESTRING(BRSelec_RS_Choix, "Choix");
RESOURCESTRING(BRSelec_RS_Annuler, "Annuler");
RESOURCESTRING(BRSelec_RS_Valider, "Valider");
RESOURCESTRING(BRSelec_RS_Nouveau, "Nouveau");

class TAttenteImbriquee;

namespace PlacementSelec {
// The window's top-left beside `ancre` (screen coordinates) within `travail`.
QPoint Positionner(const QRect& ancre, const QSize& taille, const QRect& travail);
// The work area of the monitor holding the anchor's bottom-right corner, else its top-left, else `defaut`.
QRect ZonePourAncre(const QRect& ancre, const std::function<std::optional<QRect>(QPoint)>& zoneEn,
                    const QRect& defaut);
// The edges an annex control keeps its distance to, by its position (1 above,
// 2 below, 3 left, 4 right; none otherwise).
Qt::Edges AncresAnnexe(int position);
// A control's rectangle after its parent went from `ancien` to `nouveau`:
// anchored to both sides of an axis it stretches, to the far side only it
// moves, to neither it moves by half the change.
QRect AppliquerAncres(const QRect& controle, Qt::Edges ancres, const QSize& ancien, const QSize& nouveau);
}  // namespace PlacementSelec

enum TOptionFenetreSelec : uint8_t {
  ofsModal = 0x1,
  ofsResterOuvert = 0x2,  // stays open when the window loses activation
  ofsLibererALaFermeture = 0x4,
  ofsLibererContenu = 0x8,
  ofsRedimensionnable = 0x10,
};

class TBRSelec : public TBRSkinFormArrondie, public TSansComptageReferences<IContainerListeSelec> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSelec";
  TBRSelec(QWidget* proprietaire, const QString& caption, TBRbsSkinData* skinData, const QRect& ancre);
  ~TBRSelec() override;
  const char* ClassName() const override { return NomClasse; }
  void Construire() override;

  // Without owner, with the skin data of window kind 1.
  static TBRSelec* CreateAvecSkin(const QString& caption, const QRect& ancre);

  // Shows the window over the content; `items` gets the explicit check set
  // when validated (mrOk), and is emptied otherwise. Answers the modal result.
  int Selectionner(TContenuSelec* contenu, int32_t nombreItems, const TIntegerDynArray& selectionInitiale,
                   uint8_t optionsFenetre, TOptionsListeSelec options, TIntegerDynArray& items);
  // Modal or a nested loop until the modal result is set; 3 when the
  // application quits, mrCancel when the window is destroyed; 0 at once with 0x4.
  int Afficher();
  using TBRSkinFormArrondie::Fermer;
  void Fermer(int resultat);
  int ModalResult() const { return FModalResult; }

  TListeSelec* ListeSelec() const { return FListeSelec; }
  TBRSkinPanel* PanelPrincipal() const { return FPanelPrincipal; }
  QWidget* PanelBoutons() const { return FPanelBoutons; }
  TBRbsSkinButton* BoutonFermer() const { return FBoutonFermer; }
  TBRbsSkinButton* BoutonValider() const { return FBoutonValider; }
  TBRbsSkinButton* BoutonCustom() const { return FBoutonCustom; }
  uint8_t OptionsFenetre = 0;
  QRect RectAncre;
  int MargeDroite = 0;
  int MargeBas = 0;
  // A control placed beside the frame (the caller makes room with the
  // margins): 0 none, 1 above, 2 below, 3 left, 4 right. The control comes
  // into the dialog; its owner is the parent it had (none: the caller keeps
  // it by hand). When the dialog goes, a control it does not own goes back
  // to its owner (or to no parent), hidden; a control whose owner goes first
  // goes with it.
  void DefinirControleAnnexe(QWidget* controle, int position);
  QWidget* ControleAnnexe() const { return FControleAnnexe; }
  int PositionAnnexe() const { return FPositionAnnexe; }
  Qt::Edges AncresAnnexe() const { return FAncresAnnexe; }
  // The work area for a screen point (the monitors' by default).
  std::function<std::optional<QRect>(QPoint)> ZoneEnPoint;

  // The container's side.
  void SelectionChangee(TListeSelec* liste) override;
  void ValidationTerminee(TListeSelec* liste, int32_t resultat) override;
  void Redimensionner(TListeSelec* liste, int32_t largeur, int32_t hauteur) override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Agencer(int hauteurMin);
  bool AjusterHauteur(int hauteurMin);
  // A size asked from outside once shown (the user's edges with 0x10): the
  // columns are spread over the new width and the frame takes the new
  // height; the window then follows the frame. Always False: the asked size
  // itself is refused.
  bool SelecCanResize(int& largeur, int& hauteur);
  void Positionner();
  // The window lost the activation (or was hidden).
  void Desactiver();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  QRect ZoneDeTravail() const;
  int MargeVerticale() const;

  TBRSkinPanel* FPanelPrincipal;
  QWidget* FPanelBoutons;
  TBRbsSkinButton* FBoutonFermer;
  TBRbsSkinButton* FBoutonValider;
  TBRbsSkinButton* FBoutonCustom;
  TListeSelec* FListeSelec;
  int FModalResult = 0;
  TAttenteImbriquee* FAttente = nullptr;
  bool FTransmission = false;
  bool FAgencement = false;
  bool FGestionTaille = false;  // installed when first shown
  QSize FTailleAgencee;         // the size the last layout gave
  QString FCaptionInitiale;
  QPointer<QWidget> FControleAnnexe;
  QPointer<QWidget> FProprietaireAnnexe;
  bool FAnnexePropre = false;  // the dialog owns it
  QMetaObject::Connection FSuiviProprietaire;
  int FPositionAnnexe = 0;
  Qt::Edges FAncresAnnexe;
};
