/*
 * Puts a TContenuSelec behind a tessel grid: the grid supplies the mouse, keyboard and drawing
 * events, the content supplies texts, rules and data, and FEtat holds the selection and exclusion
 * between them. Initialiser must run first, since almost every path does nothing without a
 * content. Selection changes come either from the grid (SurSelection) or from clicks handled in
 * SourisEnfoncee, and both end in SelectionModifieeContenu, which informs the content, then the
 * container. Reloads go through Recharger, after which ConfigurerListe rebuilds columns, rows and
 * size. Validation reports its result to the container.
 */
#include "lists/listeselec/ListeSelec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "controls/images/RessourcesImages.h"
#include "foundation/dates/Horloge.h"
#include "lists/liste/DessinTexte.h"
#include "lists/peintres/PeintresColonne.h"
#include "serialisation/objets/ExceptionSerialisable.h"

namespace {

constexpr int LargeurBarreSelec = 17;
constexpr int HauteurPanelTri = 22;
// The order matters: the constructor loads FImagesCoche with the same indexes that IndexImageCoche
// returns. Adding a name means changing the array size and the two loops that stop at 5.
const char* const NomsImagesCoche[5] = {"COCHEVERTE", "COCHEVERTEAVECCADRE", "CocheGrise", "CocheGriseAvecCadre",
                                        "CocheVideAvecCadre"};

// Returns -1 for a name outside the table, which ImageCoche turns into an empty image.
int IndexImageCoche(const QString& nom) {
  for (int i = 0; i < 5; ++i)
    if (nom == QLatin1String(NomsImagesCoche[i])) return i;
  return -1;
}

// Magenta, the colour key of the pictures, becomes transparent.
QImage ChargerImageCoche(const QString& nom) {
  // The ARGB32 format gives each pixel an alpha channel, so writing 0 below makes it fully
  // transparent. The comparison masks alpha out and looks at the colour alone.
  QImage image = ChargerGraphiqueRessource(TClasseGraphique::Png, nom).Image().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) image.setPixel(x, y, 0);
  return image;
}

bool Contient(const TIntegerDynArray& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Forwards the list's Delete and F2 to the frame.
class TFiltreTouchesSelec : public QObject {
 public:
  TFiltreTouchesSelec(TListeSelec* frame, QObject* parent) : QObject(parent), FFrame(frame) {}

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // Returning true stops the event here, so the list does not also act on a key the frame has
    // handled. Other keys follow their normal path.
    if (evenement->type() == QEvent::KeyPress &&
        FFrame->ToucheEnfoncee(static_cast<QKeyEvent*>(evenement)->key()))
      return true;
    return QObject::eventFilter(objet, evenement);
  }

 private:
  TListeSelec* FFrame;
};

}  // namespace

