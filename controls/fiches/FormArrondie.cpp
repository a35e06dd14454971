/*
 * Runs a frameless window that paints its rounded outline, carries a title band and handles its
 * own moving and resizing. Construire sets the appearance, runs the class's builders, fires
 * OnCreate and then lays out; until the builders are done, FConstruction holds the layout back.
 * Resize is the common layout step for band, margins and region. Presses on the form and on the
 * band go through one hit test, and the platform is asked first to do the move or resize. The
 * skinned form supplies another band and takes its colours from the skin data.
 */
#include "controls/fiches/FormArrondie.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <cmath>

#include "controls/aide/MonsieurFiche.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/fiches/Constructeurs.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ExceptionsTranstypage.h"

namespace {

constexpr const char* ProprieteFicheEnDestruction = "kvFicheEnDestruction";

// Rounds to the nearest, where an integer division would truncate: 13 at 75 percent is 9.75 and
// gives 10.
int MulDiv(int valeur, int m, int d) { return int(std::lround(double(valeur) * m / d)); }

Qt::Edges BordsDe(int code) {
  switch (code) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    // Codes that resize nothing, HTOBJECT among them, give an empty set, which the callers test as
    // false.
    default: return {};
  }
}

// The library's own window classes need no builder.
bool ClasseDeLaBibliotheque(const char* classe) {
  return qstrcmp(classe, TBRCustomFormArrondie::NomClasse) == 0 || qstrcmp(classe, TBRSkinFormArrondie::NomClasse) == 0;
}

}  // namespace

TBRCustomFormArrondie::TBRCustomFormArrondie(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), TImplementeArrondissable(this) {}

// The window can still be listed by QApplication while its base destructors run; the mark makes
// ChercherFiche pass over it.
TBRCustomFormArrondie::~TBRCustomFormArrondie() { setProperty(ProprieteFicheEnDestruction, true); }

void TBRCustomFormArrondie::Construire() {
  // While this is set, resizeEvent and HauteurTitreChange skip the full layout, as the builders
  // may change sizes many times. It is cleared before OnCreate, so a handler works on a form that
  // behaves normally.
  FConstruction = true;
  InitialiserApparence();
  // ClassName() must name the final class here, which is why this can't run from the constructor.
  // A derived class without a builder throws, and Fabriquer then deletes the form.
  if (!ClasseDeLaBibliotheque(ClassName()) && !ExecuterConstructeurs(QLatin1String(ClassName()), this))
    throw EResNotFound(Format(ChargerChaine(Constructeurs_RS_RessourceNonTrouvee), {QString::fromLatin1(ClassName())}));
  FConstruction = false;
  if (OnCreate) OnCreate(this);
  Resize();
}

