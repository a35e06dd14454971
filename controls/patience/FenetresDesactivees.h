#pragma once
// The windows a wait window disables while it is shown: every other visible,
// enabled top-level window of the program, enabled again when it hides or
// goes (those freed meanwhile are skipped). Main thread only.

#include <QList>
#include <QPointer>
#include <QWidget>

class TFenetresDesactivees {
 public:
  TFenetresDesactivees() = default;
  TFenetresDesactivees(const TFenetresDesactivees&) = delete;
  TFenetresDesactivees& operator=(const TFenetresDesactivees&) = delete;
  ~TFenetresDesactivees() { Reactiver(); }

  void Desactiver(const QWidget* sauf);
  void Reactiver();
  const QList<QPointer<QWidget>>& Fenetres() const { return FFenetres; }

 private:
  QList<QPointer<QWidget>> FFenetres;
};
