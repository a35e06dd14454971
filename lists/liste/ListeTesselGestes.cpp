// The list's row gestures with their ghost, the title balloon and the hints.
#include <QEnterEvent>
#include <QFocusEvent>
#include <QToolTip>

#include "controls/curseurs/CurseursNommes.h"
#include "lists/liste/ListeTessel.h"

namespace {

// A function-local static, so one cell is shared by all the lists of the program and outlives each
// gesture. The reference lets ArmerGeste and SuivreFantome write it; {-1, -1} stands until the
// first gesture.
TListCoord& DerniereCelluleSuivie() {
  static TListCoord cellule{-1, -1};
  return cellule;
}

}  // namespace

TListCoord TTesselStringList::DerniereCelluleFantome() { return DerniereCelluleSuivie(); }

TColor TTesselStringList::CouleurFantomeDedans() const {
  return Modele().Skinne ? PaletteSysteme::EnRGB(Modele().CouleurSelection) : GestesListe::CouleurDedans;
}

bool TTesselStringList::PeutDeplacer(TListCoord cellule) {
  return !SurRequeteDeplacement || SurRequeteDeplacement(cellule);
}

// The guard protects the saved value: a second call would save the ShowHint already set to false,
// and RestaurerHints would then leave the hints off. Calls are not counted, so one RestaurerHints
// undoes several suppressions.
void TTesselStringList::SupprimerHints() {
  if (FHintsSupprimes) return;
  FShowHintSauve = ShowHint;
  ShowHint = false;
  setToolTip(QString());
  QToolTip::hideText();
  FHintsSupprimes = true;
}

void TTesselStringList::RestaurerHints() {
  if (!FHintsSupprimes) return;
  ShowHint = FShowHintSauve;
  FHintsSupprimes = false;
}

void TTesselStringList::FermerFantome() {
  LibererFantome(FFantome);
  RestaurerHints();
}

// Releases a leftover ghost. The capture is dropped just for a title balloon, so FBulleTitre has
// to be tested before it is cleared.
void TTesselStringList::LibererFantomeEnAttente() {
  if (!FFantome) return;
  FermerFantome();
  if (FBulleTitre) FCapture = false;
  FBulleTitre = false;
}

// Starts the wait that may turn a press into a drag: Armer records the press point and the cell,
// and gives the delay for the timer. Recording the cell as the last one followed spares
// SuivreFantome a new text while the pointer stays in it.
void TTesselStringList::ArmerGeste(SelectionListe::TArmement armement, TListCoord cellule) {
  using SelectionListe::TArmement;
  if (armement == TArmement::Aucun) return;
  const bool suppression = armement == TArmement::Suppression;
  FGeste = suppression ? TGeste::GlisserSuppression : TGeste::GlisserDeplacement;
  FMinuterie->start(FGesteLigne.Armer(suppression ? TGesteLigne::TGenre::Suppression : TGesteLigne::TGenre::Deplacement,
                                      FPointAppui, cellule));
  DerniereCelluleSuivie() = cellule;
}

// Stopping first makes the timer fire once per press. Permission is asked here, after the delay,
// so a short click does not call the deletion or move handlers.
void TTesselStringList::MinuterieEcoulee() {
  FMinuterie->stop();
  if (!FGesteLigne.Arme()) return;
  const TListCoord c = FGesteLigne.Cellule();
  const bool permis =
      FGesteLigne.Genre() == TGesteLigne::TGenre::Suppression ? PeutSupprimer(c) : PeutDeplacer(c);
  if (FGesteLigne.Declencher(permis)) AfficherFantome();
}

// Builds the ghost of the armed row. It has no parent widget and FFantome is what holds it, so a
// former ghost must be released before the pointer is replaced.
void TTesselStringList::AfficherFantome() {
  const TModeleGrille& m = Modele();
  SupprimerHints();
  LibererFantome(FFantome);
  auto* f = new TFantome;
  f->Drapeaux.Bulle = m.Skinne;
  f->CouleurFond = FGesteLigne.Genre() == TGesteLigne::TGenre::Suppression ? GestesListe::CouleurSuppression
                                                                             : GestesListe::CouleurDeplacement;
  f->CouleurTexte = clWhite;
  // A skinned ghost is 16 pixels wider than a default column: 100 gives 116. PlacerFantome uses
  // the same sum as its minimum width.
  f->resize(m.DefaultColWidth() + (m.Skinne ? 16 : 0), m.DefaultRowHeight());
  f->setFont(font());
  f->SetTexte(QStringLiteral("Sélection"));
  const TListCoord c = FGesteLigne.Cellule();
  QString texte = SurAccederInfoFantome ? SurAccederInfoFantome(c.X, c.Y) : QString();
  // Spaces stand in for an empty text because SuivreFantome stops following a ghost whose text is
  // empty when no cell information is used.
  if (texte.isEmpty()) texte = QString(GestesListe::EspacesFantome, QLatin1Char(' '));
  f->SetTexte(texte);
  FFantome = f;
  // Called once FFantome is set, since it works on that pointer, and before show(), so that the
  // ghost appears already placed.
  ColorerFantome(FGesteLigne.PointAppui());
  f->show();
  f->raise();
}

