/*
 * Shows rich text in a QTextBrowser whose own scroll bars are switched off but still hold the
 * offsets, mirrored by two skinned bars. ChargerRessource makes the controls, then
 * InitialiserCadre wires them and raises FInitialise, before which the sizing methods do nothing.
 * A new page size goes through AjusterALaPage to the frame or its box, then DimensionnerAuCadre
 * measures the result and MAJBarres decides on the bars. Clicked links come back through
 * OuvrirLien. The RTF folder and the link opener are shared by the whole process.
 */
#include "controls/editeur/CadreEditeur.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QScrollBar>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "controls/rtf/TexteRiche.h"

namespace {

QString& RepertoireRTFProcessus() {
  static QString dossier;
  return dossier;
}

}  // namespace

QString TBRSkinCadreEditeur::RepertoireRTF() { return RepertoireRTFProcessus(); }

void TBRSkinCadreEditeur::SetRepertoireRTF(const QString& dossier) { RepertoireRTFProcessus() = dossier; }

bool TBRSkinCadreEditeur::NomFichierValide(const QString& nom) {
  // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
  return !nom.isEmpty() && !nom.contains(u'/') && !nom.contains(u'\\') && !nom.contains(QLatin1String(".."));
}

bool TBRSkinCadreEditeur::LienAOuvrir(const QString& lien, QUrl* url) {
  const QUrl candidat(lien.trimmed(), QUrl::StrictMode);
  const QString schema = candidat.scheme().toLower();
  // A host is required, so "http:" alone is refused, as is a mailto link. The output URL is
  // written only on success.
  const bool ouvrir = candidat.isValid() && (schema == u"http" || schema == u"https") && !candidat.host().isEmpty();
  if (ouvrir && url) *url = candidat;
  return ouvrir;
}

// Returns the stored function by reference, so assigning to the result replaces the opener for all
// frames.
std::function<bool(const QUrl&)>& TBRSkinCadreEditeur::OuvreurLiens() {
  static std::function<bool(const QUrl&)> ouvreur = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return ouvreur;
}

TBRSkinCadreEditeur::TBRSkinCadreEditeur(QWidget* parent) : TBRFrame(parent) {}

bool TBRSkinCadreEditeur::ChargerRessource() {
  CreerControles();
  return true;
}

void TBRSkinCadreEditeur::Construire() {
  TBRFrame::Construire();
  // InitialiserCadre uses the editor and the bars without testing them, so CreerControles must
  // have run by the time the inherited Construire returns.
  InitialiserCadre();
}

void TBRSkinCadreEditeur::CreerControles() {
  resize(LargeurInitiale, HauteurInitiale);
  setFocusPolicy(Qt::TabFocus);
  FEditeur = new QTextBrowser(this);
  FEditeur->setObjectName(QStringLiteral("Editeur"));
  FEditeur->setFrameShape(QFrame::NoFrame);
  FEditeur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FEditeur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FEditeur->document()->setDocumentMargin(0);
  // The browser must not follow links itself; it still emits anchorClicked, which leads to
  // OuvrirLien and its check.
  FEditeur->setOpenLinks(false);
  FEditeur->setOpenExternalLinks(false);
  QPalette palette = FEditeur->palette();
  palette.setColor(QPalette::Base, Qt::white);
  FEditeur->setPalette(palette);
  connect(FEditeur, &QTextBrowser::anchorClicked, this, &TBRSkinCadreEditeur::OuvrirLien);
  FScrollBarHor = new TBRbsSkinScrollBar(Qt::Horizontal, this);
  FScrollBarHor->setObjectName(QStringLiteral("FScrollBarHor"));
  FScrollBarVert = new TBRbsSkinScrollBar(Qt::Vertical, this);
  FScrollBarVert->setObjectName(QStringLiteral("FScrollBarVert"));
}

