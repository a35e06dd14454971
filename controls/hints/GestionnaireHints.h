#pragma once
// The hint manager chooses the window that shows each hint of the
// application: the class chosen for that very control, else the one chosen
// for its exact class, else the default (THintWindow until another is set).
//
// Installed, it filters the application's tooltip events: a control with a
// hint gets our window (never QToolTip); an empty hint is left to the
// platform untouched. A control's own association goes with the control
// when it is destroyed. The hint information owns the data it carries until
// a window takes it, so a hint that is not shown frees it. A hint goes when
// the pointer leaves its control, or after HintHidePause. Main thread only.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "controls/hints/FenetresHint.h"
#include "foundation/conteneurs/Associations.h"
#include "foundation/noyau/ObjetInterfacable.h"

using THintWindowClass = const QMetaObject*;

struct THintInfo {
  QPointer<QWidget> HintControl;
  THintWindowClass HintWindowClass = &THintWindow::staticMetaObject;
  QPoint CursorPos;
  QPoint HintPos;
  int HintMaxWidth = 0;
  std::unique_ptr<TBRHintData> HintData;
};

class THintManager : public QObject {
 public:
  THintManager();
  ~THintManager() override;

  // The hints of `objet` use `classe`, until the object is destroyed.
  void AjouterAssociationObjetHint(QObject* objet, THintWindowClass classe);
  void SupprimerAssociationObjetHint(QObject* objet);
  // The hints of the controls of exactly that class use `classe`.
  void AjouterAssociationClasseHint(const QMetaObject* classeControle, THintWindowClass classe);
  THintWindowClass DefautTypeHint() const { return FDefautTypeHint; }
  void SetDefautTypeHint(THintWindowClass classe) {
    FDefautTypeHint = classe ? classe : &THintWindow::staticMetaObject;
  }
  TBRHintProprietes& HintPropriete() { return FHintPropriete; }

  // The application's hint hook: the window class and the data of a hint.
  void OnShowHint(QString& hintStr, bool& canShow, THintInfo& hintInfo);
  // The class OnShowHint would choose for that control.
  THintWindowClass ClassePour(const QWidget* controle) const;

  // Filters the application's tooltip events while installed.
  void Installer();
  void Desinstaller();
  // Shows a hint for `controle` at that screen point as the application would.
  bool MontrerHint(QWidget* controle, QPoint positionCurseur);
  void CacherHint();
  // How long a hint stays up under a resting pointer (2500 ms, as the platform's).
  int HintHidePause() const { return FPauseCacher.interval(); }
  void SetHintHidePause(int millisecondes) { FPauseCacher.setInterval(millisecondes); }
  // The window shown or last shown; null when none.
  THintWindow* FenetreCourante() const { return FFenetre; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  struct TLiberateurAssociation {
    void operator()(TObjetInterfacable* association) const { association->Liberer(); }
  };
  std::unique_ptr<TAssociationObjetClasse, TLiberateurAssociation> FAssociationObjetHint;
  std::unique_ptr<TAssociationClasseClasse, TLiberateurAssociation> FAssociationClasseHint;
  QHash<const QObject*, QMetaObject::Connection> FSuivisDestruction;
  THintWindowClass FDefautTypeHint = &THintWindow::staticMetaObject;
  TBRHintProprietes FHintPropriete;
  QPointer<THintWindow> FFenetre;
  QPointer<QWidget> FControle;
  std::vector<QPointer<THintWindow>> FAnciennes;  // replaced, deleted later
  bool FInstalle = false;
  QTimer FPauseCacher;
};