TListeSelec::TListeSelec(QWidget* parent, IContainerListeSelec* conteneur)
    : TBRSkinFrame(parent),
      FListeChoix(new TBRSkinListe(this)),
      FPanelTri(new TTesselPanel(this)),
      FBoutonPopupTri(new TBRFlatBoutonImage(FPanelTri)),
      FLabelPar(new TBRLabel(FPanelTri)),
      FLabelTri(new TBRLabel(FPanelTri)),
      FPopupTri(new TBRPopupMenu(this)),
      FConteneur(conteneur) {
  DelaiDoubleClic = QApplication::doubleClickInterval();
  for (int i = 0; i < 5; ++i)
    FImagesCoche[i] = ChargerImageCoche(QLatin1String(NomsImagesCoche[i]));
  LibelleCreationCourt = ChargerChaine(BRListeSelec_RS_Nouveau);
  LibelleCreationLong = LibelleCreationCourt;
  // The state asks the content through these two callbacks. Without a content, an item has default
  // state 0 and any two items are compatible.
  FEtat.EtatParDefaut = [this](int32_t item) { return FContenu ? FContenu->EtatParDefaut(this, item) : uint8_t(0); };
  FEtat.Compatibles = [this](int32_t a, int32_t b) { return !FContenu || FContenu->Compatibles(this, a, b); };

  FPanelTri->resize(width(), HauteurPanelTri);
  FPanelTri->hide();
  FBoutonPopupTri->setGeometry(3, 3, 16, 16);
  FBoutonPopupTri->OnClick = [this](QObject*) {
    // An empty menu is not opened. Dimensionner uses the same test to decide whether the sort
    // panel is visible.
    if (FPopupTri->actions().isEmpty()) return;
    FPopupTri->Popup(FListeChoix->mapToGlobal(QPoint(0, 0)));
  };
  FLabelPar->SetAutoSize(true);
  FLabelTri->SetAutoSize(true);
  FLabelPar->SetCaption(ChargerChaine(BRListeSelec_RS_LabelPar));
  FLabelPar->move(FBoutonPopupTri->geometry().right() + 1 + 3, 4);
  FLabelTri->move(FLabelPar->geometry().right() + 1 + 3, 4);

  TTesselStringList* l = FListeChoix->Liste();
  l->OnMouseDown = [this](Qt::MouseButton b, TShiftState e, int x, int y) { SourisEnfoncee(b, e, x, y); };
  l->OnDblClick = [this] { DoubleClic(); };
  FListeChoix->OnMouseUp = [this](QObject*, Qt::MouseButton, TShiftState, int, int) { SourisRelachee(); };
  FListeChoix->OnContextPopup = [this](QObject*, QPoint point, bool clavier) {
    return MenuContextuel(FListeChoix->mapToGlobal(clavier ? QPoint(0, 0) : point));
  };
  l->SurParseur = [this](const QString& texte) { return Parseur(texte); };
  // Runs before the selection changes and remembers the requested cell. SurSelection and
  // DoubleClic later rely on FLigneRequete and FColonneRequete, so they must be set even when the
  // request is refused.
  l->SurRequeteSelection = [this](TListCoord c) {
    FLigneRequete = LigneDonnee(c.Y);
    FColonneRequete = ColonneContenu(c.X);
    const bool extension = DernierEtatTouches() & (ssShift | ssCtrl);
    return !FContenu || FContenu->AutoriserSelection(this, FLigneRequete, FColonneRequete, extension);
  };
  // Copies the grid's selection into FEtat, then drops the items that are incompatible with the
  // requested one. With SelectionParClic the clicks are handled by SourisEnfoncee instead, so
  // nothing is copied here.
  l->SurSelection = [this] {
    if (FEtat.Options & SelectionParClic) return;
    const int32_t avant = FEtat.Selection.Count();
    // Must be read before the Clear below, which would lose the answer.
    const bool dejaSelectionne = FEtat.Selection.Contains(FLigneRequete);
    FEtat.Selection.Clear();
    TTesselStringList* liste = FListeChoix->Liste();
    for (int32_t n = 1; n <= liste->GetNombreLignesSelectionnees(); ++n) {
      const int32_t item = liste->GetLigneSelectionnee(n) - 1;
      if (item >= 0 && item < FEtat.NombreItems) FEtat.Selection.Add(item);
    }
    if (FContenu && FLigneRequete >= 0) {
      for (int32_t item : FEtat.Selection.GetItems()) {
        // The requested item is kept whatever Compatibles says, so the latest choice wins over the
        // older ones.
        if (item == FLigneRequete || FContenu->Compatibles(this, item, FLigneRequete)) continue;
        FEtat.Selection.Remove(item);
      }
    }
    const int32_t apres = FEtat.Selection.Count();
    // Tells the content whether this was an addition. Going from 3 items to 2 gives false; going
    // from 3 to a single item that was not selected before gives true, because the count alone
    // would look like a removal.
    if (SelectionModifieeContenu((apres == 1 && !dejaSelectionne) || apres >= avant)) Rafraichir(true);
  };
  // The content supplies the confirmation text, and an empty text refuses the deletion. The text
  // is kept because SurAccederInfoFantome displays it afterwards.
  l->SurRequeteSuppression = [this](TListCoord) {
    if (FContenu) FContenu->MessageSuppression(this, GetSelection(), FMessageSuppression);
    return !FMessageSuppression.isEmpty();
  };
  l->SurSuppression = [this] { Supprimer(); };
  l->SurAccederInfoFantome = [this](int32_t, int32_t) { return FMessageSuppression; };
  FListeChoix->HintsCellules()->SurAutoriserHint = [this](QObject*, int32_t, const QString&) {
    return bool(FEtat.Options & AvecHints);
  };
  FListeChoix->HintsCellules()->SurAccederHint = [this](QObject*, int32_t rang, int32_t ligne, QString&, int32_t&) {
    QString texte;
    // Grid ranks and lines arrive here numbered from 1, while ColonneContenu and the content count
    // from 0.
    const int32_t colonne = ColonneContenu(rang - 1);
    if (FContenu && colonne >= 0 && FEtat.Options & (AvecTextesHints | AvecHints))
      FContenu->GetHint(this, colonne, ligne - 1, texte);
    return texte;
  };
  // The frame is the filter's QObject parent and so deletes it.
  l->installEventFilter(new TFiltreTouchesSelec(this, this));
  CreerColonnes();
}

TListeSelec::~TListeSelec() = default;

// Returns a reference, so the fallback image is static and outlives the call. Callers test isNull
// before drawing.
const QImage& TListeSelec::ImageCoche(uint8_t etat, bool titre) const {
  static const QImage aucune;
  const int i = IndexImageCoche(ReglesListeSelec::NomImageCoche(etat, titre));
  return i >= 0 ? FImagesCoche[i] : aucune;
}

// The column's name in the grid, built from its content number and not its position, so that a
// sort can still find its column after a reorder. SurTrierColonnes compares against the same
// names.
QString TListeSelec::NomColonne(int32_t colonne) const {
  return QStringLiteral("%1_%2").arg(QLatin1String(ClassName())).arg(colonne);
}

// Stores the options only. The grid takes them into account at the next ConfigurerListe.
void TListeSelec::SetOptions(TOptionsListeSelec options) { FEtat.Options = ReglesListeSelec::ForcerOptions(options, false); }

// Starts again with a single column, number 0, and an empty exclusion. Call DefinirColonnes
// afterwards for several columns, since this resets them.
void TListeSelec::Initialiser(TContenuSelec* contenu, int32_t nombreItems, const TIntegerDynArray& selectionInitiale,
                              TOptionsListeSelec options, int32_t largeur) {
  FEtat.Options = ReglesListeSelec::ForcerOptions(options, true);
  FEtat.NombreItems = std::max(nombreItems, 0);
  FEtat.Selection.Assign(selectionInitiale);
  FEtat.Exclusion.Clear();
  FContenu = contenu;
  FColonnes = {0};
  FLargeurs = {0};
  // FColonnes is set beforehand because LargeurFixe depends on the number of columns. The column
  // takes what remains of the requested width, but at least 10: a width of 200 with 25 fixed gives
  // 175.
  FLargeurs[0] = std::max(largeur - LargeurFixe(), 10);
  ConfigurerListe();
}

int32_t TListeSelec::LargeurFixe() const {
  const int32_t coche = ImageCocheLargeur();
  return ReglesListeSelec::LargeurFixe(int32_t(FColonnes.size()), FListeChoix->Modele().ListLineWidth(),
                                       LargeurBarreSelec, FEtat.ModeCoche(), coche);
}

int32_t TListeSelec::LargeurMin() const { return minimumWidth(); }