void TBRSkinCadreEditeur::InitialiserCadre() {
  FHauteurDocument = 1;
  FScrollBarHor->hide();
  FScrollBarVert->hide();
  FMajVerticale = FMajHorizontale = false;
  FEditeur->move(0, 0);
  FEditeur->verticalScrollBar()->setValue(0);
  FEditeur->horizontalScrollBar()->setValue(0);
  FEntete = {TDispositionCadreEditeur::TwipsDepuisPixels(width(), PointsParPouce()),
             TDispositionCadreEditeur::TwipsDepuisPixels(height(), PointsParPouce()), 0, 0, 0, 0};
  FScrollBarVert->OnChange = [this](TBRbsSkinScrollBar* barre) {
    // The guard is up while the code itself moves the bar; without it the bar's change would be
    // sent back to the editor it was just copied from.
    if (!FMajVerticale) FEditeur->verticalScrollBar()->setValue(barre->Position());
  };
  FScrollBarHor->OnChange = [this](TBRbsSkinScrollBar* barre) {
    if (!FMajHorizontale) FEditeur->horizontalScrollBar()->setValue(barre->Position());
  };
  connect(FEditeur->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SuivreEditeur(); });
  connect(FEditeur->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SuivreEditeur(); });
  // Tied to the layout of this very document: the loading methods fill the document in place, and
  // giving the editor another one would lose this connection.
  connect(FEditeur->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
    const int hauteur = HauteurDocument();
    // Same height: the bars' range still holds and only their positions are refreshed.
    if (hauteur == FHauteurDocument) return SuivreEditeur();
    FHauteurDocument = hauteur;
    MAJBarres();
  });
  // Raised once the controls are wired and before DimensionnerAuCadre, which returns at once
  // without it.
  FInitialise = true;
  SetMode(TBRModeEditeur::BRMVisualisation);
  FTypeEditeur = TBRTypeEditeur::BRAucun;
  FFichierRTF.clear();
  DimensionnerAuCadre();
}

// At least 1, since the value serves in the conversions between twips and pixels. The vertical
// resolution is used for widths too.
int TBRSkinCadreEditeur::PointsParPouce() const { return std::max(1, logicalDpiY()); }

int TBRSkinCadreEditeur::HauteurDocument() const {
  return FEditeur ? qRound(FEditeur->document()->size().height()) : 1;
}

void TBRSkinCadreEditeur::SetMode(TBRModeEditeur mode) {
  FMode = mode;
  if (!FEditeur) return;
  if (mode == TBRModeEditeur::BRMConception) {
    // setReadOnly resets the interaction flags in Qt, so the flags are set after it, here and in
    // the other branch.
    FEditeur->setReadOnly(false);
    FEditeur->setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
    FEditeur->setFocusPolicy(Qt::StrongFocus);
    FEditeur->viewport()->setCursor(Qt::IBeamCursor);
  } else {
    // No selection, no caret, no focus: only the links answer.
    FEditeur->setReadOnly(true);
    FEditeur->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    FEditeur->setFocusPolicy(Qt::NoFocus);
    FEditeur->viewport()->setCursor(Qt::ArrowCursor);
  }
}

void TBRSkinCadreEditeur::SetFichierRTF(const QString& nom) {
  FFichierRTF = nom;
  // An empty name forgets the sheet but leaves the text in the editor as it is.
  if (!nom.isEmpty()) {
    const QString dossier = RepertoireRTF();
    const QString chemin =
        dossier.isEmpty() || !NomFichierValide(nom) ? QString() : QDir(dossier).filePath(nom + QStringLiteral(".rtf"));
    QFile fichier(chemin);
    // Tested in this order so that no file is touched without a path. On failure the name is
    // cleared, so an empty FichierRTF() after a non-empty name tells the caller that the sheet was
    // not loaded.
    if (chemin.isEmpty() || !fichier.exists() || !fichier.open(QIODevice::ReadOnly) ||
        !TTexteRiche::Lire(fichier.readAll(), *FEditeur->document()))
      FFichierRTF.clear();
  }
  AjusterALaPage();
  update();
}

void TBRSkinCadreEditeur::SetEntete(const TEntetePage& entete) {
  FEntete = entete;
  AjusterALaPage();
}

QByteArray TBRSkinCadreEditeur::GetContenuRTF() const { return TTexteRiche::Ecrire(*FEditeur->document()); }

bool TBRSkinCadreEditeur::SetContenuRTF(const QByteArray& rtf) {
  if (!TTexteRiche::Lire(rtf, *FEditeur->document())) return false;
  MAJBarres();
  return true;
}

void TBRSkinCadreEditeur::DimensionnerAuCadre() {
  if (!FInitialise) return;
  FScrollBarHor->hide();
  FScrollBarVert->hide();
  // Back to the state without bars, so that MAJBarres treats bars still needed as newly appeared,
  // shrinks the editor again and places them for the new size.
  FBarresVisibles = false;
  const int W = width();
  const int H = height();
  constexpr int B = TDispositionCadreEditeur::LargeurBarre;
  FScrollBarVert->setGeometry(W - B, 0, B, H);
  FScrollBarHor->setGeometry(0, H - B, W, B);
  FHauteurPage = TDispositionCadreEditeur::TwipsDepuisPixels(H, PointsParPouce());
  FLargeurPage = TDispositionCadreEditeur::TwipsDepuisPixels(W, PointsParPouce());
  // The page follows the frame: its width and height are overwritten here, the margins kept. At 96
  // pixels per inch a twip is a fifteenth of a pixel, so a frame 422 wide makes a page of 6330.
  FEntete.Largeur = FLargeurPage;
  FEntete.Hauteur = FHauteurPage;
  FEditeur->resize(W, H);
  // Measured after the editor is resized, because the width decides where lines wrap and so how
  // tall the text is.
  FHauteurDocument = HauteurDocument();
  MAJBarres();
}

