/*
 * Builds a multi-line entry field from a memo, two skinned scroll bars and the panel around them,
 * and applies the limits on its text. Keys and pastes are put to TReglesLignesMemo before they
 * change the text; lines set by the program beyond the limit are cut afterwards, from textChanged.
 * The memo's own Qt scroll bars stay the reference: MettreAJourBarres works out the skinned bars
 * from them, and the skinned bars' OnChange writes back to them. FEnMiseAJour, raised during an
 * update, stops these two paths from feeding each other.
 */
#include "lists/memo/SkinMemoScrollBars.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/PaletteSysteme.h"
#include "controls/skin/BRbsSkinData.h"
#include "foundation/application/MessageSimple.h"

TMemoArrondi::TMemoArrondi(QWidget* parent) : TBRSkinMemo(parent) {
  // The panel draws the outline.
  SetBordure(false);
  setAcceptDrops(false);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    RespecterNombreLignes();
    MettreAJourBarres();
    viewport()->update();
  });
  for (QScrollBar* barre : {verticalScrollBar(), horizontalScrollBar()}) {
    connect(barre, &QScrollBar::valueChanged, this, [this] { MettreAJourBarres(); });
    connect(barre, &QScrollBar::rangeChanged, this, [this] { MettreAJourBarres(); });
  }
}

TMemoArrondi::~TMemoArrondi() {
  // The base destructors run after this class's members are gone, and a signal they cause would
  // still run the lambdas. A skinned bar may already be destroyed, which its QPointer shows; one
  // that remains must not keep a callback to this memo.
  disconnect(this, nullptr, this, nullptr);
  disconnect(verticalScrollBar(), nullptr, this, nullptr);
  disconnect(horizontalScrollBar(), nullptr, this, nullptr);
  if (FBarreVerticale) FBarreVerticale->OnChange = nullptr;
  if (FBarreHorizontale) FBarreHorizontale->OnChange = nullptr;
}

void TMemoArrondi::LierBarre(QPointer<TBRbsSkinScrollBar>& lien, TBRbsSkinScrollBar* barre, bool verticale) {
  if (lien && lien != barre) lien->OnChange = nullptr;
  lien = barre;
  if (barre) {
    // The reset comes before OnChange is set, so it cannot scroll the memo to the top through the
    // new callback. A null bar only drops the link.
    barre->setRange(0, 0);
    barre->SetPosition(0);
    barre->OnChange = [this, verticale](TBRbsSkinScrollBar* source) {
      if (FEnMiseAJour) return;
      (verticale ? verticalScrollBar() : horizontalScrollBar())->setValue(source->Position());
      viewport()->update();
    };
  }
  MettreAJourBarres();
}

void TMemoArrondi::LierBarreVerticale(TBRbsSkinScrollBar* barre) { LierBarre(FBarreVerticale, barre, true); }

void TMemoArrondi::LierBarreHorizontale(TBRbsSkinScrollBar* barre) { LierBarre(FBarreHorizontale, barre, false); }

void TMemoArrondi::SetNombreMaxLignes(int nombre) {
  // A negative number becomes 0, no limit. A lower limit cuts the present text at once, unlike the
  // limit of characters per line.
  FLimites.NombreMaxLignes = std::max(0, nombre);
  RespecterNombreLignes();
}

void TMemoArrondi::MettreAJourBarres() {
  if (FEnMiseAJour) return;
  FEnMiseAJour = true;
  const QScrollBar* h = horizontalScrollBar();
  TMesuresMemo m;
  // isHidden, not isVisible: a memo whose window is not shown yet still counts as visible, so its
  // bars are worked out beforehand.
  m.MemoVisible = !isHidden();
  m.HauteurClient = viewport()->height();
  m.HauteurWq = QFontMetrics(font()).size(0, QStringLiteral("Wq")).height();
  m.Lignes = NombreLignes();
  m.PremiereVisible = verticalScrollBar()->value();
  // Qt's maximum is the last position, without the page; the rules want it with the page. A
  // maximum of 80 and a page of 200 give 280.
  m.MaximumHorizontal = h->maximum() + h->pageStep();
  m.PageHorizontale = h->pageStep();
  m.PositionHorizontale = h->value();
  bool visibiliteChangee = false;
  auto appliquer = [&](TBRbsSkinScrollBar* barre, const TEtatBarre& etat) {
    if (!barre) return;
    barre->setRange(etat.Minimum, etat.Maximum);
    barre->SetPageSize(etat.Page);
    barre->SetPosition(etat.Position);
    barre->setEnabled(etat.Enabled);
    // Equality means that the bar is not in the state wanted: hidden while it must show, or shown
    // while it must hide.
    if (barre->isHidden() == etat.Visible) {
      barre->setVisible(etat.Visible);
      visibiliteChangee = true;
    }
  };
  appliquer(FBarreVerticale, TReglesBarresMemo::Verticale(FScrollBars, FScrollBarsTjsVisible, m));
  appliquer(FBarreHorizontale, TReglesBarresMemo::Horizontale(FScrollBars, FScrollBarsTjsVisible, m));
  // Called with FEnMiseAJour still raised: Disposer may resize the memo, whose resizeEvent would
  // otherwise start a new update inside this one.
  if (SurBarresMisesAJour) SurBarresMisesAJour(visibiliteChangee);
  FEnMiseAJour = false;
}

