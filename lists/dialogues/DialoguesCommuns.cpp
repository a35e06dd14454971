/*
 * Builds the application's dialogs on Qt's own file dialog by inserting extra widgets into its
 * grid layout. TDialogueFichier translates filters and options to Qt and runs through Execute,
 * which stores the answer. The folder chooser replaces the accept button, while the container,
 * check box and zip dialogs each add to the one before: two panels, then numbered boxes, then a
 * row for picking a source file. A process-wide hook can stand in for the modal loop, and a shared
 * start folder is read when a dialog is constructed. TPanelEdit is the text field drawn in the zip
 * dialog's top row.
 */
#include "lists/dialogues/DialoguesCommuns.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "lists/saisies/RoutinesSaisie.h"

namespace {

// When set, this is called instead of exec() for dialogs run through Execute; its return value is
// treated as the dialog's result code.
TDialogueFichier::TCrochet& CrochetDialogues() {
  static TDialogueFichier::TCrochet crochet;
  return crochet;
}

// Read only in TDialogueFichier's constructor, so a change does not move dialogs that already
// exist.
QString& RepertoireDepart() {
  static QString repertoire;
  return repertoire;
}

// Moves every item of the grid from row `ligne` down by one, so that a widget can go there.
void InsererLigne(QGridLayout* grille, int ligne) {
  struct TElement {
    QLayoutItem* Item;
    int Ligne, Colonne, Lignes, Colonnes;
  };
  std::vector<TElement> elements;
  // Goes backwards because takeAt shifts the indexes of later items. Items are put back only after
  // the loop, since addItem would change the count while it is being walked.
  for (int i = grille->count() - 1; i >= 0; --i) {
    int l = 0, c = 0, nl = 0, nc = 0;
    grille->getItemPosition(i, &l, &c, &nl, &nc);
    // An item that starts above `ligne` stays in place with its old span, even if it reaches past
    // that row.
    if (l < ligne) continue;
    elements.push_back({grille->takeAt(i), l, c, nl, nc});
  }
  for (const TElement& e : elements) grille->addItem(e.Item, e.Ligne + 1, e.Colonne, e.Lignes, e.Colonnes);
}

// The row of the grid that holds `widget` (the file list's splitter, for instance), -1 when none.
int LigneDe(QGridLayout* grille, const QWidget* widget) {
  for (int i = 0; i < grille->count(); ++i)
    if (grille->itemAt(i)->widget() == widget) {
      int l = 0, c = 0, nl = 0, nc = 0;
      grille->getItemPosition(i, &l, &c, &nl, &nc);
      // The last row covered, not the first: an item at row 1 spanning two rows gives 1 + 2 - 1 =
      // 2, so the caller can insert just below with + 1.
      return l + nl - 1;
    }
  return -1;
}

}  // namespace

QString RepertoireDepartDialogues() { return RepertoireDepart(); }
void SetRepertoireDepartDialogues(const QString& repertoire) { RepertoireDepart() = repertoire; }

// Turns "Textes|*.txt;*.doc|Tous|*.*" into "Textes (*.txt *.doc)" and "Tous (*.*)". Pieces go in
// pairs: a last label without its patterns is dropped, and an empty filter gives an empty list.
QStringList FiltresQt(const QString& filtre) {
  QStringList filtres;
  const QStringList morceaux = filtre.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < morceaux.size(); i += 2) {
    QString motifs = morceaux[i + 1];
    motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
    filtres << morceaux[i] + QStringLiteral(" (") + motifs + QLatin1Char(')');
  }
  return filtres;
}

// ---- File dialog ----

void TDialogueFichier::DefinirCrochet(TCrochet crochet) { CrochetDialogues() = std::move(crochet); }

TDialogueFichier::TDialogueFichier(QWidget* owner, AcceptMode mode) : QFileDialog(owner) {
  // The derived dialogs rely on this: they look up Qt's grid, splitter and button box, and a
  // platform dialog would not show the widgets they add.
  setOption(DontUseNativeDialog);
  setAcceptMode(mode);
  setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
  // Overwriting is not questioned in save mode until SetOptions is called with ofOverwritePrompt.
  if (mode == AcceptSave) setOption(DontConfirmOverwrite);
  // Only a starting point: a later SetInitialDir, or a SetFileName with a path, replaces it.
  if (!RepertoireDepart().isEmpty()) setDirectory(RepertoireDepart());
}

