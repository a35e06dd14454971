/*
 * Shows the tests of a suite in a tree with check boxes, runs the checked ones and lists what went
 * wrong. The constructor adds one node per test under a single root, in the suite's order, so one
 * index serves for the suite, the node and FResultats. Executer stores each result, then Afficher
 * brings the node and the failure list up to date and the counters are recomputed from FResultats.
 * SelectionnerEchecs turns the last results into the check marks of the next run.
 */
#include "controller/autotest/FenetreTestsBrenmoor.h"

#include <QApplication>
#include <QBitmap>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(FenetreTests_RS_Titre, "Tests");
RESOURCESTRING(FenetreTests_RS_Executer, "Exécuter");
RESOURCESTRING(FenetreTests_RS_SelectionnerEchecs, "Sélectionner les échecs");
RESOURCESTRING(FenetreTests_RS_Fermer, "Fermer");
RESOURCESTRING(FenetreTests_RS_Test, "Test");
RESOURCESTRING(FenetreTests_RS_Message, "Message");
RESOURCESTRING(FenetreTests_RS_Classe, "Exception");
// The five numbers are filled in by position in MettreAJourCompteurs, so a translation must keep
// their order.
RESOURCESTRING(FenetreTests_RS_Compteurs,
               "Tests : %d   Exécutés : %d   Echecs : %d   Erreurs : %d   Non implémentés : %d");

namespace {

// Draws a disc, whatever its name says. The pixmap is filled first because a new one has undefined
// contents.
QPixmap CarreFenetreTests(const QColor& fond, const QColor& bord) {
  QPixmap image(TGUITestRunnerBrenmoor::TailleImage, TGUITestRunnerBrenmoor::TailleImage);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setPen(bord);
  peintre.setBrush(fond);
  peintre.drawEllipse(2, 2, 11, 11);
  return image;
}

// The not-implemented picture: fuchsia is the transparent colour.
QPixmap NonImplementeFenetreTests() {
  const int taille = TGUITestRunnerBrenmoor::TailleImage;
  // This format has no alpha channel, which is why the transparency has to come from a mask.
  QImage image(taille, taille, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0x00, 0xFF));
  {
    // The inner block ends the painter before the image is converted to a pixmap.
    QPainter peintre(&image);
    peintre.fillRect(4, 4, taille - 8, taille - 8, QColor(0x80, 0x00, 0x80));
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(QColor(0xFF, 0x00, 0xFF).rgb(), Qt::MaskInColor)));
  return pixmap;
}

}  // namespace

// Draws the picture anew at each call. An index without a case of its own gets the grey disc.
QPixmap TGUITestRunnerBrenmoor::Image(int indice) {
  switch (indice) {
    case imgRUNNING: return CarreFenetreTests(QColor(0xF0, 0xD0, 0x20), Qt::darkYellow);
    case imgRUN: return CarreFenetreTests(QColor(0x20, 0xB0, 0x20), Qt::darkGreen);
    case imgHASPROPS: return CarreFenetreTests(QColor(0x40, 0x80, 0xE0), Qt::darkBlue);
    case imgFAILED: return CarreFenetreTests(QColor(0xE0, 0x40, 0xE0), Qt::darkMagenta);
    case imgERROR: return CarreFenetreTests(QColor(0xE0, 0x20, 0x20), Qt::darkRed);
    case imgNONIMPLEMENTE: return NonImplementeFenetreTests();
    default: return CarreFenetreTests(QColor(0xD0, 0xD0, 0xD0), Qt::gray);
  }
}