// FFantome must not be null: ColorerFantome and SuivreFantome check it before calling.
void TTesselStringList::PlacerFantome(QPoint pointEcran, bool colore) {
  const QPoint local = mapFromGlobal(pointEcran);
  if (colore) PositionnerFantomeColore(FFantome, pointEcran, local, width(), height());
  else PositionnerFantome(FFantome, pointEcran, true);
  // The placement fits the width to the text; the ghost keeps at least its own.
  const int largeur = Modele().DefaultColWidth() + (Modele().Skinne ? 16 : 0);
  if (FFantome->width() < largeur) FFantome->resize(largeur, FFantome->height());
}

// Places the ghost and gives it its colours. When the list shows cell information, the coloured
// placement does the whole work; otherwise the colours depend on whether the pointer is inside the
// client zone.
void TTesselStringList::ColorerFantome(QPoint pointEcran) {
  if (!FFantome) return;
  const QPoint local = mapFromGlobal(pointEcran);
  if (Modele().ShowTesselLigne && SurAccederInfoFantome) {
    PlacerFantome(pointEcran, true);
    return;
  }
  PlacerFantome(pointEcran, false);
  const TZoneClient zone = ZoneClient();
  // The far edges are outside: a zone 200 wide contains x from 0 to 199.
  const bool dedans = QRect(0, 0, zone.Largeur, zone.Hauteur).contains(local);
  TCouleursFantome couleurs = GestesListe::CouleursParDefaut(FGesteLigne.Genre(), dedans, CouleurFantomeDedans());
  // The handler receives the default colours by reference and may change either; what it leaves
  // alone is used as it is.
  if (SurAccederCouleursFantome) SurAccederCouleursFantome(couleurs.Fond, couleurs.Texte);
  FFantome->CouleurFond = couleurs.Fond;
  FFantome->CouleurTexte = couleurs.Texte;
  FFantome->update();
}

// Follows the pointer during a drag. With cell information the text is asked for again when the
// cell changes, not at each move, and the ghost is hidden while its text is replaced.
void TTesselStringList::SuivreFantome(QPoint pointEcran) {
  if (!FFantome) return;
  const QPoint local = mapFromGlobal(pointEcran);
  if (Modele().ShowTesselLigne && SurAccederInfoFantome) {
    const TListCoord c = MouseCoord(local.x(), local.y());
    if (!(c == DerniereCelluleSuivie())) {
      FFantome->hide();
      QString texte = SurAccederInfoFantome(c.X, c.Y);
      if (texte.isEmpty()) texte = QString(GestesListe::EspacesFantome, QLatin1Char(' '));
      FFantome->SetTexte(texte);
      FFantome->show();
      DerniereCelluleSuivie() = c;
    }
    PlacerFantome(pointEcran, true);
  } else if (!FFantome->Texte().isEmpty()) {
    ColorerFantome(pointEcran);
  }
}

// The event has priority, and an empty answer from it falls back to the column's hint. A cell
// without a column gives an empty string.
QString TTesselStringList::HintCellule(TListCoord cellule) {
  if (OnTesselHint) {
    const QString texte = OnTesselHint(cellule.X, cellule.Y);
    if (!texte.isEmpty()) return texte;
  }
  TInfoColonne* colonne = FColonnes.GetColParRangAffiche(cellule.X + 1);
  return colonne ? colonne->HintCelluleTitre(cellule.X, cellule.Y) : QString();
}