void TBRCustomFormArrondie::InitialiserApparence() {
  setAttribute(Qt::WA_TranslucentBackground, false);
  // The radius and the outline come before SetBorderWidth below, which works out its minimum from
  // them.
  SetRayonCourbure(8);
  ReglerContourFenetre(JeuCouleursSouris().CouleurFoncee);
  resize(LargeurInitiale, HauteurInitiale);
  // Escape closes the form only as long as this handler stays; assigning another OnKeyDown
  // replaces it.
  OnKeyDown = [this](QObject*, QKeyEvent* evenement) {
    if (evenement->key() == Qt::Key_Escape) close();
  };

  // The skinned form gives its own kind of band here; the settings that follow apply to either.
  FPanelTitre = CreerPanelTitre();
  FPanelTitre->setObjectName(QStringLiteral("_BarreDeTitre"));
  FPanelTitre->setParent(this);
  // Mouse events on the band go to the band, not to the form, so eventFilter has to see them first
  // to move the window.
  FPanelTitre->installEventFilter(this);
  FPanelTitre->SetBoutonAide(false);
  FPanelTitre->SetOnClick(btAide, [this](QObject* s) { AideTitre(s); });
  FPanelTitre->SetBoutonFermer(true);
  FPanelTitre->SetOnClick(btFermer, [this](QObject* s) { FermerTitre(s); });
  FPanelTitre->SetBoutonMaximiser(false);
  FPanelTitre->SetOnClick(btMaximiser, [this](QObject* s) { MaximiserTitre(s); });
  FPanelTitre->SetBoutonConfiguration(false);
  FPanelTitre->SetOnClick(btConfiguration, [this](QObject* s) { ConfigurationTitre(s); });
  FPanelTitre->SetImage(nullptr);
  FPanelTitre->SetVertAutoSize(true);
  FPanelTitre->SetVerticalAlignment(taVerticalCenter);
  FPanelTitre->SetBasculeCours(false);
  FPanelTitre->SurHauteurChange = [this](QObject*, int ancienne, int nouvelle) {
    HauteurTitreChange(ancienne, nouvelle);
  };
  // Resize hands the radius and the corners to the band explicitly.
  FPanelTitre->SetParentRayonCourbure(false);
  FPanelTitre->SetParentCoinsArrondis(false);
  FPanelTitre->show();

  FIdentifiantAide.clear();
  FAvecTitre = true;
  FResizeable = false;
  SetColor(JeuCouleursSouris().CouleurLight);
  SetBorderWidth(4);
  // Without tracking, moves arrive only with a button down, and mouseMoveEvent couldn't change the
  // cursor over the edges.
  setMouseTracking(true);
  MettreAJourMarges();
}

TBRCustomPanelTitre* TBRCustomFormArrondie::CreerPanelTitre() {
  return TBRPanelTitre::CreerBandeauFenetre(this, JeuCouleursSouris().CouleurFoncee);
}

void TBRCustomFormArrondie::SetAvecTitre(bool valeur) {
  if (valeur == FAvecTitre) return;
  // Read before the flag changes, because the client height depends on it. The window then takes
  // up the difference: hiding a band of 30 makes it 34 shorter, and the client area keeps its
  // height.
  const int client = ClientHeight();
  FAvecTitre = valeur;
  if (FPanelTitre) FPanelTitre->setVisible(valeur);
  MettreAJourMarges();
  SetClientHeight(client);
  // Called directly because Qt puts off the resize event of a hidden form until it is shown.
  Resize();
  update();
}

void TBRCustomFormArrondie::SetBorderWidth(int largeur) {
  // The border must leave room for the rounded corners: with a radius of 8 and an outline of 1, 1
  // + 2.4 rounds to 3, so a requested 4 is kept and a requested 2 becomes 3.
  const int minimum = int(std::nearbyint(GetLargeurBordure() + GetRayonCourbure() * 0.3));
  FBorderWidth = std::max(largeur, minimum);
  MettreAJourMarges();
}

int TBRCustomFormArrondie::ClientWidth() const { return width() - 2 * FBorderWidth; }

void TBRCustomFormArrondie::SetClientWidth(int largeur) { resize(largeur + 2 * FBorderWidth, height()); }

// A window 300 high with a border of 4 and a band of 30 has a client height of 300 - 38 - 4 = 258.
int TBRCustomFormArrondie::ClientHeight() const { return height() - Geometrie().HautClient() - FBorderWidth; }

void TBRCustomFormArrondie::SetClientHeight(int hauteur) {
  resize(width(), hauteur + Geometrie().HautClient() + FBorderWidth);
}

void TBRCustomFormArrondie::SetColor(TColor couleur) {
  FCouleur = couleur;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, CouleurQt(couleur));
  setPalette(palette);
  update();
}

void TBRCustomFormArrondie::SetIdentifiantAide(const QString& identifiant) {
  FIdentifiantAide = identifiant;
  if (!FPanelTitre) return;
  // Stays empty without an identifier or a help service, which clears the button's hint.
  QString titre;
  if (!identifiant.isEmpty())
    if (const IPtr<IMonsieurFiche> service = ServiceMonsieurFiche()) titre = service->GetTitre(identifiant);
  FPanelTitre->SetHintBoutonAide(titre);
}

