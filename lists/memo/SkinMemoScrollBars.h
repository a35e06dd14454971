#pragma once
// The multi-line entry field of the skinned screens: a rounded panel
// (TBRSkinMemoScrollBars: radius 2, the four corners, a 1-pixel outline in
// 0xB3B3B3, the skin's middle grey as background) holding a borderless
// rounded memo (TMemoArrondi) and two skinned scroll bars ("FHScroll" and
// "FVScroll") in place of the memo's own. The memo may limit its number of
// lines and its characters per line (TReglesLignesMemo), refuse pastes,
// and shows the product's edit menu, then tells the panel's OnPopup.
// Bars not needed are hidden, or shown disabled with ScrollBarsTjsVisible.
// The limits count the text's lines, the vertical bar the displayed ones.
// Messages go through AfficherMessageSimple (kind 0, one OK button). Main
// thread only; widgets are owned by their Qt parent.

#include <QPointer>
#include <algorithm>
#include <functional>

#include "controls/arrondis/PanelArrondi.h"
#include "controls/memo/SkinMemo.h"
#include "lists/memo/ReglesMemoLimite.h"

class QMimeData;

class TMemoArrondi : public TBRSkinMemo {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TMemoArrondi";
  explicit TMemoArrondi(QWidget* parent = nullptr);
  ~TMemoArrondi() override;
  const char* ClassName() const override { return NomClasse; }

  // Range and position 0; the bar's changes scroll the memo.
  void LierBarreVerticale(TBRbsSkinScrollBar* barre);
  void LierBarreHorizontale(TBRbsSkinScrollBar* barre);
  TBRbsSkinScrollBar* BarreVerticale() const { return FBarreVerticale; }
  TBRbsSkinScrollBar* BarreHorizontale() const { return FBarreHorizontale; }

  const TLimitesMemo& Limites() const { return FLimites; }
  void SetNombreMaxLignes(int nombre);
  void SetNombreMaxCaracteresParLigne(int nombre) { FLimites.NombreMaxCaracteresParLigne = nombre; }
  bool InterdireEvenementColler() const { return FInterdireEvenementColler; }
  void SetInterdireEvenementColler(bool valeur) { FInterdireEvenementColler = valeur; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle style) { FScrollBars = style; }
  bool ScrollBarsTjsVisible() const { return FScrollBarsTjsVisible; }
  void SetScrollBarsTjsVisible(bool valeur) { FScrollBarsTjsVisible = valeur; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool valeur) { FWantReturns = valeur; }
  // The whole text's length limit (a paste is cut to fit); 0: none.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int longueur) { FMaxLength = std::max(0, longueur); }

  // The bars follow the text, the visible lines and the horizontal scrolling.
  void MettreAJourBarres();
  // Told after the bars were updated, with whether one changed visibility.
  std::function<void(bool)> SurBarresMisesAJour;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void insertFromMimeData(const QMimeData* source) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  void LierBarre(QPointer<TBRbsSkinScrollBar>& lien, TBRbsSkinScrollBar* barre, bool verticale);
  void RespecterNombreLignes();
  // The caret's line and column (at the selection's start).
  void PositionCurseur(int& ligne, int& colonne) const;
  void PlacerCurseur(int ligne, bool finDeLigne);
  void Montrer(const QString& message);

  QPointer<TBRbsSkinScrollBar> FBarreVerticale;
  QPointer<TBRbsSkinScrollBar> FBarreHorizontale;
  TLimitesMemo FLimites;
  TScrollStyle FScrollBars = TScrollStyle::ssNone;
  bool FScrollBarsTjsVisible = false;
  bool FInterdireEvenementColler = false;
  bool FWantReturns = true;
  int FMaxLength = 0;
  bool FEnMiseAJour = false;
  bool FEnLimitation = false;
};

class TBRSkinMemoScrollBars : public TBRPanelArrondi, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinMemoScrollBars";
  explicit TBRSkinMemoScrollBars(QWidget* parent = nullptr);
  ~TBRSkinMemoScrollBars() override;
  virtual const char* ClassName() const { return NomClasse; }

  TMemoArrondi* Memo() const { return FMemo; }
  TBRbsSkinScrollBar* BarreHorizontale() const { return FBarreHorizontale; }
  TBRbsSkinScrollBar* BarreVerticale() const { return FBarreVerticale; }

  int NombreMaxLignes() const { return FMemo->Limites().NombreMaxLignes; }
  void SetNombreMaxLignes(int nombre) { FMemo->SetNombreMaxLignes(nombre); }
  int NombreMaxCaracteresParLigne() const { return FMemo->Limites().NombreMaxCaracteresParLigne; }
  void SetNombreMaxCaracteresParLigne(int nombre) { FMemo->SetNombreMaxCaracteresParLigne(nombre); }
  bool InterdireEvenementColler() const { return FMemo->InterdireEvenementColler(); }
  void SetInterdireEvenementColler(bool valeur) { FMemo->SetInterdireEvenementColler(valeur); }
  // The memo's total length limit; 0: none.
  int MaxLength() const { return FMemo->MaxLength(); }
  void SetMaxLength(int longueur) { FMemo->SetMaxLength(longueur); }
  QStringList Lines() const { return FMemo->Lines(); }
  void SetLines(const QStringList& lignes) { FMemo->SetLines(lignes); }
  bool WantReturns() const { return FMemo->WantReturns(); }
  void SetWantReturns(bool valeur) { FMemo->SetWantReturns(valeur); }
  bool WantTabs() const { return !FMemo->tabChangesFocus(); }
  void SetWantTabs(bool valeur) { FMemo->setTabChangesFocus(!valeur); }
  bool WordWrap() const { return FMemo->lineWrapMode() != QPlainTextEdit::NoWrap; }
  void SetWordWrap(bool valeur);
  TColor CouleurMemo() const { return FCouleurMemo; }
  void SetCouleurMemo(TColor couleur);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment alignement);
  TScrollStyle ScrollBars() const { return FMemo->ScrollBars(); }
  void SetScrollBars(TScrollStyle style);
  bool ScrollBarsTjsVisible() const { return FMemo->ScrollBarsTjsVisible(); }
  void SetScrollBarsTjsVisible(bool valeur);
  // Set on the panel and the memo, read from the memo.
  QString Name() const { return FMemo->objectName(); }
  void SetName(const QString& nom);
  bool ReadOnly() const { return FMemo->isReadOnly(); }
  void SetReadOnly(bool valeur) { FMemo->setReadOnly(valeur); }
  bool Enabled() const { return FMemo->isEnabled(); }
  void SetEnabled(bool valeur) { FMemo->setEnabled(valeur); }

  QString GetTexte() const { return FMemo->Text(); }
  void SetTexte(const QString& texte) { FMemo->SetText(texte); }
  void Vider() { FMemo->clear(); }
  bool Focused() const { return FMemo->hasFocus(); }
  void SetFocus() { FMemo->setFocus(); }

  // Where the bars and the memo go, from the panel's size and the bars' visibility.
  void Disposer();

  // The memo's events, with the panel as sender.
  TNotifyEvent OnChange;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  std::function<void(QObject*, int touche, Qt::KeyboardModifiers)> OnKeyDown;
  // After the memo built its context menu, with the menu as sender.
  TNotifyEvent OnPopup;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void InitialiserSkin(TBRbsSkinData* skinData);
  void AppliquerBarres();

  TBRbsSkinScrollBar* FBarreHorizontale;
  TBRbsSkinScrollBar* FBarreVerticale;
  TMemoArrondi* FMemo;
  TColor FCouleurMemo;
  Qt::Alignment FAlignment = Qt::AlignLeft;
};
