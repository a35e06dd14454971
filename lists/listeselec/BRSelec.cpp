/*
 * Shows a selection dialog built around a TListeSelec and holds the caller in a nested wait until
 * it closes. Selectionner fills the list and Afficher waits; the buttons, the list's callbacks and
 * the window events set FModalResult and end the wait through FAttente. Sizes go from the list
 * outwards: Redimensionner takes the list's size, Agencer fits the window around it, and
 * AjusterHauteur keeps the result inside the work area. FAgencement and FTailleAgencee tell these
 * resizes from those asked from outside. The dialog may be destroyed while it waits, so a QPointer
 * is checked afterwards.
 */
#include "lists/listeselec/BRSelec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "controls/fiches/Constructeurs.h"
#include "controls/gestionskin/GestionSkin.h"
#include "foundation/application/AttenteImbriquee.h"
#include "foundation/application/MessageSimple.h"

namespace {
// In pixels. Buttons sit 3 down in the panel, and 3 + 25 leaves 3 below them.
constexpr int HauteurPanelBoutons = 31;
constexpr int LargeurBouton = 75;
constexpr int HauteurBouton = 25;
}  // namespace

namespace PlacementSelec {

// Puts the window 5 pixels past the anchor's bottom right corner, then pulls it back by whatever
// overflows. An anchor at x 100, 50 wide, gives x 155; a window 300 wide in an area ending at 400
// overflows by 55 and moves to 100.
QPoint Positionner(const QRect& ancre, const QSize& taille, const QRect& travail) {
  const int x = ancre.x() + ancre.width() + 5;
  const int y = ancre.y() + ancre.height() + 5;
  const int dx = x + taille.width() - (travail.x() + travail.width());
  const int dy = y + taille.height() - (travail.y() + travail.height());
  if (dx <= 0 && dy <= 0) return {x, y};
  if (dx <= 0) return {x, y - dy};
  if (dy <= 0) return {x - dx, y};
  // Pulling back on both axes could cover the anchor. A wide window goes to the anchor's left
  // instead, a tall or square one above it, neither starting before the edge of the work area.
  if (taille.width() > taille.height()) return {std::max(travail.x(), ancre.x() - taille.width() - 5), y - dy};
  return {x - dx, std::max(travail.y(), ancre.y() - taille.height() - 5)};
}

// The bottom right corner is tried first because the window opens from there. An anchor that lies
// partly off screen can still be found by its top left corner.
QRect ZonePourAncre(const QRect& ancre, const std::function<std::optional<QRect>(QPoint)>& zoneEn,
                    const QRect& defaut) {
  if (zoneEn) {
    if (auto z = zoneEn(ancre.bottomRight())) return *z;
    if (auto z = zoneEn(ancre.topLeft())) return *z;
  }
  return defaut;
}

// Positions 1 to 4 are above, below, left and right of the list. The control is tied to each edge
// except the one facing the list, so it stretches along the list and keeps its thickness.
Qt::Edges AncresAnnexe(int position) {
  switch (position) {
    case 1: return Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    case 2: return Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;
    case 3: return Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge;
    case 4: return Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    default: return {};
  }
}

QRect AppliquerAncres(const QRect& controle, Qt::Edges ancres, const QSize& ancien, const QSize& nouveau) {
  // One axis: the start and the length after a change `d` of the parent.
  auto axe = [](int debut, int longueur, bool avant, bool apres, int d) {
    // Both edges held stretch the control, the far edge alone moves it, neither moves it by half,
    // and the near edge alone leaves it. For a start of 10, a length of 50 and a change of 20,
    // this gives 10/70, 30/50, 20/50 and 10/50.
    if (avant && apres) return std::pair{debut, longueur + d};
    if (apres) return std::pair{debut + d, longueur};
    if (!avant) return std::pair{debut + d / 2, longueur};
    return std::pair{debut, longueur};
  };
  const auto [x, l] = axe(controle.x(), controle.width(), ancres & Qt::LeftEdge, ancres & Qt::RightEdge,
                          nouveau.width() - ancien.width());
  const auto [y, h] = axe(controle.y(), controle.height(), ancres & Qt::TopEdge, ancres & Qt::BottomEdge,
                          nouveau.height() - ancien.height());
  // A parent that shrinks by more than the control's length would give a negative size, so it
  // stops at 0.
  return QRect(x, y, std::max(l, 0), std::max(h, 0));
}

}  // namespace PlacementSelec