TBRFlatBoutonImage* TBRCustomFormArrondie::GetBoutonPersoTitre(const QString& nom) const {
  return FPanelTitre ? FPanelTitre->GetBoutonPerso(nom) : nullptr;
}

void TBRCustomFormArrondie::AjouterBoutonTitre(int position, const QString& nom) {
  if (FPanelTitre) FPanelTitre->AjouterBoutonPerso(position, nom);
  PosterRafraichissementTitre();
}

void TBRCustomFormArrondie::SupprimerBoutonTitre(const QString& nom) {
  if (FPanelTitre) FPanelTitre->SupprimerBoutonPerso(nom);
  PosterRafraichissementTitre();
}

// Rebuilt from the live widget at each call, so the hit test, the margins and the client sizes
// agree on the same figures.
TGeometrieFiche TBRCustomFormArrondie::Geometrie() const {
  TGeometrieFiche g;
  g.Fenetre = size();
  g.BorderWidth = FBorderWidth;
  g.TitreVisible = FPanelTitre && FAvecTitre;
  g.HauteurTitre = FPanelTitre ? FPanelTitre->height() : 0;
  g.Resizeable = FResizeable;
  const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  g.Poignee = QSize(barre, barre);
  return g;
}

int TBRCustomFormArrondie::TesterAtteinte(QPoint pointFenetre) const {
  bool surBouton = false;
  if (FPanelTitre && FAvecTitre) {
    // ControleA is asked in the band's own coordinates. A null answer fails the cast, so isVisible
    // is not reached.
    QWidget* controle = FPanelTitre->ControleA(FPanelTitre->mapFrom(this, pointFenetre));
    surBouton = qobject_cast<TBRFlatBoutonImage*>(controle) && controle->isVisible();
  }
  return ::TesterAtteinte(Geometrie(), pointFenetre, surBouton);
}

void TBRCustomFormArrondie::MettreAJourMarges() {
  const TGeometrieFiche g = Geometrie();
  // A layout set on the form keeps within these margins, clear of the border and the band.
  setContentsMargins(FBorderWidth, g.HautClient(), FBorderWidth, FBorderWidth);
}

void TBRCustomFormArrondie::Resize() {
  SetMAJRegion(true);
  if (FPanelTitre) {
    if (FAvecTitre) {
      FPanelTitre->SetRayonCourbure(GetRayonCourbure());
      FPanelTitre->SetCoinsArrondis(GetCoinsArrondis());
      FPanelTitre->setGeometry(TGeometrieFiche::DecalageTitre, TGeometrieFiche::DecalageTitre,
                               width() - 2 * TGeometrieFiche::DecalageTitre, FPanelTitre->height());
      FPanelTitre->MettreEnPage();
      PosterRafraichissementTitre();
    } else {
      // Hidden by a zero width; the height is kept for when the band is shown again.
      FPanelTitre->setGeometry(0, 0, 0, FPanelTitre->height());
    }
  }
  MettreAJourMarges();
  InvalidateNC();
  update();
  // Fired last, so the handler finds the band and the margins already in place.
  if (OnResize) OnResize(this);
}

void TBRCustomFormArrondie::PosterRafraichissementTitre() {
  // Several requests before the event loop runs give a single refresh.
  if (FRafraichissementPoste) return;
  FRafraichissementPoste = true;
  // Queued, so the refresh runs after the current handler has finished; Qt drops the call if the
  // form is destroyed first.
  QMetaObject::invokeMethod(this, &TBRCustomFormArrondie::RafraichirTitre, Qt::QueuedConnection);
}

