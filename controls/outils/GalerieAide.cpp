/*
 * Shows one help sheet twice, for viewing and in design mode, then an editor without a dialog box
 * in a plain window. The second sheet is placed from the measured bottom of the first, and the
 * plain window stands to their right. The returned list holds the two editors, then the plain
 * window.
 */
#include "controls/outils/GalerieAide.h"

#include <QLabel>

#include "controls/aide/TraductionEditeur.h"
#include "controls/fiches/Constructeurs.h"

namespace {

// An autonomous editor with the sheet; its box shown at (x, y).
TBRTraductionEditeur* FicheMontree(TBRbsSkinData* skinData, TBRModeEditeur mode, int x, int y) {
  auto* editeur = Fabriquer<TBRTraductionEditeur>(nullptr, skinData, true);
  try {
    editeur->ChargerFiche(QStringLiteral("FicheEssai"));
  } catch (const Exception& erreur) {
    // A failed load ends up as the title, so the editor is still set up and returned.
    editeur->SetTitre(erreur.Message());
  }
  editeur->SetMode(mode);
  if (QWidget* boite = editeur->BoiteDialogue()) {
    boite->move(x, y);
    boite->show();
  }
  return editeur;
}

}  // namespace

QList<QWidget*> MontrerFichesAideGalerie(TBRbsSkinData* skinData, int x, int y) {
  QList<QWidget*> fenetres;
  TBRTraductionEditeur* visualisation = FicheMontree(skinData, TBRModeEditeur::BRMVisualisation, x, y);
  fenetres << visualisation;
  // bottom() is the last pixel row of the frame: a box framed from 0 to 299 puts the next one at
  // 311. Without a box, the second sheet goes 320 below y.
  const int bas = visualisation->BoiteDialogue() ? visualisation->BoiteDialogue()->frameGeometry().bottom() + 12 : y + 320;
  fenetres << FicheMontree(skinData, TBRModeEditeur::BRMConception, x, bas);

  // A bare frame inside its editor, in a window of its own.
  auto* fenetre = new QWidget;
  fenetre->setWindowTitle(QStringLiteral("Éditeur de fiche sans boîte"));
  auto* titre = new QLabel(QStringLiteral("<b>Fiche sans boîte</b> (cadre éditeur nu)"), fenetre);
  titre->move(8, 6);
  auto* nu = Fabriquer<TBRTraductionEditeur>(fenetre, skinData, false);
  nu->SetAucun({true, {}});
  nu->SetAide({false, {BRBFermer}});
  nu->SetTexteRiche(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard{\\f0\\fs20\\b Cadre nu}\\par"
                                   "\\pard{\\f0\\fs18 Le texte riche de la fiche, sans boîte autour.}\\par}"));
  nu->SetHeader({4200, 900, 0, 0, 0, 0});
  nu->move(8, 30);
  fenetre->resize(nu->width() + 16, nu->height() + 38);
  fenetre->move(x + 520, y);
  fenetre->show();
  fenetres << fenetre;
  return fenetres;
}