// Replaces the columns and their widths together. Returns false and changes nothing if the lists
// are empty or differ in length.
bool TListeSelec::DefinirColonnes(const std::vector<int32_t>& colonnes, const std::vector<int32_t>& largeurs) {
  if (colonnes.empty() || colonnes.size() != largeurs.size()) return false;
  std::vector<int32_t> nouvelles(largeurs.size());
  for (size_t i = 0; i < largeurs.size(); ++i) {
    std::optional<int32_t> precedente;
    // Looks up the width this column had before, by number and not by position, so that
    // NormaliserLargeur can take it into account. A new column has none.
    for (size_t j = 0; j < FColonnes.size(); ++j)
      if (FColonnes[j] == colonnes[i]) precedente = FLargeurs[j];
    nouvelles[i] = ReglesListeSelec::NormaliserLargeur(largeurs[i], precedente);
  }
  FColonnes = colonnes;
  FLargeurs = nouvelles;
  const int32_t total = LargeurTotale();
  // If the total is below the minimum, the last column with a positive width takes the whole
  // difference: a total of 170 for a minimum of 200 adds 30 to it. Columns at zero or below are
  // skipped.
  if (total < LargeurMin())
    for (size_t i = FLargeurs.size(); i-- > 0;)
      if (FLargeurs[i] > 0) {
        FLargeurs[i] += LargeurMin() - total;
        break;
      }
  // A sort on a column that has gone falls back to the first column. The second sort then takes
  // the first column that differs from Tri1, or -1 when there is only one: with columns 3 and 5
  // and Tri1 at 3, Tri2 becomes 5.
  if (!Contient(FColonnes, Tri1)) Tri1 = FColonnes[0];
  if (!Contient(FColonnes, Tri2)) Tri2 = FColonnes.size() < 2 ? -1 : (FColonnes[0] == Tri1 ? FColonnes[1] : FColonnes[0]);
  CreerColonnes();
  return true;
}

// Returns false and keeps the current widths when the rules find no new distribution. Otherwise
// the columns are rebuilt.
bool TListeSelec::RepartirLargeurs(int32_t largeur) {
  auto nouvelles = ReglesListeSelec::RepartirLargeurs(FLargeurs, largeur, LargeurFixe(), LargeurMin());
  if (!nouvelles) return false;
  FLargeurs = *nouvelles;
  CreerColonnes();
  return true;
}

void TListeSelec::DefinirTitres(const std::vector<double>& facteurs) { FFacteursTitres = facteurs; }

void TListeSelec::SetNombreLignesVisibles(int32_t nombre) { FNombreLignesVisibles = std::max(nombre, NombreLignesMin); }

// Fills the sort menu. The callback receives the index of the entry in entrees, after the label
// already shows its text.
void TListeSelec::DefinirTris(const QStringList& entrees, int defaut, std::function<void(TListeSelec*, int)> surChoixTri,
                              const QString& libelle) {
  FPopupTri->clear();
  FLabelTri->SetCaption(QString());
  if (!libelle.isEmpty()) {
    FLabelPar->SetCaption(libelle);
    // A different caption changes the width of the auto-sized label, so the one to its right has
    // to move.
    FLabelTri->move(FLabelPar->geometry().right() + 1 + 3, FLabelTri->y());
  }
  SurChoixTri = std::move(surChoixTri);
  for (int i = 0; i < entrees.size(); ++i) {
    const QString texte = entrees[i];
    FPopupTri->AjouterElement(texte, [this, i, texte](TBRMenuItem*) {
      FLabelTri->SetCaption(texte);
      if (SurChoixTri) SurChoixTri(this, i);
    });
  }
  // Shows the default entry without calling SurChoixTri: the caller must already have sorted its
  // data that way. An index out of range leaves the label empty.
  if (defaut >= 0 && defaut < entrees.size()) FLabelTri->SetCaption(entrees[defaut]);
}

void TListeSelec::GetSelectionExclusion(TIntegerDynArray& selection, TIntegerDynArray& exclusion) const {
  selection = FEtat.Selection.GetItems();
  exclusion = FEtat.Exclusion.GetItems();
}

// Sets both lists directly, without telling the content or the container. SetSelection, in
// contrast, notifies for each item it changes.
void TListeSelec::SetSelectionExclusion(const TIntegerDynArray& selection, const TIntegerDynArray& exclusion) {
  FEtat.Selection.Assign(selection);
  FEtat.Exclusion.Assign(exclusion);
  MettreAJourCompteur();
  FListeChoix->Liste()->update();
}

void TListeSelec::SetSelection(const TIntegerDynArray& items) {
  const TIntegerDynArray effective = GetSelection();
  bool different = false;
  // Compares against a copy taken before the loop and toggles only the items that differ. With
  // items 1 and 2 selected and 2 and 3 requested, only 1 and 3 are toggled. Numbers outside the
  // item range are ignored.
  for (int32_t i = 0; i < FEtat.NombreItems; ++i)
    if (Contient(items, i) != Contient(effective, i)) {
      different = true;
      BasculerItem(i, false);
    }
  // Each toggle already refreshes EtatGlobal through SelectionModifieeContenu, so this is needed
  // only when nothing was toggled.
  if (!different && FContenu) FEtat.EtatGlobal = FContenu->EtatGlobal(this);
  MettreAJourCompteur();
  FListeChoix->Liste()->update();
}

// Hands the content back to the caller and detaches it. The list stays usable but behaves as empty
// of content: no texts, no editing, no validation.
TContenuSelec* TListeSelec::ExtraireContenu() {
  TContenuSelec* c = FContenu;
  FContenu = nullptr;
  return c;
}