// FResultats gets its size here and is not resized later, so the suite must keep the same number
// of tests while the window lives.
TGUITestRunnerBrenmoor::TGUITestRunnerBrenmoor(TSuiteAutoTest& suite, QWidget* parent)
    : QDialog(parent), FSuite(suite), FResultats(std::size_t(suite.NombreTests())) {
  setWindowTitle(ChargerChaine(FenetreTests_RS_Titre) + QStringLiteral(" - ") + suite.Nom());
  auto* disposition = new QVBoxLayout(this);
  FArbre = new QTreeWidget(this);
  FArbre->setHeaderHidden(true);
  FArbre->setIconSize(QSize(TailleImage, TailleImage));
  auto* racine = new QTreeWidgetItem(FArbre, QStringList{suite.Nom()});
  racine->setIcon(0, QIcon(Image(imgNONE)));
  for (int i = 0; i < suite.NombreTests(); ++i) {
    // Nodes are added in index order and the tree is not sorted; Noeud depends on it.
    auto* noeud = new QTreeWidgetItem(racine, QStringList{suite.NomTest(i)});
    noeud->setFlags(noeud->flags() | Qt::ItemIsUserCheckable);
    noeud->setCheckState(0, Qt::Checked);
    noeud->setIcon(0, QIcon(Image(imgNONE)));
  }
  racine->setExpanded(true);
  disposition->addWidget(FArbre, 4);
  FEchecs = new QTreeWidget(this);
  FEchecs->setRootIsDecorated(false);
  FEchecs->setIconSize(QSize(TailleImage, TailleImage));
  FEchecs->setHeaderLabels({ChargerChaine(FenetreTests_RS_Test), ChargerChaine(FenetreTests_RS_Classe),
                            ChargerChaine(FenetreTests_RS_Message)});
  disposition->addWidget(FEchecs, 1);
  FCompteurs = new QLabel(this);
  disposition->addWidget(FCompteurs);
  auto* boutons = new QDialogButtonBox(this);
  // The action role leaves the dialog open when the button is clicked; the reject role of "Fermer"
  // closes it.
  QPushButton* executer = boutons->addButton(ChargerChaine(FenetreTests_RS_Executer), QDialogButtonBox::ActionRole);
  QPushButton* echecs =
      boutons->addButton(ChargerChaine(FenetreTests_RS_SelectionnerEchecs), QDialogButtonBox::ActionRole);
  boutons->addButton(ChargerChaine(FenetreTests_RS_Fermer), QDialogButtonBox::RejectRole);
  connect(executer, &QPushButton::clicked, this, [this] { Executer(); });
  connect(echecs, &QPushButton::clicked, this, [this] { SelectionnerEchecs(); });
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  disposition->addWidget(boutons);
  resize(640, 780);
  // Comes last because it writes into the label created above.
  MettreAJourCompteurs();
}

// The index must lie between 0 and NombreTests() - 1: outside it child() gives null, and the
// callers use the node without testing it.
QTreeWidgetItem* TGUITestRunnerBrenmoor::Noeud(int indice) const { return FArbre->topLevelItem(0)->child(indice); }

bool TGUITestRunnerBrenmoor::EstCoche(int indice) const { return Noeud(indice)->checkState(0) == Qt::Checked; }

void TGUITestRunnerBrenmoor::SetCoche(int indice, bool coche) {
  Noeud(indice)->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
}

int TGUITestRunnerBrenmoor::IndexImageTest(int indice) const {
  switch (FResultats[std::size_t(indice)].Etat) {
    case TypeEtatTest::Reussi: return imgRUN;
    case TypeEtatTest::Echec: return imgFAILED;
    case TypeEtatTest::Erreur: return imgERROR;
    case TypeEtatTest::NonImplemente: return imgNONIMPLEMENTE;
    default: return imgNONE;
  }
}

// Clears the failure list first, since Afficher only ever adds lines to it. The earlier results
// are dropped for all tests, so an unchecked test does not keep its old one.
void TGUITestRunnerBrenmoor::Executer() {
  FEchecs->clear();
  for (TResultatTest& r : FResultats) r = {};
  for (int i = 0; i < FSuite.NombreTests(); ++i) Afficher(i);
  for (int i = 0; i < FSuite.NombreTests(); ++i) {
    // The check box is read when the loop reaches the test, so a change made during the run still
    // counts for the tests to come.
    if (!EstCoche(i)) continue;
    Noeud(i)->setIcon(0, QIcon(Image(imgRUNNING)));
    // Lets the window paint the running picture before the test takes over the thread.
    QCoreApplication::processEvents();
    FResultats[std::size_t(i)] = FSuite.Executer(i);
    Afficher(i);
    MettreAJourCompteurs();
  }
  // The root takes the worst picture: an error outweighs a failure in whichever order they come,
  // and a failure outweighs success. Tests not implemented or not run leave it green.
  int pire = imgRUN;
  for (int i = 0; i < FSuite.NombreTests(); ++i) {
    const int image = IndexImageTest(i);
    if (image == imgERROR || (image == imgFAILED && pire != imgERROR)) pire = image;
  }
  FArbre->topLevelItem(0)->setIcon(0, QIcon(Image(pire)));
}