// The buttons and the list take a panel as parent, so the panels must be declared before them in
// the class: members are initialised in the order of declaration. Qt parentage then makes the
// dialog own them all.
TBRSelec::TBRSelec(QWidget* proprietaire, const QString& caption, TBRbsSkinData* skinData, const QRect& ancre)
    : TBRSkinFormArrondie(proprietaire),
      TSansComptageReferences<IContainerListeSelec>(),
      FPanelPrincipal(new TBRSkinPanel(this)),
      FPanelBoutons(new QWidget(this)),
      FBoutonFermer(new TBRbsSkinButton(FPanelBoutons)),
      FBoutonValider(new TBRbsSkinButton(FPanelBoutons)),
      FBoutonCustom(new TBRbsSkinButton(FPanelBoutons)),
      FListeSelec(new TListeSelec(FPanelPrincipal, this)) {
  setWindowFlag(Qt::Window);
  RectAncre = ancre;
  // The default way to find a work area, replaceable from outside. It gives nothing for a point on
  // no screen, so callers need a fallback.
  ZoneEnPoint = [](QPoint p) -> std::optional<QRect> {
    if (QScreen* ecran = QGuiApplication::screenAt(p)) return ecran->availableGeometry();
    return std::nullopt;
  };
  FCaptionInitiale = caption.isEmpty() ? ChargerChaine(BRSelec_RS_Choix) : caption;
  setWindowTitle(FCaptionInitiale);
  FBoutonFermer->setObjectName(QStringLiteral("BoutonFermer"));
  FBoutonValider->setObjectName(QStringLiteral("BoutonValider"));
  FBoutonCustom->setObjectName(QStringLiteral("BoutonCustom"));
  FBoutonFermer->SetCaption(ChargerChaine(BRSelec_RS_Annuler));
  FBoutonValider->SetCaption(ChargerChaine(BRSelec_RS_Valider));
  FBoutonCustom->SetCaption(QString());
  FBoutonCustom->hide();
  for (TBRbsSkinButton* b : {FBoutonFermer, FBoutonValider, FBoutonCustom}) b->resize(LargeurBouton, HauteurBouton);
  FBoutonFermer->OnClick = [this](QObject*) { Fermer(ResultatModal::Annuler); };
  // Validation does not close the window directly: the list decides and answers through
  // ValidationTerminee, while Cancel closes at once.
  FBoutonValider->OnClick = [this](QObject*) { FListeSelec->Valider(); };
  FBoutonCustom->OnClick = [this](QObject*) { FListeSelec->Nouveau(); };
  FPanelBoutons->resize(width(), HauteurPanelBoutons);
  const QRect client = contentsRect();
  FPanelPrincipal->setGeometry(client.x() + 3, client.y() + 3, client.width() - 6, FPanelPrincipal->height());
  setMinimumWidth(2 * LargeurBouton + 6 + 6);
  resize(minimumWidth(), height());
  if (skinData) SetBRSkinData(skinData);
}

TBRSelec::~TBRSelec() {
  // Before the children go: a control the dialog does not own survives it.
  DefinirControleAnnexe(nullptr, 0);
  // The content is released here just when the caller asked for it with ofsLibererContenu;
  // otherwise it is left alone.
  if (OptionsFenetre & ofsLibererContenu) {
    if (TContenuSelec* contenu = FListeSelec->ExtraireContenu()) contenu->Liberer();
  }
  // Ends a wait still running, so that Afficher wakes up. Its QPointer is null by then and it
  // returns Annuler without reading the dialog.
  if (FAttente) FAttente->Terminer();
}

TBRSelec* TBRSelec::CreateAvecSkin(const QString& caption, const QRect& ancre) {
  TBRbsSkinData* skin = nullptr;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinData(1);
  // Its children are made by the constructor: the builder has nothing to add.
  if (!AConstructeur(QLatin1String(NomClasse))) EnregistrerConstructeur(QLatin1String(NomClasse), [](QWidget*) {});
  return Fabriquer<TBRSelec>(nullptr, caption, skin, ancre);
}