// Applies FEtat to the grid: options, buttons, columns, rows, then size. Must run again after a
// change of the options or the number of items.
void TListeSelec::ConfigurerListe() {
  TModeleGrille& m = FListeChoix->Modele();
  const TOptionsListeSelec o = FEtat.Options;
  TTesselOptions options = 0;
  // Click selection takes priority over multiple selection, because SourisEnfoncee then does the
  // work and the grid must not select by itself.
  if (o & SelectionParClic)
    options = SansSelection;
  else if (o & AvecMultiSelection)
    options = AvecMultiSelec;
  if (o & AvecEdition && !(o & AvecColonneCoche)) options |= AvecModification;
  if (o & AvecSuppressionSelec) options |= AvecSuppression;
  const int32_t titres = NombreTitres();
  if (o & AvecLigneCreation) {
    m.LibelleCreationCourt = LibelleCreationCourt;
    m.LibelleCreationLong = LibelleCreationLong;
    options |= AvecCreation;
  }
  m.SetTesselOptions(options);
  FListeChoix->SetAvecBouton(TBoutonListe::Crayon, o & AvecBoutonCrayon);
  FListeChoix->SetAvecBouton(TBoutonListe::Poubelle, o & AvecBoutonPoubelle);
  FListeChoix->OnBoutonCrayonClick = [this](QObject*) { ToucheEnfoncee(Qt::Key_F2); };
  FListeChoix->OnBoutonPoubelleClick = [this](QObject*) { Supprimer(); };
  // With a check column the caption is written by MettreAJourCompteur, so the grid must not
  // replace it.
  FListeChoix->LibelleSelection().Automatique = !(o & AvecColonneCoche);
  CreerColonnes();
  // Titles and the creation line are fixed rows placed above the items. With 1 title, a creation
  // line and 10 items there are 12 rows, 2 of them fixed. LigneDonnee relies on this layout.
  m.SetRowCount(titres + (o & AvecLigneCreation ? 1 : 0) + FEtat.NombreItems);
  m.SetFixedRows(titres + (o & AvecLigneCreation ? 1 : 0));
  Dimensionner(0, false);
  MettreAJourCompteur();
}

void TListeSelec::CreerColonnes() {
  TTesselStringList* l = FListeChoix->Liste();
  // The sort columns are read by name before the columns are cleared, and set again once the new
  // ones exist.
  const QString tri1 = FListeChoix->GetNomColParNumTri(1);
  const QString tri2 = FListeChoix->GetNomColParNumTri(2);
  l->Colonnes().ViderColonnes();
  if (FEtat.ModeCoche()) {
    auto coche = [this](TTesselStringList*, int32_t, int32_t row, TListTesselDrawState etat, QRect r) {
      DessinerCoche(row, etat, r);
    };
    // The check column comes first, which shifts the content columns by one. ColonneContenu,
    // EditerCellule and EditerColonnes allow for that shift.
    l->Colonnes().AjouterColonneObjet(NomColonneCoche, ImageCocheLargeur() + 2, coche, coche, coche, {});
  }
  bool avecHintsTitres = false;
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    auto cellule = [this](TTesselStringList*, int32_t col, int32_t row, TListTesselDrawState etat, QRect r) {
      DessinerCellule(col, row, etat, r);
    };
    // The title's hint is the content's; the titles show theirs once one has one.
    QString hint;
    if (FContenu) FContenu->GetHintTitre(this, FColonnes[i], hint);
    avecHintsTitres |= !hint.trimmed().isEmpty();
    // A stored width may be negative, so the grid gets its absolute value.
    l->Colonnes().AjouterColonneObjet(NomColonne(FColonnes[i]), std::abs(FLargeurs[i]), cellule, cellule, cellule, {},
                                      hint);
  }
  if (avecHintsTitres) FListeChoix->Modele().ShowTesselHint = true;
  FListeChoix->Modele().SetFixedCols(0);
  if (FContenu) FContenu->ColonnesCreees(this);
  if (!tri1.isEmpty()) FListeChoix->SetNomColParNumTri(1, tri1);
  if (!tri2.isEmpty()) FListeChoix->SetNomColParNumTri(2, tri2);
  // Converts the grid's sort columns, known by name, into the content numbers Tri1 and Tri2, then
  // has the content sort and reloads the list.
  FListeChoix->SurTrierColonnes = [this](QObject*, const TypeTrisChanges&) {
    for (int n : {1, 2}) {
      const QString nom = FListeChoix->GetNomColParNumTri(n);
      int32_t& tri = n == 1 ? Tri1 : Tri2;
      bool trouve = false;
      for (int32_t c : FColonnes)
        if (NomColonne(c) == nom) {
          tri = c;
          trouve = true;
        }
      // The grid is sorting on something that is not a content column, so the previous sort is put
      // back.
      if (!trouve && tri >= 0) FListeChoix->SetNomColParNumTri(n, NomColonne(tri));
    }
    if (FContenu) FContenu->SetTri(this, Tri1, Tri2);
    Rafraichir(true);
  };
}