void TDialogueFichier::SetFilter(const QString& filtre) {
  FFilter = filtre;
  // An empty filter is recorded, but the name filters already in the dialog stay.
  if (!filtre.isEmpty()) setNameFilters(FiltresQt(filtre));
}

void TDialogueFichier::SetInitialDir(const QString& repertoire) {
  FInitialDir = repertoire;
  setDirectory(repertoire);
}

void TDialogueFichier::SetFileName(const QString& nom) {
  FFileName = nom;
  // A path: its folder shown, its name in the name box.
  const QFileInfo fichier(nom);
  // "/a/b.txt" opens "/a" and proposes "b.txt"; a bare "b.txt" leaves the current folder alone.
  if (nom.contains(QLatin1Char('/'))) {
    setDirectory(fichier.path());
    selectFile(fichier.fileName());
  } else {
    selectFile(nom);
  }
}

void TDialogueFichier::SetOptions(TOpenOptions options) {
  FOptions = options;
  // The accept mode decides which flags count: the overwrite question for saving, multiple
  // selection for opening. A dialog in Directory mode keeps that mode, otherwise it would stop
  // accepting folders.
  if (acceptMode() == AcceptSave) setOption(DontConfirmOverwrite, !options.testFlag(TOpenOption::ofOverwritePrompt));
  else if (fileMode() != Directory) setFileMode(options.testFlag(TOpenOption::ofAllowMultiSelect) ? ExistingFiles : ExistingFile);
  setSizeGripEnabled(options.testFlag(TOpenOption::ofEnableSizing));
}

void TDialogueFichier::SetLibelleBoutonOK(const QString& libelle) {
  if (!libelle.isEmpty()) setLabelText(Accept, libelle);
}

// Files given here take precedence over Qt's own selection, which lets a hook answer without
// operating the widgets. It has to be called while Execute is running, because Execute clears the
// mark when it starts.
void TDialogueFichier::Choisir(const QStringList& fichiers) {
  FChoix = fichiers;
  FChoixFait = true;
}

bool TDialogueFichier::Execute() {
  FChoixFait = false;
  const int code = CrochetDialogues() ? CrochetDialogues()(*this) : exec();
  // On a cancel FFiles and FFileName keep their earlier values, so a caller has to test the result
  // before reading them.
  if (code != Accepted) return false;
  FFiles = FChoixFait ? FChoix : selectedFiles();
  // FFileName stops being the proposed name here and becomes the first chosen file, or empty when
  // there is none.
  FFileName = FFiles.isEmpty() ? QString() : FFiles.first();
  return true;
}

void TDialogueFichier::showEvent(QShowEvent* evenement) {
  // Qt handles the event first, so a move made in OnShow comes last.
  QFileDialog::showEvent(evenement);
  if (OnShow) OnShow(*this);
}

// ---- Folder chooser ----

TChoixRepertoireDialog::TChoixRepertoireDialog(QWidget* owner)
    : TDialogueFichier(owner, AcceptOpen), FBoutonAction(new QPushButton) {
  setFileMode(Directory);
  setOption(ShowDirsOnly);
  auto* panneau = new QWidget(this);
  panneau->setObjectName(QStringLiteral("PanelNew"));
  auto* disposition = new QHBoxLayout(panneau);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addStretch();
  FBoutonAction->setObjectName(QStringLiteral("ButtonAction"));
  FBoutonAction->setParent(panneau);
  disposition->addWidget(FBoutonAction);
  FBoutonAction->setDefault(true);
  if (auto* boutons = findChild<QDialogButtonBox*>()) {
    // Qt's accept button is hidden because FBoutonAction takes its place, with its own check on
    // the folder.
    if (QPushButton* ok = boutons->button(QDialogButtonBox::Open)) ok->hide();
    if (QPushButton* ok = boutons->button(QDialogButtonBox::Save)) ok->hide();
  }
  // A new last row; the column span of -1 stretches the panel to the right edge.
  if (auto* grille = qobject_cast<QGridLayout*>(layout())) grille->addWidget(panneau, grille->rowCount(), 0, 1, -1);
  connect(FBoutonAction, &QPushButton::clicked, this, &TChoixRepertoireDialog::ClicBoutonAction);
  connect(this, &QFileDialog::directoryEntered, this,
          [this](const QString& repertoire) { RepertoireChange(repertoire + QLatin1Char('/')); });
  connect(this, &QFileDialog::currentChanged, this,
          [this](const QString& chemin) { SelectionChange(QFileInfo(chemin).fileName()); });
  // The folder, computed once.
  RepertoireChange(directory().absolutePath() + QLatin1Char('/'));
}