void TBRSelec::Construire() {
  TBRSkinFormArrondie::Construire();
  SetCaption(FCaptionInitiale);
}

// The cast gives the address of the interface part of the object, which may differ from this under
// multiple inheritance. Other identifiers go to the base class.
HRESULT TBRSelec::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IContainerListeSelec::IID) {
    *obj = static_cast<IContainerListeSelec*>(this);
    return S_OK;
  }
  return TBRSkinFormArrondie::TImplementeSkinnable::QueryInterface(iid, obj);
}

// Runs one complete selection and returns the modal result. items is emptied first, so the caller
// gets an empty array unless the user validates.
int TBRSelec::Selectionner(TContenuSelec* contenu, int32_t nombreItems, const TIntegerDynArray& selectionInitiale,
                           uint8_t optionsFenetre, TOptionsListeSelec options, TIntegerDynArray& items) {
  items.clear();
  // Both flags are removed because this call waits for the answer: losing the activation must be
  // able to cancel it, and closing must not destroy the dialog before the items are read.
  OptionsFenetre = optionsFenetre & ~uint8_t(ofsResterOuvert | ofsLibererALaFermeture);
  // Without this reset, a dialog used a second time would make Afficher return the previous result
  // without waiting.
  FModalResult = 0;
  // The list gets the content width less the 3-pixel borders and the right margin, and at least 10
  // pixels even in a very narrow window.
  const int largeur = std::max(contentsRect().width() - 6 - MargeDroite, 10);
  FListeSelec->Initialiser(contenu, nombreItems, selectionInitiale, options, largeur);
  if (OptionsFenetre & ofsRedimensionnable) SetResizeable(true);
  QPointer<TBRSelec> moi(this);
  const int resultat = Afficher();
  // Only a validation hands the items back (a refusal or a quit does not).
  if (moi && resultat == ResultatModal::Ok) {
    TIntegerDynArray exclusion;
    FListeSelec->GetSelectionExclusion(items, exclusion);
  }
  return resultat;
}

int TBRSelec::Afficher() {
  if (OptionsFenetre & ofsModal) setWindowModality(Qt::ApplicationModal);
  show();
  // A non-modal window that frees itself on closing is not waited for. The 0 says that no result
  // exists yet.
  if (!(OptionsFenetre & ofsModal) && OptionsFenetre & ofsLibererALaFermeture) return 0;
  // show() can run handlers that already close the window; waiting after that would have nothing
  // left to end it.
  if (FModalResult != 0) return FModalResult;
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(this);
  // FAttente points at a local object, so it is valid just for the time of the wait. It is cleared
  // after the wait, unless the dialog is gone and its members can no longer be written.
  FAttente = &attente;
  QPointer<TBRSelec> moi(this);
  const TAttenteImbriquee::TFin fin = attente.Attendre(TAttenteImbriquee::SansDelai);
  // Destroyed while waiting: nothing of it may be read any more.
  if (!moi || fin == TAttenteImbriquee::TFin::ObjetDetruit) return ResultatModal::Annuler;
  FAttente = nullptr;
  // The application is quitting: this takes precedence over any result the window may have
  // recorded.
  if (fin == TAttenteImbriquee::TFin::Quitter) return ResultatModal::Abandonner;
  return FModalResult;
}

// The result is set before close() because closeEvent replaces a 0 by Annuler. A value other than
// 0 also keeps Desactiver, reached when the window hides, from calling back here.
void TBRSelec::Fermer(int resultat) {
  FModalResult = resultat;
  close();
  if (FAttente) FAttente->Terminer();
}

