/*
 * Shows the main window, clears transient windows before closing and displays plain messages. Each
 * method first checks that it has a widget, a QApplication or someone to answer, and otherwise
 * returns or writes to the standard error.
 */
#include "platform/graphique/EnvironnementGraphiqueQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QToolTip>
#include <QWidget>
#include <cstdio>

#include "platform/graphique/GestionMessageSimpleQt.h"

void TEnvironnementGraphiqueQt::AfficherFichePrincipale(QObject* fiche) {
  auto* fenetre = qobject_cast<QWidget*>(fiche);
  if (!fenetre) return;
  // A plain show is avoided for a minimised window, which is shown again in that state.
  if (fenetre->isMinimized()) fenetre->showMinimized();
  else fenetre->show();
}

void TEnvironnementGraphiqueQt::PreparerFermeture() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QToolTip::hideText();
  const QList<QWidget*> fenetres = QApplication::topLevelWidgets();
  for (QWidget* fenetre : fenetres)
    if (fenetre->isVisible() && (fenetre->windowType() == Qt::Popup || fenetre->windowType() == Qt::ToolTip))
      fenetre->hide();
}

void TEnvironnementGraphiqueQt::AfficherBoiteMessage(const QString& titre, const QString& texte) {
  if (!TGestionMessageSimpleQt::PeutAfficher()) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(titre.isEmpty() ? texte : titre + QStringLiteral(" : ") + texte));
    return;
  }
  // Blocks until the user closes the box.
  QMessageBox::information(nullptr, titre.isEmpty() ? QCoreApplication::applicationName() : titre, texte);
}