// Opens the title balloon on a right press. A blank default hint, spaces included, does not count;
// if the event gives nothing either, the method leaves before changing any state.
void TTesselStringList::AppuiDroit(TListCoord cellule) {
  TModeleGrille& m = Modele();
  if (!m.ShowTesselHint || !GestesListe::EstCelluleTitre(m, LigneCreation(), cellule)) return;
  const TInfoColonne* colonne = FColonnes.GetColParRangAffiche(cellule.X + 1);
  const bool parDefaut = colonne && !colonne->FDefaultHintCelluleTitre.trimmed().isEmpty();
  const bool parEvenement = OnTesselHint && !OnTesselHint(cellule.X, cellule.Y).isEmpty();
  if (!parDefaut && !parEvenement) return;
  SupprimerHints();
  LibererFantome(FFantome);
  auto* f = new TFantome;
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(font().pointSizeF());
  f->setFont(arial);
  f->CouleurFond = m.Skinne ? clWhite : GestesListe::CouleurBulle;
  f->CouleurTexte = clBlack;
  f->resize(GestesListe::TailleBulle(m, m.Skinne));
  FFantome = f;
  const QString hint = HintCellule(cellule);
  // With an empty hint the balloon is kept but not shown. SurvolTitres can then fill and show it
  // over a title that has a hint.
  if (!hint.isEmpty()) {
    f->SetTexte(hint);
    // A hint wider than the balloon widens it rather than being cut.
    const int largeur = f->fontMetrics().horizontalAdvance(hint) + 10;
    if (largeur > f->width()) f->resize(largeur, f->height());
    const QRect r = CellRect(cellule.X, cellule.Y);
    f->move(mapToGlobal(GestesListe::PositionBulle(m, r, f->size(), height(), m.Skinne)));
    f->show();
  }
  FCapture = true;
  FBulleTitre = true;
}

void TTesselStringList::DefinirCurseur(int numero) {
  if (numero == FCurseur) return;
  FCurseur = numero;
  AppliquerCurseur(this, numero);
}

// Called as the pointer moves: sets the cursor over titles that have a hint, and keeps an open
// balloon in step with the title under the pointer.
void TTesselStringList::SurvolTitres(QPoint point) {
  TModeleGrille& m = Modele();
  const TListCoord c = MouseCoord(point.x(), point.y());
  const bool titre = m.ShowTesselHint && GestesListe::EstCelluleTitre(m, LigneCreation(), c);
  const QString hint = titre ? HintCellule(c) : QString();
  if (!hint.isEmpty()) {
    // The test keeps NormalCursor correct: a second move over a title would otherwise save the
    // hint cursor as the normal one, and it would stay after leaving.
    if (FCurseur != m.HintCursor) {
      m.NormalCursor = FCurseur;
      DefinirCurseur(m.HintCursor);
    }
    if (FBulleTitre && FFantome && FFantome->Texte() != hint) {
      FFantome->SetTexte(hint);
      // Computed from the standard size, not the current width, so the balloon can shrink again. A
      // hint of 90 pixels asks for 100, and the standard width wins if it is larger.
      const int largeur = std::max(GestesListe::TailleBulle(m, m.Skinne).width(),
                                   FFantome->fontMetrics().horizontalAdvance(hint) + 10);
      FFantome->resize(largeur, FFantome->height());
      FFantome->move(mapToGlobal(GestesListe::PositionBulle(m, CellRect(c.X, c.Y), FFantome->size(), height(), m.Skinne)));
      FFantome->show();
      FFantome->raise();
      FFantome->update();
    }
    return;
  }
  if (FBulleTitre && FFantome) {
    // Between titles the balloon is hidden, not released. Its emptied text differs from any hint,
    // so the comparison above shows it again even on the same title.
    FFantome->hide();
    FFantome->SetTexte(QString());
    FCapture = false;
  }
  if (FBulleTitre && !rect().contains(point)) {
    FermerFantome();
    FBulleTitre = false;
  }
  if (c.X < 0 && !FBulleTitre) FCapture = false;
  DefinirCurseur(m.NormalCursor);
}

void TTesselStringList::enterEvent(QEnterEvent* evenement) {
  TTesselCustomAbstractList::enterEvent(evenement);
  if (OnMouseEnter) OnMouseEnter();
}

void TTesselStringList::leaveEvent(QEvent* evenement) {
  TTesselCustomAbstractList::leaveEvent(evenement);
  // A dragged row's ghost goes on outside the list (the release decides).
  if (!FGesteLigne.EnCours()) {
    FermerFantome();
    FBulleTitre = false;
    FCapture = false;
  }
  if (OnMouseLeave) OnMouseLeave();
}

void TTesselStringList::focusOutEvent(QFocusEvent* evenement) {
  TTesselCustomAbstractList::focusOutEvent(evenement);
  // A ghost that has taken the focus itself, or that belongs to a drag in progress, survives the
  // loss of focus by the list.
  if (FFantome && FFantome->isVisible() && !FFantome->hasFocus() && !FGesteLigne.EnCours()) {
    FermerFantome();
    FBulleTitre = false;
    FCapture = false;
  }
}
