#pragma once
// TGUITestRunnerBrenmoor: the window that runs a self-test suite: the tree
// of its tests (a check box each, the suite as root), a status picture per
// test, the list of failures and the counts.
//
// Status pictures (Image(i)): 0 not run, 1 running, 2 passed, 3 with
// properties (unused here), 4 failed, 5 error, 6 not implemented - a square
// of the list's size whose fuchsia is transparent, with a purple square
// inset by 4 pixels. A test ending in ETestNonImplemente shows picture 6 in
// the tree and in the failure list, and is not counted as failed. A
// failure's caption is the names of its ancestors in the tree joined with
// ".", then its own; every ancestor is expanded. SelectionnerEchecs
// unchecks every test, then checks each failed test not showing picture 6.
// Main thread only.

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <vector>

#include "userbase/autotest/CadreAutoTest.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class TGUITestRunnerBrenmoor : public QDialog {
 public:
  static constexpr int TailleImage = 16;
  enum IndexImage : int { imgNONE, imgRUNNING, imgRUN, imgHASPROPS, imgFAILED, imgERROR, imgNONIMPLEMENTE };

  // The suite is not owned and outlives the window.
  explicit TGUITestRunnerBrenmoor(TSuiteAutoTest& suite, QWidget* parent = nullptr);

  // Runs the checked tests in order.
  void Executer();
  void SelectionnerEchecs();

  static QPixmap Image(int indice);
  int IndexImageTest(int indice) const;
  TResultatTest ResultatTest(int indice) const { return FResultats[std::size_t(indice)]; }
  bool EstCoche(int indice) const;
  void SetCoche(int indice, bool coche);
  // Captions of the failure list, in order, and the picture of each.
  QStringList LegendesEchecs() const;
  QList<int> ImagesEchecs() const;
  int NombreEchecs() const;
  int NombreErreurs() const;
  int NombreNonImplementes() const;
  QString TexteCompteurs() const;

 private:
  QTreeWidgetItem* Noeud(int indice) const;
  void Afficher(int indice);
  void MettreAJourCompteurs();

  TSuiteAutoTest& FSuite;
  std::vector<TResultatTest> FResultats;
  QTreeWidget* FArbre;
  QTreeWidget* FEchecs;
  QLabel* FCompteurs;
};
