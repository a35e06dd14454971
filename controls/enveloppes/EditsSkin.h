#pragma once
// The skinned edits over QLineEdit, 17 high, rounded, drawn from the
// element "edit" (normal, hot or focused, disabled) with Qt's text on top:
//   TBRbsSkinEdit          the caret and the view go back to the start of
//                          the text when it loses the focus; its context
//                          menu is the product's edit menu;
//   TBRbsSkinMaskEdit      an input mask;
//   TBRbsSkinPasswordEdit  the text hidden;
//   TBRbsSkinNumericEdit   a number (integer or floating-point, French
//                          settings: "." typed gives ","), corrected into
//                          MinValue..MaxValue on leaving when they differ;
//                          OnAutoCorrectionMinMax is told first.
// The edit menu's content is TMenuEdition, a plain function of the edit's state.

#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "controls/enveloppes/EnveloppeSkin.h"
#include "controls/menus/BRPopupMenu.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(BRbsUtils_RS_Annuler, "Annuler");
RESOURCESTRING(BRbsUtils_RS_Couper, "Couper");
RESOURCESTRING(BRbsUtils_RS_Copier, "Copier");
RESOURCESTRING(BRbsUtils_RS_Coller, "Coller");
RESOURCESTRING(BRbsUtils_RS_Supprimer, "Supprimer");
RESOURCESTRING(BRbsUtils_RS_SelectionnerTout, "Sélectionner tout");

enum class TOperationEdition { oeAucune, oeAnnuler, oeCouper, oeCopier, oeColler, oeSupprimer, oeSelectionnerTout };

struct TEtatEdition {
  bool PeutAnnuler = false;
  bool ReadOnly = false;
  bool PressePapiersTexte = false;
  int DebutSelection = 0;  // the caret without a selection
  int LongueurSelection = 0;
  int LongueurTexte = 0;
};

struct TElementMenuEdition {
  QString Caption;  // "-": a separator
  bool Actif = true;
  TOperationEdition Operation = TOperationEdition::oeAucune;
};

class TMenuEdition {
 public:
  TMenuEdition() = delete;
  // "Annuler", "-", "Couper", "Copier", "Coller", "Supprimer", "-", "Sélectionner tout".
  static QList<TElementMenuEdition> Elements(const TEtatEdition& etat);
  static TEtatEdition Etat(const QLineEdit& edition);
  static void Executer(QLineEdit& edition, TOperationEdition operation);
  // Adds the items of `etat` to `menu`; a click runs `executer` with its operation.
  static void Remplir(TBRPopupMenu& menu, const TEtatEdition& etat,
                      const std::function<void(TOperationEdition)>& executer);
};

// What the skinned edits share: the face and the text drawn over it.
class TBRbsSkinCustomEdit : public TEnveloppeSkin<QLineEdit, TEditSkinPack> {
  Q_OBJECT

 public:
  explicit TBRbsSkinCustomEdit(QWidget* parent = nullptr);

 protected:
  void SkinDataRecue(TBRbsSkinData* skinData) override;
  void paintEvent(QPaintEvent* evenement) override;
  // The caret and the view to the start: Home pressed and released.
  void RevenirAuDebut();

 private:
  void AppliquerApparence(const TFaceSkin& face);
  bool FApparenceSkin = false;
};

class TBRbsSkinEdit : public TBRbsSkinCustomEdit {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinEdit";
  explicit TBRbsSkinEdit(QWidget* parent = nullptr);
  // A new edit menu (owned by the edit; the previous one is freed).
  TBRSkinPopupMenu* CreerMenuEdition();

 protected:
  void focusOutEvent(QFocusEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  QPointer<TBRSkinPopupMenu> FMenu;
};

class TBRbsSkinMaskEdit : public TBRbsSkinCustomEdit {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinMaskEdit";
  using TBRbsSkinCustomEdit::TBRbsSkinCustomEdit;
  QString EditMask() const { return inputMask(); }
  void SetEditMask(const QString& masque) { setInputMask(masque); }
};

class TBRbsSkinPasswordEdit : public TBRbsSkinCustomEdit {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinPasswordEdit";
  explicit TBRbsSkinPasswordEdit(QWidget* parent = nullptr);
};

enum class TValueType { vtInteger, vtFloat };

class TBRbsSkinNumericEdit : public TBRbsSkinCustomEdit {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinNumericEdit";
  explicit TBRbsSkinNumericEdit(QWidget* parent = nullptr);

  double Value() const { return FValue; }
  // Stored as given (an integer edit rounds it); the text shows it.
  void SetValue(double valeur);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double valeur) { FMinValue = valeur; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double valeur) { FMaxValue = valeur; }
  TValueType ValueType() const { return FValueType; }
  void SetValueType(TValueType type);

  // The text read as a number of the edit's type; the current Value when it is not one.
  double ValeurTexte() const;
  // The text a value shows ("," as the decimal separator).
  QString TexteValeur(double valeur) const;

  std::function<void(QObject*)> OnAutoCorrectionMinMax;

 protected:
  void focusOutEvent(QFocusEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  double FValue = 0;
  double FMinValue = 0;
  double FMaxValue = 0;
  TValueType FValueType = TValueType::vtInteger;
};