// `repertoire` must end with "/", since the name is simply appended: "/a/" and "b" test "/a/b".
// Without a name the folder itself is tested.
bool TChoixRepertoireDialog::ActionPermise(const QString& repertoire, const QString& nom) {
  return QFileInfo(nom.isEmpty() ? repertoire : repertoire + nom).isDir();
}

void TChoixRepertoireDialog::RepertoireChange(const QString& repertoire) {
  FFullPath = repertoire.endsWith(QLatin1Char('/')) ? repertoire : repertoire + QLatin1Char('/');
  // The selected name belonged to the folder just left; keeping it would test a path made of two
  // unrelated parts.
  FNomSelectionne.clear();
  Evaluer();
}

void TChoixRepertoireDialog::SelectionChange(const QString& nom) {
  FNomSelectionne = nom.left(126);
  Evaluer();
}

void TChoixRepertoireDialog::Evaluer() {
  // Read again at each evaluation, so a LabelToButtonAction assigned after construction shows at
  // the next change of folder or selection.
  FBoutonAction->setText(LabelToButtonAction.isEmpty() ? labelText(Accept) : LabelToButtonAction);
  FBoutonAction->setEnabled(ActionPermise(FFullPath, FNomSelectionne));
}

void TChoixRepertoireDialog::ClicBoutonAction() {
  // The folder may have disappeared since the last change, so it is tested again; if it fails, the
  // dialog stays open with the button disabled.
  Evaluer();
  if (!FBoutonAction->isEnabled()) return;
  // With a selection FFullPath becomes "/a/b", without a final "/"; with none it stays "/a/".
  if (!FNomSelectionne.isEmpty()) FFullPath += FNomSelectionne;
  if (ActualiseCurrentDir) SetRepertoireDepartDialogues(FFullPath);
  accept();
}

// ---- Containers ----

TCustomConteneursDialog::TCustomConteneursDialog(QWidget* owner, AcceptMode mode)
    : TDialogueFichier(owner, mode), FConteneurHaut(new QWidget(this)), FConteneurMilieu(new QWidget(this)) {
  FConteneurHaut->setObjectName(QStringLiteral("MonConteneurHaut"));
  FConteneurMilieu->setObjectName(QStringLiteral("MonConteneurMilieu"));
  FConteneurHaut->setFixedHeight(FHauteurHaut);
  FConteneurMilieu->setFixedHeight(FHauteurMilieu);
  if (auto* grille = qobject_cast<QGridLayout*>(layout())) {
    // Under the file list, then above everything.
    const int liste = LigneDe(grille, findChild<QSplitter*>());
    const int ligneMilieu = liste >= 0 ? liste + 1 : grille->rowCount();
    // The middle panel goes in first, while the row found for the list is still right. If the list
    // ends at row 1, the panel takes row 2; the insertion at row 0 then moves them to rows 2 and
    // 3.
    InsererLigne(grille, ligneMilieu);
    grille->addWidget(FConteneurMilieu, ligneMilieu, 0, 1, -1);
    InsererLigne(grille, 0);
    grille->addWidget(FConteneurHaut, 0, 0, 1, -1);
  }
}

void TCustomConteneursDialog::SetAvecConteneurHaut(bool avec) {
  FAvecHaut = avec;
  // A hidden panel takes no room in the grid, and its height is kept for when it is shown again.
  FConteneurHaut->setVisible(avec);
}

void TCustomConteneursDialog::SetAvecConteneurMilieu(bool avec) {
  FAvecMilieu = avec;
  FConteneurMilieu->setVisible(avec);
}

void TCustomConteneursDialog::SetHauteurConteneurHaut(int hauteur) {
  FHauteurHaut = hauteur;
  FConteneurHaut->setFixedHeight(hauteur);
}

void TCustomConteneursDialog::SetHauteurConteneurMilieu(int hauteur) {
  FHauteurMilieu = hauteur;
  FConteneurMilieu->setFixedHeight(hauteur);
}

// ---- Check boxes ----