// Computes the size and asks the container for it, or resizes the frame directly if there is none.
// A hauteur of 0 or less means the natural height. With recalculerLignes, the number of visible
// lines is then deduced from the height actually obtained.
void TListeSelec::Dimensionner(int32_t hauteur, bool recalculerLignes) {
  // While this is set, resizeEvent does not redistribute the widths. That would rebuild the
  // columns in the middle of the sizing; it is done once below instead.
  FRedimensionnement = true;
  FPanelTri->setVisible(!FPopupTri->actions().isEmpty());
  TModeleGrille& m = FListeChoix->Modele();
  const int32_t ligne = m.DefaultRowHeight();
  const int32_t grille = m.ListLineWidth();
  int32_t hauteurTitres = 0;
  for (int32_t t = 0; t < NombreTitres(); ++t) {
    const double f = FFacteursTitres[size_t(t)];
    // A factor scales the default row height, rounded down: a row of 18 with a factor of 1.25
    // gives 22. A factor of zero or less keeps the default height.
    const int32_t h = f > 0 ? int32_t(std::floor(ligne * f)) : ligne;
    if (f > 0) m.SetRowHeights(t, h);
    hauteurTitres += h + grille;
  }
  TListOptions go = m.Options();
  if (FEtat.Options & SansLignesVerticales)
    go &= ~TListOptions(goVertLine);
  else
    go |= goVertLine;
  m.SetOptions(go);
  // The grid's highlighted lines are rebuilt from FEtat, again with line = item + 1. In check mode
  // the pictures show the selection, so no line is highlighted.
  FListeChoix->Liste()->ViderLignesSelectionnees();
  if (!FEtat.ModeCoche())
    for (int32_t item : FEtat.Selection.GetItems()) FListeChoix->Liste()->AjouterLigneSelectionnee(item + 1);
  ReglesListeSelec::TMesuresHauteur mesures;
  mesures.HauteurPanneauTri = FPanelTri->isVisibleTo(this) ? FPanelTri->height() : 0;
  mesures.HauteurSupplementaire = FListeChoix->height() - FListeChoix->Liste()->height();
  mesures.HauteurTitres = hauteurTitres;
  mesures.LigneCreation = FEtat.Options & AvecLigneCreation;
  mesures.HauteurLigne = ligne;
  mesures.LigneGrille = grille;
  mesures.NombreItems = FEtat.NombreItems;
  mesures.NombreLignesVisibles = FNombreLignesVisibles;
  mesures.NombreLignesMin = NombreLignesMin;
  int32_t h = hauteur > 0 ? hauteur : ReglesListeSelec::HauteurNaturelle(mesures);
  // The inner max keeps the upper bound from falling below the lower one, a case std::clamp does
  // not allow. HauteurMin wins if the two conflict.
  h = std::clamp(h, HauteurMin, std::max(HauteurMin, HauteurMax));
  const int32_t w = std::min(LargeurTotale(), LargeurMax);
  if (FConteneur)
    FConteneur->Redimensionner(this, w, h);
  else
    resize(w, h);
  FRedimensionnement = false;
  // Uses the width really obtained, since the container may have chosen another than the one
  // requested.
  if (!(FEtat.Options & LargeursFixes)) RepartirLargeurs(width());
  if (recalculerLignes)
    FNombreLignesVisibles = ReglesListeSelec::LignesVisibles(FListeChoix->Liste()->height(), hauteurTitres, ligne,
                                                             grille, NombreLignesMin);
  FListeChoix->Liste()->update();
}

// The list takes the whole frame, less the height of the sort panel when that is shown.
void TListeSelec::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  const bool tri = FPanelTri->isVisibleTo(this);
  FPanelTri->setGeometry(0, 0, width(), HauteurPanelTri);
  FListeChoix->setGeometry(0, tri ? HauteurPanelTri : 0, width(), height() - (tri ? HauteurPanelTri : 0));
  if (!FRedimensionnement && !(FEtat.Options & LargeursFixes)) RepartirLargeurs(width());
}

void TListeSelec::InitialiserSkin(TBRbsSkinData* skinData) {
  TBRSkinFrame::InitialiserSkin(skinData);
  if (!skinData) return;
  if (TGraphique* image = skinData->GetImageParNom(QStringLiteral("ChoixFamille"))) FBoutonPopupTri->SetImage(image);
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  FPanelTri->SetBevelOuterLightColor(jeu.CouleurMoyen1);
  FPanelTri->SetBevelOuterShadowColor(jeu.CouleurMoyen1);
  FPanelTri->SetColor(jeu.CouleurLight);
  FPopupTri->Color = jeu.CouleurLight;
  FPopupTri->BarColor = jeu.CouleurMoyen1;
  FPopupTri->SelectedColor = jeu.CouleurMoyen1;
  FPopupTri->SelectedBorderColor = jeu.CouleurMoyen1;
  FPopupTri->EndGradientColor = jeu.CouleurMoyen2;
}

void TListeSelec::SourisRelachee() { FListeChoix->Liste()->LibererFantomeEnAttente(); }

// SurMenuContextuel, when set, replaces PopupMenu entirely, even if it returns no menu. Returns
// false when there is nothing to show.
bool TListeSelec::MenuContextuel(QPoint global) {
  QMenu* menu = SurMenuContextuel ? SurMenuContextuel(this, FEtat.Selection.GetItems(), FEtat.Exclusion.GetItems())
                                  : PopupMenu.data();
  if (!menu) return false;
  menu->popup(global);
  return true;
}

// Converts a grid row into an item number, negative for fixed rows. With 2 titles and a creation
// line, rows 0 and 1 give -1 and -2, row 2 gives -1 and row 3 gives item 0. The creation line and
// the first title can therefore share -1, so callers must compare the row with NombreTitres to
// tell them apart.
int32_t TListeSelec::LigneDonnee(int32_t rangee) const {
  const int32_t titres = NombreTitres();
  if (rangee < titres) return -1 - rangee;
  return rangee - FListeChoix->Modele().FixedRows();
}

// Returns the content number of a grid column, or -1 for the check column and anything out of
// range. In check mode, grid column 1 is FColonnes[0].
int32_t TListeSelec::ColonneContenu(int32_t colonneGrille) const {
  const int32_t i = colonneGrille - (FEtat.ModeCoche() ? 1 : 0);
  if (i < 0 || i >= int32_t(FColonnes.size())) return -1;
  return FColonnes[size_t(i)];
}

bool TListeSelec::Editable(int32_t colonne) const { return Contient(FColonnesEditables, colonne); }

void TListeSelec::RepeindreItem(int32_t) { FListeChoix->Liste()->update(); }

void TListeSelec::MettreAJourCompteur() {
  if (!FEtat.ModeCoche()) return;
  FListeChoix->LibelleSelection().SetCaption(QString::number(FEtat.Selection.Count()));
}

// Common end of the selection changes. The content is told first, because it is then asked for
// EtatGlobal, and the container comes last so that it sees a finished state. Returns true if the
// content wants a reload, which is left to the caller.
bool TListeSelec::SelectionModifieeContenu(bool coche) {
  const bool demande =
      FContenu && FContenu->SelectionModifiee(this, coche, FEtat.Selection.GetItems(), FEtat.Exclusion.GetItems());
  if (!FEtat.ModeCoche()) {
    TTesselStringList* l = FListeChoix->Liste();
    l->ViderLignesSelectionnees();
    // Rewrites the highlighted lines from the effective selection, which may differ from what the
    // user clicked.
    for (int32_t item : GetSelection()) l->AjouterLigneSelectionnee(item + 1);
    l->update();
  }
  if (FContenu) FEtat.EtatGlobal = FContenu->EtatGlobal(this);
  if (FConteneur) FConteneur->SelectionChangee(this);
  SelectionChangee();
  return demande;
}

