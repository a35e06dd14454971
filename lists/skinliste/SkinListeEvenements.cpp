// The skinned list's events: the inner list's raised again with the skinned
// list as sender, the context menu, the drags of its children and the
// recolouring of its pictures.
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "controls/images/RessourcesImages.h"
#include "lists/selection/SelectionListe.h"
#include "lists/skinliste/SkinListe.h"

// Binds the inner list's, its model's and its columns' events to lambdas that test the screen's
// handler each time they run, so a handler may be set or replaced at any time after binding. Call
// it once: the three model size events chain the handler found in place, so a second call would
// run their layout steps and raise each of them twice.
void TBRSkinListe::LierEvenements() {
  TTesselStringList* l = FListe;
  TModeleGrille& m = l->Modele();
  TColonnesListe& c = l->Colonnes();

  // The counters come first, so a caption the handler sets itself is the one that stays.
  l->SurAfficherInfos = [this] {
    MettreAJourCompteurs();
    if (SurAfficherInfos) SurAfficherInfos(this);
  };
  l->SurSauverPointeurs = [this] {
    if (SurSauverPointeurs) SurSauverPointeurs(this);
  };
  l->SurAccederAuPremier = [this](int32_t col, int32_t row) {
    if (SurAccederAuPremier) SurAccederAuPremier(this, col, row);
  };
  l->SurAvancer = [this](int32_t col, int32_t row) {
    if (SurAvancer) SurAvancer(this, col, row);
  };
  l->SurRestaurerPointeurs = [this] {
    if (SurRestaurerPointeurs) SurRestaurerPointeurs(this);
  };
  l->OnDrawCell = [this](int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) {
    if (OnDrawCell) OnDrawCell(this, col, row, etat, rect);
  };
  l->OnPreTopLeftChanged = [this](TListCoord ancien, TListCoord nouveau) {
    if (OnPreTopLeftChanged) OnPreTopLeftChanged(this, ancien, nouveau);
  };
  // The layout is done before the bars' positions are set, and the handler runs last, on a list
  // already in place.
  l->OnTopLeftChanged = [this] {
    FListe->update();
    Disposer();
    SynchroniserPositions();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
  };
  // While FGlisseBarre is set the bar keeps its own value. Otherwise it follows the list with its
  // signals blocked, or setValue would announce the change as if the user had moved the bar.
  l->SurDecalageHorizontal = [this](int32_t decalage) {
    if (!FGlisseBarre) {
      const QSignalBlocker bloque(FAscenseurH->Barre());
      FAscenseurH->Barre()->setValue(decalage);
    }
    if (SurDecalageHorizontal) SurDecalageHorizontal(this, decalage);
  };
  l->OnRowMoved = [this](int32_t de, int32_t a) {
    if (OnRowMoved) OnRowMoved(this, de, a);
  };
  c.OnColumnMoved = [this](int32_t de, int32_t a) {
    Disposer();
    if (OnColumnMoved) OnColumnMoved(this, de, a);
  };
  c.SurTailleColonneChangee = [this](int32_t numero) {
    Disposer();
    if (SurTailleColonneChangee) SurTailleColonneChangee(this, numero);
  };
  // The inner list keeps its own steps on the model's size events.
  m.OnColWidthsChanged = [this, avant = m.OnColWidthsChanged] {
    // `avant` was copied by the capture before the assignment replaced the handler. It runs first,
    // so Disposer works after the inner list's own steps.
    if (avant) avant();
    Disposer();
    if (OnColWidthsChanged) OnColWidthsChanged(this);
  };
  m.OnRowHeightsChanged = [this, avant = m.OnRowHeightsChanged] {
    if (avant) avant();
    Disposer();
    if (OnRowHeightsChanged) OnRowHeightsChanged(this);
  };
  // The ranges are computed before the handler, which can then rely on them; the free zone waits
  // until after it, to be placed from the state the handler leaves.
  m.OnRowCountChanged = [this, avant = m.OnRowCountChanged] {
    if (avant) avant();
    CalculerPlages();
    if (OnRowCountChanged) OnRowCountChanged(this);
    FZoneLibre.Actualiser();
  };

  // Builds a forwarder from a pointer to member, not from a copy of the handler, so the member is
  // read at each request. With no handler the first test is already true and the request is
  // granted; with one, its answer is returned as it is.
  auto requete = [this](TRequeteCelluleListe TBRSkinListe::*evenement) {
    return [this, evenement](TListCoord cellule) { return !(this->*evenement) || (this->*evenement)(this, cellule); };
  };
  l->SurRequeteSelection = requete(&TBRSkinListe::SurRequeteSelection);
  l->SurRequeteSuppression = requete(&TBRSkinListe::SurRequeteSuppression);
  l->SurRequeteDeplacement = requete(&TBRSkinListe::SurRequeteDeplacement);
  l->SurRequeteCreation = requete(&TBRSkinListe::SurRequeteCreation);
  l->SurRequeteModification = requete(&TBRSkinListe::SurRequeteModification);

  auto simple = [this](TEvenementListe TBRSkinListe::*evenement) {
    return [this, evenement] {
      if (this->*evenement) (this->*evenement)(this);
    };
  };
  l->SurSelection = simple(&TBRSkinListe::SurSelection);
  l->SurSuppression = simple(&TBRSkinListe::SurSuppression);
  l->OnClick = simple(&TBRSkinListe::OnClick);
  l->OnDblClick = simple(&TBRSkinListe::OnDblClick);
  l->SurModification = simple(&TBRSkinListe::SurModification);
  l->OnMouseEnter = simple(&TBRSkinListe::OnMouseEnter);
  l->OnMouseLeave = simple(&TBRSkinListe::OnMouseLeave);

  auto souris = [this](TSourisListeEvent TBRSkinListe::*evenement) {
    return [this, evenement](Qt::MouseButton bouton, TShiftState etat, int x, int y) {
      if (this->*evenement) (this->*evenement)(this, bouton, etat, x, y);
    };
  };
  l->OnMouseDown = souris(&TBRSkinListe::OnMouseDown);
  l->OnMouseUp = souris(&TBRSkinListe::OnMouseUp);
  l->SurDeplacement = souris(&TBRSkinListe::SurDeplacement);

  l->SurParseur = [this](const QString& texte) { return SurParseur ? SurParseur(this, texte) : -1; };
  l->SurAccederInfoFantome = [this](int32_t col, int32_t row) {
    return SurAccederInfoFantome ? SurAccederInfoFantome(this, col, row) : QString();
  };
  l->OnTesselHint = [this](int32_t col, int32_t row) {
    return OnTesselHint ? OnTesselHint(this, col, row) : QString();
  };
  // Absent: the colours the inner list chose (white text, the selection colour inside).
  l->SurAccederCouleursFantome = [this](TColor& fond, TColor& forme) {
    if (SurAccederCouleursFantome) SurAccederCouleursFantome(this, fond, forme);
  };

  l->SurContinuerEdition = [this](TListCoord cellule, TypeToucheDeValidation touche, TListCoord& offset) {
    // A handler replaces the inner list's rule entirely: `offset` keeps its incoming value unless
    // the handler writes it. One that only wants to treat some cells can call
    // ContinuerEditionSelonOrdre on the list it receives.
    if (SurContinuerEdition) SurContinuerEdition(FListe, cellule, touche, offset);
    else FListe->ContinuerEditionSelonOrdre(cellule, touche, offset);
  };
  l->SurTerminerEdition = [this] {
    if (SurTerminerEdition) SurTerminerEdition(FListe);
  };
  l->SurTerminerCreation = [this] { return !SurTerminerCreation || SurTerminerCreation(FListe); };

  // The point arrives in the inner list's coordinates and MenuContextuel expects those of the
  // skinned list. The result tells the inner list whether the request was handled.
  l->OnContextPopup = [this](QPoint point, bool clavier) {
    return MenuContextuel(FListe->mapTo(this, point), clavier);
  };
}