TCustomCheckBoxDialog::TCustomCheckBoxDialog(QWidget* owner, AcceptMode mode)
    : TCustomConteneursDialog(owner, mode), FGroupe(new QGroupBox(ConteneurMilieu())) {
  // This dialog uses only the middle panel; a derived class that needs the top one has to turn it
  // on again.
  SetAvecConteneurHaut(false);
  SetHauteurConteneurMilieu(30);
  FGroupe->setObjectName(QStringLiteral("GroupBoxParametres"));
  FGroupe->setTitle(ChargerChaine(VclDlgs_RS_Parametres));
  QFont gras = FGroupe->font();
  gras.setBold(true);
  FGroupe->setFont(gras);
  auto* disposition = new QVBoxLayout(ConteneurMilieu());
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FGroupe);
  // Child widgets inherit the group's bold font, so the boxes are given a normal one explicitly.
  QFont normal = gras;
  normal.setBold(false);
  // The boxes are placed by hand, not by a layout, so the filter is what keeps their width in step
  // with the group.
  FGroupe->installEventFilter(this);
  for (int i = 0; i < MaxParametres; ++i) {
    auto* caseACocher = new QCheckBox(ChargerChaine(VclDlgs_RS_Parametre) + QString::number(i + 1), FGroupe);
    // The number is padded to two digits, giving "Parametre01" for the first box.
    caseACocher->setObjectName(QStringLiteral("Parametre%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    caseACocher->setFont(normal);
    FCases[size_t(i)] = caseACocher;
  }
  Disposer();
}

void TCustomCheckBoxDialog::SetNombreDeParametre(int nombre) {
  // Out-of-range counts are brought back to the nearest limit: -1 shows no box.
  FNombre = std::clamp(nombre, 0, MaxParametres);
  Disposer();
}

void TCustomCheckBoxDialog::Disposer() {
  for (int i = 0; i < MaxParametres; ++i) {
    QCheckBox* caseACocher = FCases[size_t(i)];
    // Box i sits at y = 20 * (i + 1) and is 17 high. A group 200 wide gives boxes of 185; the max
    // avoids a negative width while the group is still narrow.
    caseACocher->setGeometry(10, 20 * (i + 1), std::max(0, FGroupe->width() - 15), 17);
    // Boxes beyond the count are only hidden, so their text and checked state return if the count
    // grows.
    caseACocher->setVisible(i < FNombre);
  }
  // For three boxes the panel is 20 * 3 + 30 = 90 high, and the last box ends at 60 + 17 = 77.
  SetHauteurConteneurMilieu(20 * FNombre + 30);
}

void TCustomCheckBoxDialog::showEvent(QShowEvent* evenement) {
  Disposer();
  TCustomConteneursDialog::showEvent(evenement);
}

bool TCustomCheckBoxDialog::eventFilter(QObject* objet, QEvent* evenement) {
  // The boxes follow the group's width.
  if (objet == FGroupe && evenement->type() == QEvent::Resize)
    for (QCheckBox* caseACocher : FCases) caseACocher->resize(std::max(0, FGroupe->width() - 15), 17);
  // The event is observed, not consumed, so the group still handles its own resize.
  return TCustomConteneursDialog::eventFilter(objet, evenement);
}

// ---- Edit panel ----

TPanelEdit::TPanelEdit(QWidget* parent) : QWidget(parent) {}

void TPanelEdit::SetCaption(const QString& texte) {
  // An unchanged text avoids a needless repaint.
  if (FCaption == texte) return;
  FCaption = texte;
  update();
}

QRect TPanelEdit::RectangleEdition(int) { return rect(); }

HRESULT TPanelEdit::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IControleFacadeEdition::IID || iid == IInterface::IID) {
    *obj = static_cast<IControleFacadeEdition*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TPanelEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // Both bevels lowered.
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(0, 0, width() - 1, 0);
  p.drawLine(0, 0, 0, height() - 1);
  p.setPen(QColor(0xF0, 0xF0, 0xF0));
  // Drawn after the dark lines, so the light colour takes the two corners they share, bottom left
  // and top right.
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  p.setPen(Qt::black);
  p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FCaption);
}

void TPanelEdit::mouseDoubleClickEvent(QMouseEvent*) {
  // The editor works on a copy, so an abandoned edit leaves the caption as it was.
  QString texte = FCaption;
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirTexteSurFacade(this, 255, true, false, {}, touche, texte)) SetCaption(texte);
}

// ---- Zip ----