void TMemoArrondi::RespecterNombreLignes() {
  if (FEnLimitation || FLimites.NombreMaxLignes <= 0 || document()->blockCount() <= FLimites.NombreMaxLignes) return;
  // Text set by the program: the lines beyond the limit go, with the line break before them.
  FEnLimitation = true;
  QTextCursor curseur(document());
  // Blocks are numbered from 0: with a limit of 3, the cut starts at the end of block 2 and runs
  // to the end of the document. The removal emits textChanged, and FEnLimitation turns back the
  // call that follows from it.
  curseur.setPosition(document()->findBlockByNumber(FLimites.NombreMaxLignes - 1).position());
  curseur.movePosition(QTextCursor::EndOfBlock);
  curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  curseur.removeSelectedText();
  FEnLimitation = false;
}

void TMemoArrondi::PositionCurseur(int& ligne, int& colonne) const {
  const int debut = textCursor().selectionStart();
  const QTextBlock bloc = document()->findBlock(debut);
  ligne = bloc.blockNumber();
  colonne = debut - bloc.position();
}

void TMemoArrondi::PlacerCurseur(int ligne, bool finDeLigne) {
  const QTextBlock bloc = document()->findBlockByNumber(ligne);
  if (!bloc.isValid()) return;
  QTextCursor curseur = textCursor();
  // A block's length counts its separator: "abc" has length 4, so its end is position + 3.
  curseur.setPosition(finDeLigne ? bloc.position() + bloc.length() - 1 : bloc.position());
  setTextCursor(curseur);
}

void TMemoArrondi::Montrer(const QString& message) {
  if (message.isEmpty()) return;
  AfficherMessageSimple(true, message, QString(), GenreMessage::Information, BoutonsMessage::Fermer, this);
}

void TMemoArrondi::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  const bool saut = touche == Qt::Key_Return || touche == Qt::Key_Enter;
  const QTextCursor curseur = textCursor();
  const bool selection = curseur.hasSelection();
  // The ignored event goes on to the parent widget, so Enter can serve the window instead of the
  // text.
  if (saut && !FWantReturns) {
    evenement->ignore();
    return;
  }
  if (!isReadOnly()) {
    int ligne = 0, colonne = 0;
    PositionCurseur(ligne, colonne);
    const QStringList lignes = Lines();
    TDecisionMemo decision;
    const QString texte = evenement->text();
    const bool imprimable = !texte.isEmpty() && texte[0].unicode() >= 32 && !(evenement->modifiers() & Qt::ControlModifier);
    if (saut) {
      decision = TReglesLignesMemo::Caractere(FLimites, lignes, ligne, colonne, QChar(13));
    } else if (touche == Qt::Key_Backspace && !selection) {
      decision = TReglesLignesMemo::Caractere(FLimites, lignes, ligne, colonne, QChar(8));
    } else if (touche == Qt::Key_Delete && !selection) {
      decision = TReglesLignesMemo::Suppression(FLimites, lignes, ligne, colonne);
    } else if (imprimable) {
      // Over a selection, the line it leaves is checked; typing shows nothing.
      decision = selection ? TReglesLignesMemo::Collage(FLimites, Text(), curseur.selectionStart(),
                                                        curseur.selectionEnd(), texte)
                           : TReglesLignesMemo::Caractere(FLimites, lignes, ligne, colonne, texte[0]);
      decision.Message.clear();
    }
    // characterCount includes the final separator, hence the - 1. With a limit of 10 and 10
    // characters, one more is refused; with 2 of them selected, 10 - 2 + 1 = 9 passes.
    const int longueur = document()->characterCount() - 1;
    if (!decision.Refuse && FMaxLength > 0 && (saut || imprimable) &&
        longueur - (curseur.selectionEnd() - curseur.selectionStart()) + 1 > FMaxLength)
      decision.Refuse = true;
    if (decision.Refuse) {
      // An accepted event does not reach the parent, and without the base call the text stays as
      // it is; a refused line break may still move the caret.
      evenement->accept();
      Montrer(decision.Message);
      if (decision.LigneCurseur >= 0) PlacerCurseur(decision.LigneCurseur, decision.FinDeLigne);
      MettreAJourBarres();
      return;
    }
  }
  TBRSkinMemo::keyPressEvent(evenement);
  MettreAJourBarres();
}