// Toggles an item and notifies. A non-interactive call ignores the reload request and leaves
// repainting and the counter to its caller, since SetSelection may toggle many items in a row.
void TListeSelec::BasculerItem(int32_t item, bool interactif) {
  FEtat.BasculerItem(item, interactif);
  // Read after the toggle, so it describes the new state.
  const bool coche = FEtat.EtatItem(item) == ecCoche || FEtat.EtatItem(item) == ecCocheAutre;
  if (!interactif) {
    SelectionModifieeContenu(coche);
    return;
  }
  if (SelectionModifieeContenu(coche))
    Rafraichir(true);
  else
    RepeindreItem(item);
  MettreAJourCompteur();
}

int32_t TListeSelec::PremiereColonneAffichee() const { return FColonnes.empty() ? 0 : FColonnes[0]; }

// Finds the line for the typed text and returns it numbered from 1, or -1 if there is none: item 4
// gives 5.
int32_t TListeSelec::Parseur(const QString& texte) {
  if (FEtat.Options & SansRechercheClavier || FEtat.NombreItems <= 0 || texte.isEmpty() || !FContenu) return -1;
  int32_t rang = FContenu->RechercherRang(this, texte);
  // With -2 the content leaves the search to the generic one, which compares the texts of
  // RechercheColonne, or of the first column if that is negative. Any other negative value means
  // not found.
  if (rang == -2) {
    const int32_t colonne = RechercheColonne >= 0 ? RechercheColonne : PremiereColonneAffichee();
    rang = ReglesListeSelec::Rechercher(
        texte, FEtat.NombreItems, RechercheDebut, RechercheOrdonnee,
        [this, colonne](int32_t r) {
          bool lectureSeule = false;
          QString t;
          FContenu->GetTexte(this, colonne, r, lectureSeule, t);
          return t;
        },
        [this](int32_t r) { return FContenu->ItemCherchable(this, r); });
  }
  if (rang < 0) return -1;
  if (FEtat.ModeCoche()) FContenu->ItemTrouve(this, rang);
  return rang + 1;
}

// Handles a press in this order: right button, title, creation line, then items. The item part
// concerns only SelectionParClic; otherwise the grid selects by itself and SurSelection follows.
void TListeSelec::SourisEnfoncee(Qt::MouseButton bouton, TShiftState etat, int x, int y) {
  const TListCoord cellule = FListeChoix->Liste()->MouseCoord(x, y);
  if (cellule.X < 0 || cellule.Y < 0 || !FContenu) return;
  const int32_t r = LigneDonnee(cellule.Y);
  const int32_t c = ColonneContenu(cellule.X);
  if (bouton == Qt::RightButton && SurClicDroit) {
    SurClicDroit(this, r, c);
    return;
  }
  if (bouton != Qt::LeftButton) return;
  const bool titre = cellule.Y < NombreTitres();
  // A negative row that is not a title is the creation line.
  const bool creation = !titre && r < 0;
  if (titre && !FEtat.ModeCoche()) {
    FContenu->ClicTitre(this, -1 - r, c);
    return;
  }
  if (creation) {
    // With CreationRepetee a new entry starts after each success, until Creer returns false. The
    // list is reloaded once, at the end.
    while (Creer() && FEtat.Options & CreationRepetee) {
    }
    Rafraichir(true);
    return;
  }
  if (!(FEtat.Options & SelectionParClic)) return;
  if (!FEtat.ModeCoche()) {
    // The answer is not used here: outside check mode the call simply passes the click to the
    // content.
    if (r >= 0) FContenu->AutoriserSelection(this, r, c, false);
    return;
  }
  const int64_t maintenant = HorlogeCourante().TicksMs();
  if (etat & ssDouble && r >= 0) {
    if (!Editable(c)) {
      // The first press of a double click has already toggled the item. The second validates only
      // if that toggle started from an empty state and left exactly one item selected and none
      // excluded, so a double click on an empty list picks one item and accepts it.
      const bool recent = FDernierClic && maintenant - *FDernierClic <= DelaiDoubleClic;
      if (recent && FPremierClicSurVide && FEtat.Selection.Count() == 1 && FEtat.Exclusion.Count() == 0 &&
          PeutValider())
        Valider();
    } else {
      EditerCellule(r, c);
    }
    // Forgets the first click, so that a further press cannot count as the second half of another
    // double click.
    FDernierClic.reset();
    return;
  }
  if (!FContenu->AutoriserSelection(this, r, c, false)) return;
  if (titre) {
    // The title of the check column checks or unchecks everything: CocherTout receives the current
    // global state and fills in the items to select. Returning false leaves the selection alone.
    if (c < 0) {
      TIntegerDynArray items;
      if (FContenu->CocherTout(this, FEtat.EtatGlobal, items)) {
        SetSelection(items);
        Rafraichir(true);
      }
    } else {
      FContenu->ClicTitre(this, -1 - r, c);
    }
    return;
  }
  if (r >= FEtat.NombreItems) return;
  FDernierClic = maintenant;
  if (!Editable(c)) {
    // Must be read before BasculerItem, which changes the state. The double click above uses it.
    FPremierClicSurVide = FEtat.RienExplicite();
    BasculerItem(r, true);
  } else if (Contient(FColonnesEditionParClic, c)) {
    EditerCellule(r, c);
  }
}

// Validates on a double click outside check mode. Shift and Ctrl are excluded because they extend
// the selection, and so is an editable cell when editing is on.
void TListeSelec::DoubleClic() {
  if (FEtat.ModeCoche() || !FContenu) return;
  const TShiftState etat = DernierEtatTouches();
  if (FDernierClic || !PeutValider() || !DoubleClicPermis || etat & (ssShift | ssCtrl)) return;
  if (FEtat.Options & AvecEdition && Editable(FColonneRequete)) return;
  Valider();
}

