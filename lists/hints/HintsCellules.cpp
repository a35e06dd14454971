/*
 * Decides at each mouse move whether the cell under the pointer gets a hint, then shows or clears
 * it. Two paths share the cell lookup, the text measure and the replaceable display function: an
 * event filter that remembers its last cell in the object, and a plain function whose last cell is
 * one static for the whole process. In both, a callback supplies the text before the test, because
 * the width is measured on the list's tool tip.
 */
#include "lists/hints/HintsCellules.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QToolTip>

#include "lists/liste/ListeTessel.h"

namespace HintsCellules {

TListCoord RangEtLigne(const TTesselStringList& liste, QPoint point) {
  const TListCoord c = liste.MouseCoord(point.x(), point.y());
  if (c.X < 0 || c.Y < 0) return {0, 0};
  // With 1 fixed row, grid cell (0, 1) gives rank 1 and data row 1, while a title cell gives row
  // 0, which the callers treat as no cell.
  return {c.X + 1, c.Y - liste.Modele().FixedRows() + 1};
}

TAffichage& Affichage() {
  static TAffichage affichage = [](QPoint global, const QString& texte, TTesselStringList* liste) {
    QToolTip::showText(global, texte, liste);
  };
  return affichage;
}

void Effacer(TTesselStringList* liste) {
  if (liste) liste->setToolTip(QString());
  QToolTip::hideText();
}

}  // namespace HintsCellules

namespace {

int LargeurTexteHint(const TTesselStringList& liste) {
  return QFontMetrics(liste.font()).horizontalAdvance(liste.toolTip());
}

TListCoord& MemoireHintVcl() {
  static TListCoord derniere{0, 0};
  return derniere;
}

}  // namespace

THintsCellulesListe::THintsCellulesListe(TTesselStringList* liste, QObject* emetteur)
    : QObject(liste), FListe(liste), FEmetteur(emetteur) {
  liste->installEventFilter(this);
  liste->setMouseTracking(true);
}

void THintsCellulesListe::Reinitialiser() {
  HintsCellules::Effacer(FListe);
  // This value equals no real cell, so the next valid one is handled even if it was the last
  // shown.
  FDerniere = {-1, -1};
}

bool THintsCellulesListe::Deplacement(QPoint point, QPoint global) {
  TTesselStringList* liste = FListe;
  if (!liste) return false;
  const TListCoord c = HintsCellules::RangEtLigne(*liste, point);
  if (!liste->ShowHint || c.X <= 0 || c.Y <= 0) {
    Reinitialiser();
    return false;
  }
  // The memory is set only once a hint is shown, so a cell whose text fits is tested again at each
  // move.
  if (c == FDerniere) return false;
  QString nom = liste->Colonnes().GetNomColParRangAffiche(c.X);
  int32_t largeurSup = 0;
  // The callback may change the column name and the extra width, which both tests below use.
  if (SurAccederHint) liste->setToolTip(SurAccederHint(FEmetteur, c.X, c.Y, nom, largeurSup));
  const bool force = SurAutoriserHint && SurAutoriserHint(FEmetteur, c.Y, nom);
  if (!force && !HintsCellules::TexteTronque(liste->Colonnes().GetLargeurColParNom(nom), LargeurTexteHint(*liste),
                                             largeurSup)) {
    Reinitialiser();
    return false;
  }
  HintsCellules::Affichage()(global, liste->toolTip(), liste);
  FDerniere = c;
  return true;
}

bool THintsCellulesListe::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == static_cast<QObject*>(FListe)) {
    if (evenement->type() == QEvent::MouseMove) {
      auto* souris = static_cast<QMouseEvent*>(evenement);
      Deplacement(souris->position().toPoint(), souris->globalPosition().toPoint());
    } else if (evenement->type() == QEvent::Enter) {
      Reinitialiser();
    } else if (evenement->type() == QEvent::ToolTip) {
      return true;  // shown by the moves above, not by the platform's delay
    }
  }
  return QObject::eventFilter(objet, evenement);
}

TListCoord DerniereCelluleHint() { return MemoireHintVcl(); }

bool GererHintCelluleListe(TTesselStringList* liste, TShiftState, int x, int y,
                           const TDonnerNomColonne& donnerNomColonne, const TColonnesToujours& colonnesToujours) {
  if (!liste) return false;
  TListCoord& memoire = MemoireHintVcl();
  const TListCoord c = HintsCellules::RangEtLigne(*liste, QPoint(x, y));
  if (!liste->ShowHint || c.X <= 0 || c.Y <= 0) {
    HintsCellules::Effacer(liste);
    memoire = {0, 0};
    return false;
  }
  if (c == memoire) return false;
  QString nom;
  if (donnerNomColonne) donnerNomColonne(liste, c.X, c.Y, nom);
  // The range is tested first because bitset::test throws for a position beyond its size.
  const bool toujours = c.X <= 103 && colonnesToujours.test(size_t(c.X));
  // In a column of 100 pixels a text of 96 fits, and one of 97 brings up the hint.
  if (!toujours && LargeurTexteHint(*liste) <= liste->Colonnes().GetLargeurColParNom(nom) - 4) {
    HintsCellules::Effacer(liste);
    memoire = {0, 0};
    return false;
  }
  HintsCellules::Affichage()(QCursor::pos(), liste->toolTip(), liste);
  memoire = c;
  return true;
}