void TMemoArrondi::insertFromMimeData(const QMimeData* source) {
  if (FInterdireEvenementColler || isReadOnly() || !source || !source->hasText()) return;
  QString texte = source->text();
  if (texte.isEmpty()) return;
  // Done here as well as in Collage, because this text is the one truncated and inserted: a "\r\n"
  // would count for two characters against FMaxLength.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(u'\r', u'\n');
  QTextCursor curseur = textCursor();
  const TDecisionMemo decision =
      TReglesLignesMemo::Collage(FLimites, Text(), curseur.selectionStart(), curseur.selectionEnd(), texte);
  if (decision.Refuse) {
    // Nothing changes, the selection included.
    Montrer(decision.Message);
    return;
  }
  if (FMaxLength > 0) {
    // The total length cuts the paste where the other limits refuse it whole, and those were
    // checked on the uncut text. With a limit of 10, 8 characters and 3 of them selected, 10 - 8 +
    // 3 = 5 characters go in.
    const int reste = FMaxLength - (document()->characterCount() - 1) + (curseur.selectionEnd() - curseur.selectionStart());
    texte.truncate(std::max(0, reste));
  }
  curseur.insertText(texte);
  setTextCursor(curseur);
  ensureCursorVisible();
  MettreAJourBarres();
}

void TMemoArrondi::mouseReleaseEvent(QMouseEvent* evenement) {
  TBRSkinMemo::mouseReleaseEvent(evenement);
  MettreAJourBarres();
}

void TMemoArrondi::resizeEvent(QResizeEvent* evenement) {
  TBRSkinMemo::resizeEvent(evenement);
  MettreAJourBarres();
}

void TMemoArrondi::showEvent(QShowEvent* evenement) {
  TBRSkinMemo::showEvent(evenement);
  MettreAJourBarres();
}

void TMemoArrondi::hideEvent(QHideEvent* evenement) {
  TBRSkinMemo::hideEvent(evenement);
  MettreAJourBarres();
}

TBRSkinMemoScrollBars::TBRSkinMemoScrollBars(QWidget* parent)
    : TBRPanelArrondi(parent), TImplementeSkinnable(this), FCouleurMemo(PaletteSysteme::clWindow) {
  SetCaption(QString());
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });
  SetParentRayonCourbure(false);
  SetParentCoinsArrondis(false);
  SetCoinsArrondis(TousLesCoins);
  SetRayonCourbure(2);
  SetBordure(true);
  SetLargeurBordure(1);
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  GetCouleurBordure()->SetCouleurActive(gris);
  GetCouleurBordure()->SetCouleurInactive(gris);

  FBarreHorizontale = new TBRbsSkinScrollBar(Qt::Horizontal, this);
  FBarreHorizontale->setObjectName(QStringLiteral("FHScroll"));
  FBarreVerticale = new TBRbsSkinScrollBar(Qt::Vertical, this);
  FBarreVerticale->setObjectName(QStringLiteral("FVScroll"));
  for (TBRbsSkinScrollBar* barre : {FBarreHorizontale, FBarreVerticale}) {
    barre->setFocusPolicy(Qt::NoFocus);
    barre->hide();
  }
  FMemo = new TMemoArrondi(this);
  SetCouleurMemo(FCouleurMemo);
  FMemo->installEventFilter(this);
  FMemo->OnChange = [this](QObject*) {
    if (OnChange) OnChange(this);
  };
  FMemo->OnPopup = [this](QObject* menu) {
    if (OnPopup) OnPopup(menu);
  };
  // Set once both bars and the memo exist, since Disposer uses all three and linking a bar
  // triggers it at once.
  FMemo->SurBarresMisesAJour = [this](bool) { Disposer(); };
  FMemo->LierBarreHorizontale(FBarreHorizontale);
  FMemo->LierBarreVerticale(FBarreVerticale);
}