// The context menu.

bool TBRSkinListe::MenuContextuel(QPoint point, bool clavier) {
  if (OnContextPopup && OnContextPopup(this, point, clavier)) return true;
  if (!PopupMenu) return false;
  // A keyboard request needs no cell under the pointer. A mouse request starts refused and stays
  // so outside the inner list; inside, MenuPermis decides from the selection and the cell at the
  // point.
  bool permis = clavier;
  if (!permis && FListe->geometry().contains(point)) {
    const QPoint p = FListe->mapFrom(this, point);
    permis = SelectionListe::MenuPermis(FListe->Modele(), FListe->Selection(), FListe->MouseCoord(p.x(), p.y()), false);
  }
  if (!permis) return false;
  // popup returns at once, so True means the menu was opened, not that a choice was made.
  PopupMenu->popup(mapToGlobal(clavier ? QPoint(0, 0) : point));
  return true;
}

void TBRSkinListe::contextMenuEvent(QContextMenuEvent* evenement) {
  // Requests inside the inner list came through its own handling already.
  const QPoint point = evenement->pos();
  const bool clavier = evenement->reason() == QContextMenuEvent::Keyboard;
  // A keyboard request may carry a position inside the inner list, so its reason is tested as well
  // as its point.
  if (!FListe->geometry().contains(point) || clavier) MenuContextuel(point, clavier);
  // Accepted even when no menu was shown, so that Qt does not offer the request to the parent
  // widget.
  evenement->accept();
}

// Drags.

QObject* TBRSkinListe::SourceGlissement(QObject* source) const {
  // The walk starts at the source itself, so the list and its descendants at any depth give the
  // list. A null source, as for a drag from another application, comes back null.
  for (QObject* o = source; o; o = o->parent())
    if (o == this) return const_cast<TBRSkinListe*>(this);
  return source;
}