void TBRCustomFormArrondie::RafraichirTitre() {
  // Cleared first, so a request made during the refresh can post another.
  FRafraichissementPoste = false;
  if (!FPanelTitre || !FAvecTitre) return;
  FPanelTitre->update();
  if (FPanelTitre->BoutonMaximiser())
    FPanelTitre->AfficherBoutonMaximiser(!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
}

void TBRCustomFormArrondie::HauteurTitreChange(int ancienne, int nouvelle) {
  SetMAJRegion(true);
  // The window follows the band, so the client area keeps its height: a band going from 30 to 40
  // takes a form from 300 to 310.
  resize(width(), height() + nouvelle - ancienne);
  // During building the margins are enough, since Construire ends with a full layout.
  if (!FConstruction && !ChargementEnCours()) Resize();
  else MettreAJourMarges();
}

void TBRCustomFormArrondie::AideTitre(QObject*) {
  // The help service answers when the button is on, an identifier is set and the service exists;
  // OnBoutonAideTitreClick is called only when one of these is missing.
  if (FPanelTitre && FPanelTitre->BoutonAide() && !FIdentifiantAide.isEmpty()) {
    if (const IPtr<IMonsieurFiche> service = ServiceMonsieurFiche()) {
      service->Afficher(FIdentifiantAide);
      PosterRafraichissementTitre();
      return;
    }
  }
  if (OnBoutonAideTitreClick) OnBoutonAideTitreClick(this);
  PosterRafraichissementTitre();
}

void TBRCustomFormArrondie::FermerTitre(QObject*) {
  // The handler may delete the form; the guarded pointer then turns null and close() is not called
  // on a dead object.
  QPointer<TBRCustomFormArrondie> garde(this);
  if (OnBoutonFermerTitreClick) OnBoutonFermerTitreClick(this);
  if (garde) close();
}

void TBRCustomFormArrondie::MaximiserTitre(QObject*) {
  QPointer<TBRCustomFormArrondie> garde(this);
  if (OnBoutonMaximiserTitreClick) OnBoutonMaximiserTitreClick(this);
  if (!garde) return;
  // Read after the handler, so a state it has changed is the one toggled. Minimised counts like
  // maximised and leads back to normal; the other state flags are kept.
  const Qt::WindowStates etat = windowState();
  if (etat & (Qt::WindowMaximized | Qt::WindowMinimized))
    setWindowState(etat & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  else setWindowState(etat | Qt::WindowMaximized);
  if (FPanelTitre && FPanelTitre->BoutonMaximiser())
    FPanelTitre->AfficherBoutonMaximiser(!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
}

void TBRCustomFormArrondie::ConfigurationTitre(QObject*) {
  if (OnBoutonConfigutationTitreClick) OnBoutonConfigutationTitreClick(this);
  PosterRafraichissementTitre();
}

QRect TBRCustomFormArrondie::ZoneTravail() const {
  QScreen* ecran = screen();
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  // An empty rectangle, when there is no screen, makes showEvent leave the size alone.
  return ecran ? ecran->availableGeometry() : QRect();
}

void TBRCustomFormArrondie::Echelonner(int m, int d) {
  if (d == 0 || m == d) return;
  for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The band is placed by Resize, and child windows have positions of their own, so neither is
    // scaled.
    if (enfant == FPanelTitre || enfant->isWindow()) continue;
    const QRect r = enfant->geometry();
    enfant->setGeometry(MulDiv(r.x(), m, d), MulDiv(r.y(), m, d), MulDiv(r.width(), m, d), MulDiv(r.height(), m, d));
    QList<QWidget*> polices = enfant->findChildren<QWidget*>();
    // Only the direct child is moved and resized, but fonts are scaled through its whole subtree,
    // the child itself first.
    polices.prepend(enfant);
    for (QWidget* w : polices) {
      // A descendant without a font of its own inherits the scaled one; scaling it too would apply
      // the factor twice.
      if (!w->testAttribute(Qt::WA_SetFont) && w != enfant) continue;
      QFont police = w->font();
      // A Qt font holds its size in pixels or in points, and pixelSize() is -1 for the latter. The
      // floor of 1 is there because Qt refuses a pixel size of 0.
      if (police.pixelSize() > 0) police.setPixelSize(std::max(1, MulDiv(police.pixelSize(), m, d)));
      else police.setPointSizeF(police.pointSizeF() * m / d);
      w->setFont(police);
    }
  }
  resize(MulDiv(width(), m, d), MulDiv(height(), m, d));
}

void TBRCustomFormArrondie::CommencerDeplacement() {
  QWindow* fenetre = windowHandle();
  // Without a native window, or when the platform declines, the form follows the mouse itself
  // through Glisser; CommencerRetaillage does the same.
  if (!fenetre || !fenetre->startSystemMove()) DebuterGlissement({});
}

void TBRCustomFormArrondie::CommencerRetaillage(Qt::Edges bords) {
  QWindow* fenetre = windowHandle();
  if (!fenetre || !fenetre->startSystemResize(bords)) DebuterGlissement(bords);
}

void TBRCustomFormArrondie::DebuterGlissement(Qt::Edges bords) {
  // Records the press point and the geometry at the start. Each move is computed from these and
  // not from the last position, so stopping at the minimum size leaves no drift. AgirSurAtteinte
  // must have stored the press point first.
  FGlissement = {true, bords, FAppuiGlobal, geometry()};
}

bool TBRCustomFormArrondie::Glisser(const QMouseEvent& evenement) {
  if (!FGlissement.Actif) return false;
  // A move without the left button means its release went unseen, so the slide ends here. True
  // tells the caller that the event is used up.
  if (!(evenement.buttons() & Qt::LeftButton)) {
    FGlissement.Actif = false;
    return true;
  }
  const QPoint delta = evenement.globalPosition().toPoint() - FGlissement.Depart;
  setGeometry(RectangleGlisse(FGlissement.Geometrie, FGlissement.Bords, delta, minimumSize()));
  return true;
}

void TBRCustomFormArrondie::AgirSurAtteinte(int code, QPoint positionGlobale) {
  FAppuiGlobal = positionGlobale;
  if (code == HTOBJECT) CommencerDeplacement();
  else if (const Qt::Edges bords = BordsDe(code)) CommencerRetaillage(bords);
}

void TBRCustomFormArrondie::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // The background goes first, as the outline is drawn over it.
  peintre.fillRect(rect(), CouleurQt(FCouleur));
  AppliquerArrondis(true, &peintre, FRegionFenetre, rect(), true);
}

void TBRCustomFormArrondie::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  if (!FConstruction) Resize();
}