void TBRSkinCadreEditeur::MAJBarres() {
  if (!FInitialise) return;
  const TPlanBarresEditeur plan = TDispositionCadreEditeur::Plan(size(), FHauteurDocument, FHauteurPage);
  const bool apparues = plan.Barres && !FBarresVisibles;
  if (plan.Barres != FBarresVisibles) {
    // Recorded before the editor is resized: the resize can reflow the text and re-enter this
    // method through documentSizeChanged, and the nested call must find the new state.
    FBarresVisibles = plan.Barres;
    FEditeur->resize(plan.Editeur);
    FScrollBarVert->setVisible(plan.Barres);
    FScrollBarHor->setVisible(plan.Barres);
  }
  if (!plan.Barres) return;
  // The bars are placed only when they appear; a change of the frame's size passes through
  // DimensionnerAuCadre, which hides them first.
  if (apparues) {
    FScrollBarVert->setGeometry(plan.BarreVerticale);
    FScrollBarHor->setGeometry(plan.BarreHorizontale);
  }
  // Range and page are set before the position, which is read from the editor's own bar. The guard
  // covers the whole update, as any of these calls may move the bar.
  FMajVerticale = true;
  FScrollBarVert->setMinimum(0);
  FScrollBarVert->setMaximum(plan.MaximumVertical);
  // Qt's bar has one page step, its page and its large change at once: the
  // page (a large change of the page's height in twips would jump past it).
  FScrollBarVert->SetPageSize(plan.PageVerticale);
  FScrollBarVert->SetSmallChange(plan.PageVerticale);
  FScrollBarVert->SetPosition(FEditeur->verticalScrollBar()->value());
  FMajVerticale = false;
  FMajHorizontale = true;
  FScrollBarHor->setMaximum(plan.MaximumHorizontal);
  FScrollBarHor->SetPageSize(plan.PageHorizontale);
  FScrollBarHor->SetPosition(FEditeur->horizontalScrollBar()->value());
  FMajHorizontale = false;
}

void TBRSkinCadreEditeur::SuivreEditeur() {
  // The way from editor to bars, for scrolling by wheel, keyboard or caret; with no bars shown
  // there is nothing to follow.
  if (!FInitialise || !FBarresVisibles) return;
  FMajVerticale = true;
  FScrollBarVert->SetPosition(FEditeur->verticalScrollBar()->value());
  FMajVerticale = false;
  FMajHorizontale = true;
  FScrollBarHor->SetPosition(FEditeur->horizontalScrollBar()->value());
  FMajHorizontale = false;
}

void TBRSkinCadreEditeur::AjusterALaPage() {
  if (!FInitialise) return;
  // Taken before any resize: resizing the frame runs DimensionnerAuCadre, which rewrites the width
  // and height in FEntete.
  const QSize page(TDispositionCadreEditeur::PixelsDepuisTwips(FEntete.Largeur, PointsParPouce()),
                   TDispositionCadreEditeur::PixelsDepuisTwips(FEntete.Hauteur, PointsParPouce()));
  FEditeur->resize(page);
  if (FTypeEditeur == TBRTypeEditeur::BRAucun) {
    resize(page);
  } else if (TBRCustomBoiteDeDialogue* boite = TrouverBoiteDeDialogue(this)) {
    boite->SetClientWidth(page.width());
    boite->SetClientHeight(page.height());
  }
  // Called directly because a frame already at this size gets no resize event. It also brings the
  // page back to the frame's real size when no box was found.
  DimensionnerAuCadre();
}

void TBRSkinCadreEditeur::resizeEvent(QResizeEvent* evenement) {
  TBRFrame::resizeEvent(evenement);
  DimensionnerAuCadre();
}

void TBRSkinCadreEditeur::OuvrirLien(const QUrl& lien) {
  QUrl url;
  // The opener can be replaced by an empty function, and calling that would throw.
  if (LienAOuvrir(lien.toString(), &url) && OuvreurLiens()) OuvreurLiens()(url);
}