// Returns true when the key is consumed. Delete is handled here only if the grid does not have its
// own deletion, which would otherwise run as well.
bool TListeSelec::ToucheEnfoncee(int touche) {
  if (touche == Qt::Key_Delete && FEtat.Options & SuppressionParTouche && !(FEtat.Options & AvecSuppressionSelec)) {
    Supprimer();
    return true;
  }
  if (touche == Qt::Key_F2) {
    // F2 during an edit is swallowed, so a second edit cannot start over the first.
    if (FListeChoix->Liste()->EditionEnCours) return true;
    const TIntegerDynArray s = GetSelection();
    if (s.size() == 1 && Modifier(s[0])) Rafraichir(true);
    return true;
  }
  return false;
}

// Runs an action and turns a serialisable exception into a report to the content and a false
// result. Other exceptions pass through. The operation codes used below are 0 for a cell, 1 for a
// modification, 2 for a creation and 3 for a deletion.
template <class Action>
bool TListeSelec::AvecErreurs(uint8_t operation, Action action) {
  try {
    return action();
  } catch (const EExceptionSerialisable& e) {
    if (FContenu) FContenu->SignalerErreur(operation, QLatin1String(e.ClassName()), e.Message());
    return false;
  }
}

bool TListeSelec::EditerCellule(int32_t rang, int32_t colonne) {
  if (rang < 0 || !FContenu) return false;
  return AvecErreurs(0, [&] {
    // Content columns and items are converted back to grid coordinates, then the rectangle to
    // frame coordinates, as the content places its editor in the frame.
    const int32_t col = int32_t(std::find(FColonnes.begin(), FColonnes.end(), colonne) - FColonnes.begin()) +
                        (FEtat.ModeCoche() ? 1 : 0);
    const QRect r = FListeChoix->Liste()->CellRect(col, rang + FListeChoix->Modele().FixedRows());
    const QRect dansFrame(FListeChoix->Liste()->mapTo(this, r.topLeft()), r.size());
    if (FContenu->Editer(this, 0, rang, colonne, dansFrame) != 1) return false;
    // The frame may have been hidden during the edit, in which case the reload is skipped.
    if (isVisible()) Rafraichir(true);
    return true;
  });
}

// Edits the columns one after the other and returns 0 only if all of them were accepted. An empty
// list, a read-only or undisplayed column, or a refused edit returns 1, and the remaining columns
// are not edited. Callers must have checked FContenu.
int32_t TListeSelec::EditerColonnes(uint8_t mode, int32_t rang, const std::vector<int32_t>& colonnes) {
  if (colonnes.empty()) return 1;
  TModeleGrille& m = FListeChoix->Modele();
  for (int32_t colonne : colonnes) {
    bool lectureSeule = rang >= 0 && FContenu->LectureSeule(this, rang);
    QString texte;
    // GetTexte also receives lectureSeule, so a single cell can be read-only in an item that is
    // not.
    if (rang >= 0) FContenu->GetTexte(this, colonne, rang, lectureSeule, texte);
    const auto it = std::find(FColonnes.begin(), FColonnes.end(), colonne);
    if (lectureSeule || it == FColonnes.end()) return 1;
    const int32_t col = int32_t(it - FColonnes.begin()) + (FEtat.ModeCoche() ? 1 : 0);
    // A negative rank means creation: the editor goes on the last fixed row, where the creation
    // line is.
    const int32_t row = rang >= 0 ? rang + m.FixedRows() : m.FixedRows() - 1;
    const QRect r = FListeChoix->Liste()->CellRect(col, row);
    const QRect dansFrame(FListeChoix->Liste()->mapTo(this, r.topLeft()), r.size());
    if (!FContenu->Editer(this, mode, rang, colonne, dansFrame)) return 1;
    FListeChoix->Liste()->update();
  }
  return 0;
}

bool TListeSelec::Modifier(int32_t item) {
  if (!FContenu) return false;
  return AvecErreurs(1, [&] {
    // Code 2 opens the modification and the content may refuse it. The second call closes it with
    // the result of EditerColonnes: 0 for completed, 1 for abandoned.
    if (!FContenu->Modification(this, 2, item)) return false;
    const int32_t resultat = EditerColonnes(1, item, FColonnesEditables);
    return FContenu->Modification(this, uint8_t(resultat), item);
  });
}

bool TListeSelec::Creer() {
  if (!FContenu || FListeChoix->Liste()->EditionEnCours) return false;
  return AvecErreurs(2, [&] {
    // Same protocol as Modifier, but the opening call cannot refuse. Returning false after an
    // abandoned entry is what ends the repeated creation in SourisEnfoncee.
    FContenu->Creation(this, 2);
    const int32_t resultat = EditerColonnes(2, -1, FColonnesCreation);
    FContenu->Creation(this, uint8_t(resultat));
    return resultat == 0;
  });
}

void TListeSelec::Supprimer() {
  const TIntegerDynArray items = GetSelection();
  if (items.empty() || !FContenu) return;
  // Reloads only if the content really deleted. A refusal or a reported error leaves the list as
  // it is.
  if (AvecErreurs(3, [&] { return FContenu->Supprimer(this, items); })) Rafraichir(false);
}

void TListeSelec::Nouveau() {
  if (FContenu && FContenu->Nouveau(this, FListeChoix->Liste()->rect())) Rafraichir(true);
}

// ValidationLibre allows validation without asking the content, even if there is none. Valider
// itself still returns 1 in that case.
bool TListeSelec::PeutValider() {
  if (FEtat.Options & ValidationLibre) return true;
  return FContenu && FContenu->PeutValider(this, FEtat.Selection.GetItems(), FEtat.Exclusion.GetItems());
}