void TBRCustomFormArrondie::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // Comes before the measuring below, so a size set by the handler is taken into account.
  if (OnShow) OnShow(this);
  const QRect zone = ZoneTravail();
  if (zone.isEmpty() || width() <= 0 || height() <= 0) return;
  // The tighter direction decides, as a whole percentage: a form of 1600 by 1000 in an area of
  // 1280 by 1000 gives 80 and shrinks to 1280 by 800. A form that fits gives 100 or more and is
  // left alone.
  const int p = std::min(zone.width() * 100 / width(), zone.height() * 100 / height());
  if (p < 100) Echelonner(p, 100);
}

void TBRCustomFormArrondie::keyPressEvent(QKeyEvent* evenement) {
  if (OnKeyDown) {
    // Run from a copy, since the handler may replace OnKeyDown or destroy the form while it runs.
    // The base class gets the key only when no handler is set.
    const TEvenementTouche evenementTouche = OnKeyDown;
    evenementTouche(this, evenement);
    return;
  }
  QWidget::keyPressEvent(evenement);
}

void TBRCustomFormArrondie::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) {
    const int code = TesterAtteinte(evenement->position().toPoint());
    // Only the free band and the resize zones are taken; a press elsewhere goes on to the base
    // class.
    if (code == HTOBJECT || BordsDe(code)) {
      AgirSurAtteinte(code, evenement->globalPosition().toPoint());
      return;
    }
  }
  QWidget::mousePressEvent(evenement);
}