// Installs an extra control beside the list, or removes it when controle is null. A control from
// elsewhere is borrowed: it is moved into the dialog and its former parent kept, to be given back
// later. Agencer gives it its place.
void TBRSelec::DefinirControleAnnexe(QWidget* controle, int position) {
  if (FControleAnnexe && FControleAnnexe != controle) {
    QWidget* ancien = FControleAnnexe;
    disconnect(FSuiviProprietaire);
    // A borrowed control goes back hidden to its former parent, unless something else has moved it
    // out of the dialog meanwhile.
    if (!FAnnexePropre && ancien->parentWidget() == this) {
      ancien->hide();
      ancien->setParent(FProprietaireAnnexe);
    }
  }
  FControleAnnexe = controle;
  FPositionAnnexe = controle ? position : 0;
  FAncresAnnexe = {};
  FProprietaireAnnexe = nullptr;
  FAnnexePropre = false;
  if (!controle) return;
  QWidget* proprietaire = controle->parentWidget();
  // A control already inside the dialog, at any depth, keeps its parent, so there is nothing to
  // give back or to follow.
  FAnnexePropre = proprietaire && (proprietaire == this || isAncestorOf(proprietaire));
  if (FAnnexePropre) return;
  FProprietaireAnnexe = proprietaire;
  // Its owner going takes it along, wherever it is shown.
  if (proprietaire)
    FSuiviProprietaire = connect(proprietaire, &QObject::destroyed, controle, [controle] { delete controle; });
  controle->setParent(this);
  // setParent hides a widget, so it has to be shown again.
  controle->show();
}

// A disabled button cannot keep the focus. The dialog takes it instead, and its keyPressEvent then
// passes typed characters to the list's search.
void TBRSelec::SelectionChangee(TListeSelec*) {
  const bool peut = FListeSelec->PeutValider();
  FBoutonValider->setEnabled(peut);
  if (peut)
    FBoutonValider->setFocus();
  else
    setFocus();
}

// Result 0 closes as validated and 1 as aborted; any other value leaves the window open for
// another try.
void TBRSelec::ValidationTerminee(TListeSelec*, int32_t resultat) {
  if (resultat == 0)
    Fermer(ResultatModal::Ok);
  else if (resultat == 1)
    Fermer(ResultatModal::Abandonner);
}

void TBRSelec::Redimensionner(TListeSelec* liste, int32_t largeur, int32_t hauteur) {
  liste->resize(largeur, hauteur);
  Agencer(hauteur);
  // An empty list gives way to the panel's caption when there is one.
  liste->setVisible(liste->NombreItems() > 0 || FPanelPrincipal->Caption().isEmpty());
}

// The 9 is three gaps of 3 pixels: above the list panel, between the panels and below the buttons.
// With MargeBas at 0 the total is 40.
int TBRSelec::MargeVerticale() const { return HauteurPanelBoutons + MargeBas + 9; }

// Lays out the whole window from the list's current size. The guard stops a second layout from
// starting inside the first, and also tells resizeEvent to ignore the resize made here.
void TBRSelec::Agencer(int hauteurMin) {
  if (FAgencement) return;
  FAgencement = true;
  const QRect client0 = contentsRect();
  FPanelPrincipal->setGeometry(client0.x() + 3, client0.y() + 3, FListeSelec->width(), FListeSelec->height());
  FListeSelec->move(0, 0);
  const int mx = MargeDroite + 6;
  const int my = MargeVerticale();
  // What the frame takes around the contents, measured before resizing and added back to get the
  // size of the window.
  const int bordsH = width() - client0.width();
  const int bordsV = height() - client0.height();
  int largeurClient = FPanelPrincipal->width() + mx;
  const int hauteurClient = FPanelPrincipal->height() + my;
  const int largeurFenetre = std::max(largeurClient + bordsH, minimumWidth());
  resize(largeurFenetre, hauteurClient + bordsV);
  FTailleAgencee = size();
  const QRect client = contentsRect();
  // The minimum width can exceed what the list needs; the list then takes the surplus. Without
  // borders or margins, a list 100 wide in a window of at least 156 is widened to 150.
  if (client.width() > largeurClient) {
    largeurClient = client.width();
    FListeSelec->RepartirLargeurs(largeurClient - mx);
    FListeSelec->resize(largeurClient - mx, FListeSelec->height());
    FPanelPrincipal->resize(largeurClient - mx, FPanelPrincipal->height());
  }
  FPanelBoutons->setGeometry(client.x() + 3, client.y() + client.height() - HauteurPanelBoutons - 3,
                             largeurClient - mx, HauteurPanelBoutons);
  const int droite = FPanelBoutons->width();
  // Buttons are placed from the right edge: in a panel 200 wide, Validate starts at 125 and Cancel
  // at 44. The custom button stays on the left.
  FBoutonValider->move(droite - LargeurBouton, 3);
  FBoutonFermer->move(droite - 2 * LargeurBouton - 6, 3);
  FBoutonCustom->move(0, 3);
  if (QWidget* annexe = FControleAnnexe) {
    const QRect panneau = FPanelPrincipal->geometry();
    const QPoint o = client.topLeft();
    FAncresAnnexe = PlacementSelec::AncresAnnexe(FPositionAnnexe);
    switch (FPositionAnnexe) {
      case 1:
        // The margin was already counted in the window's size; positions 1 and 3 move the list
        // panel to free that room before it. With MargeBas at 40 and contents starting at 0, the
        // panel goes from y 3 to y 46. Positions 2 and 4 leave it in place.
        FPanelPrincipal->move(panneau.x(), panneau.y() + MargeBas + 3);
        annexe->setGeometry(o.x() + 3, o.y() + 3, panneau.width(), annexe->height());
        break;
      case 2:
        annexe->setGeometry(o.x() + 3, panneau.y() + panneau.height() + 3, panneau.width(), annexe->height());
        break;
      case 3:
        FPanelPrincipal->move(panneau.x() + MargeDroite + 3, panneau.y());
        annexe->setGeometry(o.x() + 3, o.y() + 3, annexe->width(), panneau.height());
        break;
      case 4:
        annexe->setGeometry(o.x() + panneau.width() + 6, o.y() + 3, annexe->width(), panneau.height());
        break;
      default:
        break;
    }
  }
  // Cleared before AjusterHauteur, because a layout asked for from there would otherwise stop at
  // the guard.
  FAgencement = false;
  AjusterHauteur(hauteurMin);
}

