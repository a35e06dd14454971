/*
 * Sets up a zip save dialog without showing it, paints it into a pixmap and displays that picture
 * in a label of the gallery window, which owns both labels.
 */
#include "lists/outils/GalerieDialogues.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>

#include "lists/dialogues/DialoguesCommuns.h"

void AjouterGalerieDialogues(QWidget* fenetre, const QPoint& position) {
  auto* titre = new QLabel(QStringLiteral("<b>Compactage d'une base</b> : base choisie, options sous la liste"), fenetre);
  titre->move(position);
  TParametreZipSaveDialog dialogue;
  dialogue.SetTitle(QStringLiteral("Compacter la base"));
  dialogue.SetFilter(QStringLiteral("Archives zip|*.zip"));
  dialogue.SetInitialDir(QDir::tempPath());
  dialogue.SetNombreDeParametre(4);
  dialogue.Parametre(1)->setChecked(true);
  dialogue.Parametre(3)->setChecked(true);
  dialogue.PanelEdition()->SetCaption(QStringLiteral(" /srv/bases/Ecole.abc"));
  dialogue.SetFileName(TParametreZipSaveDialog::NomArchive(QStringLiteral("/srv/bases/Ecole.abc")));
  dialogue.Disposer();
  dialogue.resize(620, 520);
  // The dialog is never shown, so its layout is applied by hand before the painting.
  dialogue.layout()->activate();
  QPixmap image(dialogue.size());
  // A new pixmap holds undefined pixels, so it is filled first.
  image.fill(fenetre->palette().color(QPalette::Window));
  dialogue.render(&image);
  auto* vue = new QLabel(fenetre);
  vue->setPixmap(image);
  vue->setGeometry(QRect(position + QPoint(0, 22), image.size()));
}