void TBRCustomFormArrondie::mouseReleaseEvent(QMouseEvent* evenement) {
  if (FGlissement.Actif && evenement->button() == Qt::LeftButton) FGlissement.Actif = false;
  QWidget::mouseReleaseEvent(evenement);
}

void TBRCustomFormArrondie::mouseMoveEvent(QMouseEvent* evenement) {
  // During a slide the cursor keeps its shape, whatever zone the pointer crosses.
  if (Glisser(*evenement)) return;
  switch (TesterAtteinte(evenement->position().toPoint())) {
    case HTLEFT:
    case HTRIGHT: setCursor(Qt::SizeHorCursor); break;
    case HTTOP:
    case HTBOTTOM: setCursor(Qt::SizeVerCursor); break;
    case HTBOTTOMRIGHT: setCursor(Qt::SizeFDiagCursor); break;
    default: unsetCursor(); break;
  }
  QWidget::mouseMoveEvent(evenement);
}

void TBRCustomFormArrondie::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // The platform can change the window state without the title button, so the button is brought up
  // to date from here too.
  if (evenement->type() == QEvent::WindowStateChange) PosterRafraichissementTitre();
}

bool TBRCustomFormArrondie::eventFilter(QObject* objet, QEvent* evenement) {
  // A press on the band off its buttons: the window moves, or, at its edges, resizes.
  const QEvent::Type type = evenement->type();
  if (objet == FPanelTitre &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    switch (type) {
      case QEvent::MouseButtonPress:
        if (souris->button() == Qt::LeftButton) {
          // The press is in the band's coordinates and the hit test wants the form's. Returning
          // true keeps a press that starts a move or resize from reaching the band.
          const int code = TesterAtteinte(FPanelTitre->mapTo(this, souris->position().toPoint()));
          if (code == HTOBJECT || BordsDe(code)) {
            AgirSurAtteinte(code, souris->globalPosition().toPoint());
            return true;
          }
        }
        break;
      case QEvent::MouseMove:
        // After a press on the band Qt sends it the moves and the release too, so a slide begun
        // there has to be followed and ended here.
        if (Glisser(*souris)) return true;
        break;
      case QEvent::MouseButtonRelease:
        if (FGlissement.Actif && souris->button() == Qt::LeftButton) {
          FGlissement.Actif = false;
          return true;
        }
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

// Skinned rounded form.

TBRSkinFormArrondie::TBRSkinFormArrondie(QWidget* parent)
    : TBRCustomFormArrondie(parent), TImplementeSkinnable<TBRCustomSkinnable>(this) {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &TBRSkinFormArrondie::SuivreActivation);
}

void TBRSkinFormArrondie::InitialiserApparence() {
  TBRCustomFormArrondie::InitialiserApparence();
  // An override of CreerPanelTitre may return another kind of band. It is refused here because
  // PanelTitreDlg casts without checking.
  if (!dynamic_cast<TBRSkinPanelTitreDlg*>(PanelTitre()))
    throw EInvalidCast(Format(ChargerChaine(FormArrondie_RS_BandeauIncorrect),
                              {QString::fromLatin1(ClassName()), QString::fromLatin1(PanelTitre()->ClassName())}));
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });
  setMinimumSize(100, 100);
}

TBRCustomPanelTitre* TBRSkinFormArrondie::CreerPanelTitre() {
  // Runs before the builders, so a handler that a builder assigns is not lost.
  OnPostInitSkinData = nullptr;
  return new TBRSkinPanelTitreDlg(this);
}

void TBRSkinFormArrondie::InitialiserSkin(TBRbsSkinData* skinData) {
  SetColor(skinData->SkinJeuxCouleurs().CouleurLight);
  GetCouleurBordure()->SetCouleurActive(skinData->SkinJeuxCouleurs().CouleurFoncee);
  update();
  // Called after the colours are set, so the handler can override them.
  if (OnPostInitSkinData) OnPostInitSkinData(skinData);
}

TBRSkinPanelTitreDlg* TBRSkinFormArrondie::PanelTitreDlg() const {
  return static_cast<TBRSkinPanelTitreDlg*>(PanelTitre());
}