// Recurses through the existing children, leaving out separate windows. Children added later are
// caught by the ChildAdded case of eventFilter, since each widget visited here is now watched.
void TBRSkinListe::SuivreGlissements(QWidget* controle) {
  controle->installEventFilter(this);
  controle->setAcceptDrops(true);
  for (QObject* enfant : controle->children())
    if (auto* w = qobject_cast<QWidget*>(enfant); w && !w->isWindow()) SuivreGlissements(w);
}

bool TBRSkinListe::Glissement(QEvent* evenement, QPoint point) {
  QObject* source = nullptr;
  // A leave event is not a QDropEvent and carries no source, so it must not be cast; handlers
  // receive a null source for it.
  if (evenement->type() != QEvent::DragLeave) source = SourceGlissement(static_cast<QDropEvent*>(evenement)->source());
  // Refused by default: a drag passes only if OnDragOver sets this to True.
  bool accepter = false;
  switch (evenement->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave: {
      const TEtatGlissement etat = evenement->type() == QEvent::DragEnter   ? TEtatGlissement::Entree
                                   : evenement->type() == QEvent::DragMove ? TEtatGlissement::Deplacement
                                                                            : TEtatGlissement::Sortie;
      if (OnDragOver) OnDragOver(this, source, point.x(), point.y(), etat, accepter);
      break;
    }
    // A drop has no answer to give: having a handler is enough to accept it.
    case QEvent::Drop:
      if (OnDragDrop) {
        OnDragDrop(this, source, point.x(), point.y());
        accepter = true;
      }
      break;
    default: return false;
  }
  if (evenement->type() != QEvent::DragLeave) {
    auto* glisse = static_cast<QDropEvent*>(evenement);
    if (accepter) glisse->acceptProposedAction();
    // Entering, the list takes the drag for its next moves, refused or not.
    else if (evenement->type() == QEvent::DragEnter && OnDragOver) {
      // In Qt a widget that refuses the enter gets no moves, and the handler could then never
      // accept over a later cell. The enter is therefore accepted, with an action that still
      // announces no drop.
      glisse->setDropAction(Qt::IgnoreAction);
      glisse->accept();
    } else {
      glisse->ignore();
    }
  }
  return accepter;
}

bool TBRSkinListe::eventFilter(QObject* objet, QEvent* evenement) {
  switch (evenement->type()) {
    // Only releases on the band itself count, not those on its children. The event is not consumed
    // and goes on to the base filter.
    case QEvent::MouseButtonRelease:
      if (objet == FBandeTri) {
        auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() == Qt::LeftButton) CliquerBande(souris->position().toPoint());
      }
      break;
    case QEvent::ChildAdded:
      if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evenement)->child()); w && !w->isWindow())
        SuivreGlissements(w);
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::DragLeave:
      if (auto* w = qobject_cast<QWidget*>(objet)) {
        // Refused, the event goes on to the parents: the list has seen it once.
        if (evenement == FGlissementVu && FReceveurGlissement && w->isAncestorOf(FReceveurGlissement)) return true;
        FGlissementVu = evenement;
        FReceveurGlissement = w;
        const QPoint point = evenement->type() == QEvent::DragLeave
                                 ? mapFromGlobal(QCursor::pos())
                                 : w->mapTo(this, static_cast<QDropEvent*>(evenement)->position().toPoint());
        Glissement(evenement, point);
        return true;
      }
      break;
    default: break;
  }
  return TBRPanelArrondi::eventFilter(objet, evenement);
}

// Pictures.

void TBRSkinListe::RecolorerImages() {
  QList<TBRFlatBoutonImage*> boutons;
  QList<TGraphique> images;
  auto ajouter = [&](TBRFlatBoutonImage* b, const char* nom) {
    if (!b) return;
    boutons.append(b);
    images.append(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QLatin1String(nom)));
  };
  for (int i = 0; i < NombreBoutonsListe; ++i) ajouter(FAscenseurV->Bouton(TBoutonListe(i)), ImagesBoutonsListe[i]);
  const QList<TBRFlatBoutonImage*>& niveaux = FAscenseurV->BoutonsNiveaux();
  for (int i = 0; i < niveaux.size(); ++i) ajouter(niveaux[i], ImagesNiveauxListe[i]);
  ajouter(FAscenseurV->BoutonSansCumul(), ImageSansCumul);
  images.append(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("TriCurseur")));
  if (TBRbsSkinData* skin = GetBRSkinData())
    skin->ChangerCouleursImages(images, JeuCouleursOlive(), &skin->SkinJeuxCouleurs(), false);
  for (int i = 0; i < boutons.size(); ++i) boutons[i]->SetImage(&images[i]);
  FAscenseurV->Disposer();
  // The cursor is drawn on magenta, its transparent colour.
  QImage curseur = images.last().Image().convertToFormat(QImage::Format_ARGB32);
  curseur.setAlphaChannel(curseur.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskOutColor)
                              .convertToFormat(QImage::Format_Grayscale8));
  FImageCurseur = curseur;
  for (TCurseurTri* c : FCurseurs)
    if (c) c->update();
}