QRect TBRSelec::ZoneDeTravail() const {
  const QRect defaut = ZoneEnPoint ? ZoneEnPoint(geometry().center()).value_or(QRect(0, 0, 1920, 1080))
                                   : QRect(0, 0, 1920, 1080);
  return RectAncre.isEmpty() ? defaut : PlacementSelec::ZonePourAncre(RectAncre, ZoneEnPoint, defaut);
}

// Returns whether the bottom of the window is inside the work area, after trying to bring it
// there. It does nothing and answers true before the first showEvent or while the window is
// hidden.
bool TBRSelec::AjusterHauteur(int hauteurMin) {
  if (!FListeSelec || !FGestionTaille || !isVisible()) return true;
  const QRect travail = ZoneDeTravail();
  const int b = geometry().y() + height() - (travail.y() + travail.height());
  if (b <= 0) return true;
  // Shrinking the list comes first: with the bottom at 1100 in an area ending at 1080, a list of
  // 300 would go to 280. It must stay above both minimums, otherwise the window is moved.
  if (FListeSelec->height() - b > hauteurMin && FListeSelec->height() - b > FListeSelec->HauteurMin) {
    FListeSelec->Dimensionner(FListeSelec->height() - b, true);
    if (geometry().y() + height() <= travail.y() + travail.height()) return true;
  }
  // An artificial anchor that makes Positionner move the window up by the overflow: its 1-pixel
  // size and the 5-pixel gap cancel the 6, which gives x and y - b.
  if (RectAncre.isEmpty()) RectAncre = QRect(x() - 6, y() - b - 6, 1, 1);
  Positionner();
  return geometry().y() + height() <= travail.y() + travail.height();
}

// The anchor serves once. Clearing it leaves the window where the user later drags it, until
// AjusterHauteur needs to set another.
void TBRSelec::Positionner() {
  if (RectAncre.isEmpty()) return;
  const QRect travail = ZoneDeTravail();
  move(PlacementSelec::Positionner(RectAncre, size(), travail));
  RectAncre = QRect();
}

// The minimum width follows the visible buttons: 156 for two, 240 with the custom one.
// FGestionTaille is set before Agencer, since AjusterHauteur does nothing without it.
void TBRSelec::showEvent(QShowEvent* evenement) {
  TBRSkinFormArrondie::showEvent(evenement);
  if (FBoutonCustom->isVisibleTo(this))
    setMinimumWidth(3 * LargeurBouton + 15);
  else
    setMinimumWidth(2 * LargeurBouton + 6);
  FGestionTaille = true;
  FBoutonValider->setEnabled(FListeSelec->PeutValider());
  const TOptionsListeSelec o = FListeSelec->Options();
  if (o & SelectionParClic && !(o & AvecColonneCoche)) {
    FBoutonValider->hide();
    FBoutonFermer->SetCaption(ChargerChaine(ChainesStd_RS_Fermer));
  }
  Agencer(0);
  // Placed after the layout because the position depends on the final size. If AjusterHauteur has
  // already used the anchor, this call has no effect.
  Positionner();
}