void TGUITestRunnerBrenmoor::Afficher(int indice) {
  const int image = IndexImageTest(indice);
  QTreeWidgetItem* noeud = Noeud(indice);
  noeud->setIcon(0, QIcon(Image(image)));
  // The picture's index is kept beside the icon, from which it could not be read back;
  // ImagesEchecs reads it from the lines of the failure list.
  noeud->setData(0, Qt::UserRole, image);
  const TResultatTest& r = FResultats[std::size_t(indice)];
  if (r.Etat != TypeEtatTest::Echec && r.Etat != TypeEtatTest::Erreur && r.Etat != TypeEtatTest::NonImplemente) return;
  QStringList noms;
  // Climbs to the root, putting each name in front, so the line reads "suite.test". The ancestors
  // are opened on the way to make the node visible.
  for (QTreeWidgetItem* parent = noeud->parent(); parent; parent = parent->parent()) {
    noms.prepend(parent->text(0));
    parent->setExpanded(true);
  }
  noms.append(noeud->text(0));
  // The line belongs to FEchecs, and clearing the list deletes it.
  auto* ligne = new QTreeWidgetItem(FEchecs, QStringList{noms.join(QLatin1Char('.')), r.ClasseException, r.Message});
  ligne->setIcon(0, QIcon(Image(image)));
  ligne->setData(0, Qt::UserRole, image);
}

// Works from the stored results and not from the failure list. Tests that passed, were not run or
// are not implemented end up unchecked.
void TGUITestRunnerBrenmoor::SelectionnerEchecs() {
  for (int i = 0; i < FSuite.NombreTests(); ++i) SetCoche(i, false);
  for (int i = 0; i < FSuite.NombreTests(); ++i) {
    const TypeEtatTest etat = FResultats[std::size_t(i)].Etat;
    if ((etat == TypeEtatTest::Echec || etat == TypeEtatTest::Erreur) && IndexImageTest(i) != imgNONIMPLEMENTE)
      SetCoche(i, true);
  }
}

QStringList TGUITestRunnerBrenmoor::LegendesEchecs() const {
  QStringList legendes;
  for (int i = 0; i < FEchecs->topLevelItemCount(); ++i) legendes << FEchecs->topLevelItem(i)->text(0);
  return legendes;
}

QList<int> TGUITestRunnerBrenmoor::ImagesEchecs() const {
  QList<int> images;
  for (int i = 0; i < FEchecs->topLevelItemCount(); ++i)
    images << FEchecs->topLevelItem(i)->data(0, Qt::UserRole).toInt();
  return images;
}

namespace {

int CompterFenetreTests(const std::vector<TResultatTest>& resultats, TypeEtatTest etat) {
  int nombre = 0;
  for (const TResultatTest& r : resultats)
    if (r.Etat == etat) ++nombre;
  return nombre;
}

}  // namespace

int TGUITestRunnerBrenmoor::NombreEchecs() const { return CompterFenetreTests(FResultats, TypeEtatTest::Echec); }
int TGUITestRunnerBrenmoor::NombreErreurs() const { return CompterFenetreTests(FResultats, TypeEtatTest::Erreur); }
int TGUITestRunnerBrenmoor::NombreNonImplementes() const {
  return CompterFenetreTests(FResultats, TypeEtatTest::NonImplemente);
}

QString TGUITestRunnerBrenmoor::TexteCompteurs() const { return FCompteurs->text(); }

void TGUITestRunnerBrenmoor::MettreAJourCompteurs() {
  // A test counts as executed in any state but NonExecute: with 10 tests of which 3 were not run,
  // the text shows 7, not-implemented ones included.
  const int executes = FSuite.NombreTests() - CompterFenetreTests(FResultats, TypeEtatTest::NonExecute);
  FCompteurs->setText(Format(ChargerChaine(FenetreTests_RS_Compteurs),
                             {int64_t(FSuite.NombreTests()), int64_t(executes), int64_t(NombreEchecs()),
                              int64_t(NombreErreurs()), int64_t(NombreNonImplementes())}));
}