void TListeSelec::AppliquerRecharge(const TIntegerDynArray& selection, const TIntegerDynArray& exclusion,
                                    int32_t nombre) {
  FEtat.Selection.Assign(selection);
  FEtat.Exclusion.Assign(exclusion);
  FEtat.NombreItems = std::max(nombre, 0);
  ConfigurerListe();
}

// Returns 0 if the content accepts, 1 if it refuses or is absent, and 2 if it refuses and its data
// had to be reloaded. The container receives the same code.
int32_t TListeSelec::Valider() {
  int32_t resultat = 1;
  try {
    if (!FContenu) {
      resultat = 1;
    } else if (FContenu->Valider(this, FEtat.Selection.GetItems(), FEtat.Exclusion.GetItems())) {
      resultat = 0;
    } else {
      TIntegerDynArray s = FEtat.Selection.GetItems();
      TIntegerDynArray e = FEtat.Exclusion.GetItems();
      int32_t n = FEtat.NombreItems;
      // Recharger returns true when the current data still stands. On false, the local copies s, e
      // and n hold the new state and replace FEtat.
      if (FContenu->Recharger(this, s, e, n, false)) {
        resultat = 1;
      } else {
        resultat = 2;
        AppliquerRecharge(s, e, n);
      }
    }
  } catch (...) {
    // An escaping exception refuses (1): it must not read as an acceptance.
    if (FConteneur) FConteneur->ValidationTerminee(this, 1);
    throw;
  }
  if (FConteneur) FConteneur->ValidationTerminee(this, resultat);
  return resultat;
}

// Asks the content for its current data and returns true only if the list was rebuilt. When
// Recharger returns true the data still stands and a repaint is enough.
bool TListeSelec::Rafraichir(bool forcer) {
  if (!FContenu) return false;
  TIntegerDynArray s = FEtat.Selection.GetItems();
  TIntegerDynArray e = FEtat.Exclusion.GetItems();
  int32_t n = FEtat.NombreItems;
  if (FContenu->Recharger(this, s, e, n, forcer)) {
    FListeChoix->Liste()->update();
    return false;
  }
  FEtat.Selection.Assign(s);
  FEtat.Exclusion.Assign(e);
  FEtat.NombreItems = std::max(n, 0);
  // The new selection and count are already in FEtat, so listeners see the reloaded state. The
  // result is ignored: acting on a reload request here would call Rafraichir again from within
  // itself.
  SelectionModifieeContenu(true);
  ConfigurerListe();
  return true;
}

void TListeSelec::DessinerTitre(int32_t indexTitre, int32_t colonne, QPainter& p, const QRect& rect) {
  if (FContenu) FContenu->DessinerTitre(this, indexTitre, colonne, p, rect);
}

// Fills the background first, so the rows that carry no check, such as the creation line and the
// titles after the first, are still painted.
void TListeSelec::DessinerCoche(int32_t row, TListTesselDrawState, QRect rect) {
  QPainter* p = FListeChoix->Liste()->Canvas();
  if (!p) return;
  p->fillRect(rect, p->brush());
  const bool titre = row < NombreTitres();
  const int32_t r = LigneDonnee(row);
  if (titre && row != 0) return;
  if (!titre && (r < 0 || r >= FEtat.NombreItems)) return;
  const uint8_t etat = titre ? FEtat.EtatGlobal : FEtat.EtatItem(r);
  if (titre) LigneTitreCoche = row;
  // The content gets -1 for the title. Returning false means the standard picture must not be
  // drawn.
  if (!FContenu || !FContenu->DessinerCoche(this, titre ? -1 : r, rect, etat, *p)) return;
  const QImage& image = ImageCoche(etat, titre);
  if (!image.isNull()) p->drawImage(PeintresColonne::PositionCentree(rect, image.size()), image);
}

void TListeSelec::DessinerCellule(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) {
  QPainter* p = FListeChoix->Liste()->Canvas();
  if (!p || !FContenu) return;
  const int32_t colonne = ColonneContenu(col);
  const bool titre = row < NombreTitres();
  const int32_t r = LigneDonnee(row);
  int alignement = (FEtat.Options & TexteCentre || titre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  QFont police = p->font();
  QBrush brosse = p->brush();
  QString texte;
  if (titre) {
    const int32_t index = row;
    police.setBold(FEtat.Options & TitresEnGras);
    // Only the first title row shows the column's title. Further rows start with an empty text,
    // which PersonnaliserTitre receives.
    if (!(FEtat.Options & SansTitres) && index == 0) FContenu->GetTitreColonne(this, colonne, texte);
    FContenu->PersonnaliserTitre(this, index, colonne, police, brosse, texte, rect, alignement);
    p->setFont(police);
    p->setBrush(brosse);
    DessinerTexteCellule(*p, rect, 2, alignement, texte, 2);
    DessinerTitre(index, colonne, *p, rect);
    return;
  }
  if (r < 0 || r >= FEtat.NombreItems) {
    p->fillRect(rect, p->brush());
    return;
  }
  const bool selectionnee = etat & gdSelected;
  bool lectureSeule = FContenu->LectureSeule(this, r);
  FContenu->GetTexte(this, colonne, r, lectureSeule, texte);
  // Cells that cannot be edited get the light colour, unless selected, so that the selection's own
  // brush stays visible. The content's customisation comes after and starts from this choice.
  if ((lectureSeule || !(FEtat.Options & (AvecEdition | AvecBoutonCrayon)) || !Editable(colonne)) && !selectionnee)
    brosse = QBrush(CouleurQt(GetCouleurLegereListe(FListeChoix->Liste())));
  FContenu->PersonnaliserCellule(this, colonne, r, selectionnee, police, brosse, texte, rect, alignement);
  p->setFont(police);
  p->setBrush(brosse);
  DessinerTexteCellule(*p, rect, 2, alignement, texte, 2);
  // Called last, so the content can draw over the finished cell.
  FContenu->ApresDessinCellule(this, colonne, r, selectionnee, *p, rect);
}