QString TBRSkinFormArrondie::Caption() const { return PanelTitre() ? PanelTitre()->Caption() : QString(); }

void TBRSkinFormArrondie::SetCaption(const QString& caption) {
  if (PanelTitre()) PanelTitre()->SetCaption(caption);
  // The band shows its own caption; the platform takes the name for its window lists from the
  // window title.
  setWindowTitle(caption);
  PosterRafraichissementTitre();
}

bool TBRSkinFormArrondie::Aide() const { return PanelTitre() && PanelTitre()->BoutonAide(); }

void TBRSkinFormArrondie::SetAide(bool valeur) {
  if (PanelTitre()) PanelTitre()->SetBoutonAide(valeur);
  // Setting the same identifier again refreshes the help button's hint.
  SetIdentifiantAide(IdentifiantAide());
  PosterRafraichissementTitre();
}

bool TBRSkinFormArrondie::Configuration() const { return PanelTitre() && PanelTitre()->BoutonConfiguration(); }

void TBRSkinFormArrondie::SetConfiguration(bool valeur) {
  if (PanelTitre()) PanelTitre()->SetBoutonConfiguration(valeur);
  PosterRafraichissementTitre();
}

bool TBRSkinFormArrondie::Maximiser() const { return PanelTitre() && PanelTitre()->BoutonMaximiser(); }

void TBRSkinFormArrondie::SetMaximiser(bool valeur) {
  if (PanelTitre()) PanelTitre()->SetBoutonMaximiser(valeur);
  PosterRafraichissementTitre();
}

bool TBRSkinFormArrondie::Fermer() const { return PanelTitre() && PanelTitre()->BoutonFermer(); }

void TBRSkinFormArrondie::SetFermer(bool valeur) {
  if (PanelTitre()) PanelTitre()->SetBoutonFermer(valeur);
  PosterRafraichissementTitre();
}

void TBRSkinFormArrondie::SetImage(const TGraphique* image) {
  if (PanelTitre()) PanelTitre()->SetImage(image);
  PosterRafraichissementTitre();
}

bool TBRSkinFormArrondie::DblClickTitreMaximiser() const {
  // True for any double-click handler on the band, not only the one installed by the setter.
  return PanelTitre() && static_cast<bool>(PanelTitre()->OnDblClick);
}

void TBRSkinFormArrondie::SetDblClickTitreMaximiser(bool valeur) {
  if (!PanelTitre()) return;
  // The qualified call stays on the base form's maximising, even where a derived class has its
  // own.
  if (valeur) PanelTitre()->OnDblClick = [this](QObject* s) { TBRCustomFormArrondie::MaximiserTitre(s); };
  else PanelTitre()->OnDblClick = nullptr;
}

void TBRSkinFormArrondie::SuivreActivation() {
  if (TBRSkinPanelTitreDlg* bandeau = PanelTitreDlg()) {
    // Active needs both this window in front and the application itself active, hence the two
    // signals that lead here. The band is told only of a change.
    const bool active = isActiveWindow() && QApplication::applicationState() == Qt::ApplicationActive;
    if (bandeau->Active() != active) bandeau->SetActive(active);
  }
}

void TBRSkinFormArrondie::changeEvent(QEvent* evenement) {
  TBRCustomFormArrondie::changeEvent(evenement);
  if (evenement->type() == QEvent::ActivationChange) SuivreActivation();
}

QWidget* ChercherFiche(const QString& nom) {
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    // Windows marked as being destroyed are passed over, so the caller doesn't get one on its way
    // out. The name is compared without regard to case, and the first match wins.
    if (!fenetre->isWindow() || fenetre->property(ProprieteFicheEnDestruction).toBool()) continue;
    if (fenetre->property(ProprieteEnDestruction).toBool()) continue;
    if (fenetre->objectName().compare(nom, Qt::CaseInsensitive) == 0) return fenetre;
  }
  return nullptr;
}