// Every path returns false: the wished size is not taken as such but turned into room for the
// list. Without borders or MargeBas, a wished height of 400 offers the list 360. A size equal to
// the last layout is ignored.
bool TBRSelec::SelecCanResize(int& largeur, int& hauteur) {
  const QSize avant = FTailleAgencee.isValid() ? FTailleAgencee : size();
  if (QSize(largeur, hauteur) == avant) return false;
  const QRect client = contentsRect();
  const int bordsH = width() - client.width();
  const int bordsV = height() - client.height();
  if (FListeSelec->RepartirLargeurs(largeur - bordsH - (MargeDroite + 6)))
    FListeSelec->Dimensionner(hauteur - bordsV - MargeVerticale(), hauteur != avant.height());
  return false;
}

void TBRSelec::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFormArrondie::resizeEvent(evenement);
  // The first resize has no valid old size, so there is no difference to apply to the extra
  // control.
  if (FControleAnnexe && FAncresAnnexe && FControleAnnexe->parentWidget() == this && evenement->oldSize().isValid())
    FControleAnnexe->setGeometry(
        PlacementSelec::AppliquerAncres(FControleAnnexe->geometry(), FAncresAnnexe, evenement->oldSize(), size()));
  if (!FGestionTaille || FAgencement || !FTailleAgencee.isValid() || size() == FTailleAgencee) return;
  // Asked from outside: the frame decides, then the window follows it (or goes back).
  int largeur = width();
  int hauteur = height();
  SelecCanResize(largeur, hauteur);
  // Brings the window back to the last size laid out. The event this causes stops at the test
  // above, as the sizes are then equal, so there is no endless loop.
  if (size() != FTailleAgencee) resize(FTailleAgencee);
}

void TBRSelec::closeEvent(QCloseEvent* evenement) {
  // A window closed by its frame has no result yet and counts as cancelled; a result set by Fermer
  // is kept.
  if (FModalResult == 0) FModalResult = ResultatModal::Annuler;
  evenement->accept();
  if (FAttente) FAttente->Terminer();
  // Deletion is deferred to the event loop because this handler and its callers are still running
  // on the object.
  if (OptionsFenetre & ofsLibererALaFermeture) deleteLater();
}

void TBRSelec::hideEvent(QHideEvent* evenement) {
  TBRSkinFormArrondie::hideEvent(evenement);
  Desactiver();
}

// Makes the window behave like a popup: hiding it or activating another window cancels it, unless
// it is modal or must stay open. A result already set means it is closing, so nothing is done
// twice.
void TBRSelec::Desactiver() {
  if (OptionsFenetre & (ofsResterOuvert | ofsModal)) return;
  if (FModalResult == 0) Fermer(ResultatModal::Annuler);
}

void TBRSelec::changeEvent(QEvent* evenement) {
  TBRSkinFormArrondie::changeEvent(evenement);
  // FAttente limits this to the time of the wait; a window shown without waiting is not cancelled
  // by losing the activation.
  if (evenement->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && FAttente) Desactiver();
}

void TBRSelec::keyPressEvent(QKeyEvent* evenement) {
  const QString texte = evenement->text();
  // FTransmission covers a key that comes back here while the search runs: it goes to the base
  // class instead of being sent to the list again. Backspace is recognised by its character and
  // shortens the search text.
  if (!FTransmission && texte.size() == 1 && (texte[0].isPrint() || texte[0] == QChar('\b'))) {
    FTransmission = true;
    FListeSelec->ListeChoix()->Liste()->Rechercher(texte[0], texte[0] == QChar('\b'));
    FTransmission = false;
    evenement->accept();
    return;
  }
  TBRSkinFormArrondie::keyPressEvent(evenement);
}