TParametreZipSaveDialog::TParametreZipSaveDialog(QWidget* owner)
    : TCustomCheckBoxDialog(owner, AcceptSave),
      FPanelEdition(new TPanelEdit),
      FBoutonParcourir(new QPushButton(ChargerChaine(VclDlgs_RS_Parcourir))),
      FLibelle(nullptr),
      FParcourir(new TDialogueFichier(this, AcceptOpen)) {
  SetHauteurConteneurHaut(25);
  // The check box base class has hidden the top panel, which this dialog needs for its source row.
  SetAvecConteneurHaut(true);
  TitreGroupe = ChargerChaine(VclDlgs_RS_OptionsDeCompactage);
  const QString libelles[] = {ChargerChaine(VclDlgs_RS_AvecLesPhotos), ChargerChaine(VclDlgs_RS_AvecLesLettresTypes),
                              ChargerChaine(VclDlgs_RS_AvecLesArchives), ChargerChaine(VclDlgs_RS_AvecLesDocsJoints)};
  // Four boxes get their text although two are shown at first; the others are ready if the count
  // is raised.
  for (int i = 0; i < 4; ++i) Parametre(i + 1)->setText(libelles[i]);
  auto* disposition = new QHBoxLayout(ConteneurHaut());
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  auto* gauche = new QWidget;
  gauche->setObjectName(QStringLiteral("PanelGauche"));
  FLibelle = new QLabel(ChargerChaine(VclDlgs_RS_BaseACompacter), gauche);
  FLibelle->adjustSize();
  FLibelle->move(0, 10);
  // 93 wide, or the label's width in a larger font.
  gauche->setFixedWidth(std::max(93, FLibelle->sizeHint().width() + 6));
  auto* droite = new QWidget;
  droite->setObjectName(QStringLiteral("PanelDroit"));
  droite->setFixedWidth(90);
  FBoutonParcourir->setParent(droite);
  FBoutonParcourir->setGeometry(10, 0, 80, 25);
  FPanelEdition->setObjectName(QStringLiteral("PanelEdition"));
  disposition->addWidget(gauche);
  disposition->addWidget(FPanelEdition, 1);
  disposition->addWidget(droite);
  connect(FBoutonParcourir, &QPushButton::clicked, this, &TParametreZipSaveDialog::Parcourir);
  FParcourir->OnShow = [](TDialogueFichier& d) {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* ecran = active ? active->screen() : QGuiApplication::primaryScreen();
    // Puts the dialog's top left corner, not its centre, at this point: on a 1920 by 1080 screen
    // at the origin that is (960, 270).
    if (ecran) d.move(ecran->geometry().topLeft() + QPoint(ecran->geometry().width() / 2, ecran->geometry().height() / 4));
  };
  TParametreZipSaveDialog::SetNombreDeParametre(2);
}

void TParametreZipSaveDialog::SetNombreDeParametre(int nombre) {
  TCustomCheckBoxDialog::SetNombreDeParametre(std::min(nombre, MaxParametres));
}

QString TParametreZipSaveDialog::NomArchive(const QString& base) {
  const int separateur = int(base.lastIndexOf(QLatin1Char('/')));
  const int point = int(base.lastIndexOf(QLatin1Char('.')));
  // A dot counts only if at least one character stands between it and the last "/". "/d/base.fdb"
  // gives "/d/base(fdb).zip", while "/d/base" and "/d/.conf" have no suffix and give
  // "/d/base().zip" and "/d/.conf().zip". A dot in a folder name is ignored too.
  const bool avecSuffixe = point > separateur + 1;
  const QString sansSuffixe = avecSuffixe ? base.left(point) : base;
  const QString suffixe = avecSuffixe ? base.mid(point + 1) : QString();
  return sansSuffixe + QLatin1Char('(') + suffixe + QStringLiteral(").zip");
}

void TParametreZipSaveDialog::Parcourir() {
  if (!FParcourir->Execute()) return;
  const QString base = FParcourir->FileName();
  FPanelEdition->SetCaption(QLatin1Char(' ') + base);
  // The archive name carries the source's folder, so this also moves the save dialog to that
  // folder.
  SetFileName(NomArchive(base));
}

void TParametreZipSaveDialog::Disposer() {
  TCustomCheckBoxDialog::Disposer();
  // The title is taken from TitreGroupe at each layout, so a value assigned after construction
  // appears the next time this runs.
  GroupBoxParametres()->setTitle(TitreGroupe);
  // FLibelle starts out null and is created in the constructor's body, so a layout done before
  // that must skip it.
  if (FLibelle) FLibelle->move(FLibelle->x(), 5);
}
