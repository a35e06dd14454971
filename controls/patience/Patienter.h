#pragma once
// Running a task behind a wait window: ExecuterAvecPatience goes through a
// replaceable hook, by default TPatienter, a small borderless window with a
// picture and a text band (TGraphicPanel: a panel that calls OnPaint after
// painting). The application may give another hook (the skinned wait
// window) before the first call. Main thread only.

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/patience/FenetresDesactivees.h"

class TGraphicPanel : public QFrame {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TGraphicPanel";
  explicit TGraphicPanel(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  // Called with the panel after it painted itself.
  TNotifyEvent OnPaint;

 protected:
  virtual void Peindre(QPainter& peintre);
  void paintEvent(QPaintEvent* evenement) override;

 private:
  QString FCaption;
};

class TPatienter : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TPatienter";
  static constexpr int LargeurClient = 172;
  static constexpr int HauteurClient = 203;
  static constexpr int HauteurBande = 31;

  explicit TPatienter(QWidget* parent = nullptr, const QString& texte = QStringLiteral("Loading..."));
  ~TPatienter() override;

  QFrame* Panel1() const { return FPanel; }
  QLabel* Image1() const { return FImage; }
  TGraphicPanel* Texte() const { return FTexte; }
  // The text's width in the band's font (Arial 10 bold).
  int LargeurTexte(const QString& texte) const;
  const QList<QPointer<QWidget>>& FenetresDesactivees() const { return FFenetresDesactivees.Fenetres(); }
  void ViderImage();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:

  QFrame* FPanel = nullptr;
  QLabel* FImage = nullptr;
  TGraphicPanel* FTexte = nullptr;
  TFenetresDesactivees FFenetresDesactivees;
};

using TTraitementPatience = std::function<void()>;
using TProcExecuterAvecPatience = std::function<void(const QString& texte, const TTraitementPatience& traitement)>;

// The hook (empty until the first call or until given).
TProcExecuterAvecPatience& ProcExecuterAvecPatience();
// The default: a TPatienter shown with the text while the task runs, hidden
// and freed after it whatever happens (an exception then goes on).
void ExecuterAvecPatienceParDefaut(const QString& texte, const TTraitementPatience& traitement);
// Runs `traitement` through the hook, the default one when it is empty.
void ExecuterAvecPatience(const QString& texte, const TTraitementPatience& traitement);
