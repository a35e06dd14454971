#pragma once
// The mapping and preview frame of the import screens: a painted grid over
// TApercuCorrespondance, the pop-up of target fields on the last heading
// row, the message band under it ("* Au moins un de ces champs est
// obligatoire" and the missing fields) and, in LDAP mode, the corner button
// that opens the field-selection dialog.

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <functional>
#include <memory>

#include "controls/menus/BRPopupMenu.h"
#include "import/apercu/ApercuCorrespondance.h"

class QToolButton;
class TFrameImportSelectionChamps;

// The grid itself; it paints and takes the mouse and the keys.
class TGrilleApercu : public QWidget {
  Q_OBJECT

 public:
  static constexpr int HauteurLigne = 20;
  TGrilleApercu(TFrameImportSelectionChamps& frame, TApercuCorrespondance& modele, QWidget* parent);

  int PremiereLigne() const { return FPremiereLigne; }
  void SetPremiereLigne(int ligne);
  // Column and row under a point (rows: 0.. fixed rows, then data rows from 1
  // after them); -1 outside.
  int ColonneEn(int x) const;
  int LigneEn(int y) const;
  QRect RectangleCellule(int colonne, int ligne) const;
  int LignesVisibles() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  bool event(QEvent* evenement) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab moves the current column

 private:
  int BordColonne(int x) const;

  TFrameImportSelectionChamps& FFrame;
  TApercuCorrespondance& FModele;
  int FPremiereLigne = 0;
  int FColonneRetaillee = -1;
  int FDebutRetaillage = 0;
  int FLargeurInitiale = 0;
};

class TFrameImportSelectionChamps : public QFrame {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TFrameImportSelectionChamps";
  explicit TFrameImportSelectionChamps(QWidget* parent = nullptr);
  ~TFrameImportSelectionChamps() override;

  void Afficher(TViewImportSimulation* vue, TViewImportExportTable* table, bool reinitialiser,
                TCorrespondanceImport* reference, TImport* import);
  void AfficherLDAP(TViewImportSimulation* vue, TViewImportExportTable* table, TCorrespondanceImport* reference,
                    std::unique_ptr<TCorrespondanceImport>* apercu, TImport* import,
                    TSourceImportAvecSelection* source);
  void ActiverModeLDAP();
  // Fills `parent`.
  void Inserer(QWidget* parent);
  void Vider();
  void SetSurChangement(std::function<void()> surChangement) { FModele.SetSurChangement(std::move(surChangement)); }
  TCorrespondanceImport* GetCorrespondance() const { return FModele.GetCorrespondance(); }

  TApercuCorrespondance& Modele() { return FModele; }
  TGrilleApercu* Grille() const { return FGrille; }
  QLabel* LabelChampsObligatoires() const { return FLabelObligatoires; }
  QLabel* LabelMessageErreur() const { return FLabelErreur; }
  QWidget* PanelMessage() const { return FPanelMessage; }
  QToolButton* BoutonChoixColonnes() const { return FBouton; }
  // The pop-up of target fields as last built.
  TBRSkinPopupMenu* PopupChoixColonne() const { return FPopup; }
  // Shows the pop-up (tests answer in its place).
  using TCrochetPopup = std::function<void(TBRSkinPopupMenu& menu, const QPoint& position)>;
  static void DefinirCrochetPopup(TCrochetPopup crochet);
  // The field-selection dialog, shown modally: true when validated (tests answer in its place).
  using TCrochetSelection = std::function<bool(TypeSourceImport type, TSourceImportAvecSelection* source,
                                               const TCorrespondanceImport* reference, const QRect& rectangle)>;
  static void DefinirCrochetSelection(TCrochetSelection crochet);

  // What the grid's events do.
  void CliquerEntete(int colonne);
  void ButtonChoixColonnesClick();
  // After any change of the model: the menu, the bars, the labels, a repaint.
  void MettreAJour();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void ConstruirePopup();
  int LargeurGrille() const;
  void AjouterElements(TBRPopupMenu& menu, const std::vector<TElementMenuApercu>& elements);

  TApercuCorrespondance FModele;
  TGrilleApercu* FGrille = nullptr;
  QScrollBar* FBarreH = nullptr;
  QScrollBar* FBarreV = nullptr;
  QWidget* FPanelMessage = nullptr;
  QLabel* FLabelObligatoires = nullptr;
  QLabel* FLabelErreur = nullptr;
  QToolButton* FBouton = nullptr;
  QPointer<TBRSkinPopupMenu> FPopup;
  QHash<QAction*, const TElementMenuApercu*> FElements;
  int FGenerationPopup = -1;
};