TBRSkinMemoScrollBars::~TBRSkinMemoScrollBars() {
  // The children are destroyed by the base class, after this panel's own members, so what the memo
  // still emits then must not reach the panel. The memo has to be alive here: nothing else may
  // delete it.
  FMemo->removeEventFilter(this);
  FMemo->SurBarresMisesAJour = nullptr;
  FMemo->OnChange = nullptr;
  FMemo->OnPopup = nullptr;
}

void TBRSkinMemoScrollBars::InitialiserSkin(TBRbsSkinData* skinData) {
  if (skinData) SetColor(skinData->SkinJeuxCouleurs().CouleurMoyen1);
}

void TBRSkinMemoScrollBars::SetWordWrap(bool valeur) {
  FMemo->setLineWrapMode(valeur ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  FMemo->MettreAJourBarres();
}

void TBRSkinMemoScrollBars::SetCouleurMemo(TColor couleur) {
  FCouleurMemo = couleur;
  QPalette palette = FMemo->palette();
  palette.setColor(QPalette::Base, CouleurQt(PaletteSysteme::EnRGB(couleur)));
  FMemo->setPalette(palette);
}

void TBRSkinMemoScrollBars::SetAlignment(Qt::Alignment alignement) {
  FAlignment = alignement;
  QTextOption option = FMemo->document()->defaultTextOption();
  option.setAlignment(alignement);
  FMemo->document()->setDefaultTextOption(option);
}

void TBRSkinMemoScrollBars::AppliquerBarres() {
  const TScrollStyle style = FMemo->ScrollBars();
  const bool tjsVisible = FMemo->ScrollBarsTjsVisible();
  // A starting state that MettreAJourBarres then corrects from the real measures: a bar that is
  // needed ends up shown and enabled. The style is read back from the memo, so the setters below
  // store it there first.
  FBarreVerticale->setVisible(tjsVisible && TReglesBarresMemo::AvecVerticale(style));
  FBarreHorizontale->setVisible(tjsVisible && TReglesBarresMemo::AvecHorizontale(style));
  FBarreVerticale->setEnabled(!tjsVisible);
  FBarreHorizontale->setEnabled(!tjsVisible);
  FMemo->MettreAJourBarres();
  Disposer();
  update();
}

void TBRSkinMemoScrollBars::SetScrollBars(TScrollStyle style) {
  FMemo->SetScrollBars(style);
  AppliquerBarres();
}

void TBRSkinMemoScrollBars::SetScrollBarsTjsVisible(bool valeur) {
  FMemo->SetScrollBarsTjsVisible(valeur);
  AppliquerBarres();
}

void TBRSkinMemoScrollBars::SetName(const QString& nom) {
  setObjectName(nom);
  FMemo->setObjectName(nom);
}

void TBRSkinMemoScrollBars::Disposer() {
  // isHidden reads the state asked for, so the layout is right before the window is shown, and
  // sizeHint gives a bar's thickness whatever its present geometry.
  const TDispositionMemoBarres d = TDispositionMemoBarres::Calculer(
      size(), FBarreHorizontale->sizeHint().height(), !FBarreHorizontale->isHidden(),
      FBarreVerticale->sizeHint().width(), !FBarreVerticale->isHidden());
  FBarreHorizontale->setGeometry(d.Horizontale);
  FBarreVerticale->setGeometry(d.Verticale);
  if (FMemo->geometry() != d.Memo) FMemo->setGeometry(d.Memo);
}

bool TBRSkinMemoScrollBars::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FMemo) {
    switch (evenement->type()) {
      case QEvent::FocusIn:
        if (OnEnter) OnEnter(this);
        break;
      case QEvent::FocusOut:
        if (OnExit) OnExit(this);
        break;
      case QEvent::KeyPress:
        // Runs before the memo handles the key, so keys the limits refuse are reported too; the
        // callback returns nothing and cannot stop the key.
        if (OnKeyDown) {
          const auto* touche = static_cast<QKeyEvent*>(evenement);
          OnKeyDown(this, touche->key(), touche->modifiers());
        }
        break;
      default: break;
    }
  }
  return TBRPanelArrondi::eventFilter(objet, evenement);
}

void TBRSkinMemoScrollBars::paintEvent(QPaintEvent* evenement) {
  if (Skinnable()) Skinnable()->InitSiNecessaire();
  TBRPanelArrondi::paintEvent(evenement);
}

void TBRSkinMemoScrollBars::resizeEvent(QResizeEvent* evenement) {
  TBRPanelArrondi::resizeEvent(evenement);
  // The memo gets its new rectangle first, so the update that follows measures its new height.
  Disposer();
  FMemo->MettreAJourBarres();
}
