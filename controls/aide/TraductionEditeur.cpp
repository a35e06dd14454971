/*
 * Keeps a sheet as plain values (page, RTF bytes, title, mode, slots) and rebuilds the box around
 * them when the kind changes. ChangerType replaces the host: it saves what the old one holds,
 * deletes it, and ConstruireHote makes the new one and pushes the values back. FChargement defers
 * the choice of kind and skips that saving while a sheet is read; FEnConstruction keeps the
 * setters off the frame while its contents are collected. FHoteAligne says who gives the size:
 * when set the host follows the component, and it is cleared while the component takes the host's
 * size.
 */
#include "controls/aide/TraductionEditeur.h"

#include <QFile>
#include <QMetaType>
#include <QResizeEvent>
#include <utility>

#include "controls/aide/FichesAide.h"
#include "controls/textefiche/TexteFiche.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ExceptionsFlux.h"
#include "foundation/texte/Encodages.h"
#include "foundation/texte/FichierTexte.h"

RESOURCESTRING(TraductionEditeur_RS_TexteRicheIllisible, "Le texte riche de la fiche est illisible");

namespace {

// Indexed by the enum's value in both directions, so the order must stay that of TBRTypeEditeur.
constexpr std::array<const char*, TBRTraductionEditeur::NombreTypes> NomsTypes = {"BRAucun", "BRBoite", "BRInformation",
                                                                                  "BRConfirmation", "BRAide"};
// Same rule as above, with the order of TBRBDBouton.
constexpr std::array<const char*, NombreBoutonsDialogue> NomsBoutons = {
    "BRBAucun", "BRBYes",  "BRBYesToAll", "BRBNo",          "BRBNoToAll", "BRBCancel",
    "BRBOK",    "BRBRetry", "BRBFermer",  "BRBCreer",      "BRBInterrompre", "BRBExporter"};

// The RTF as bytes: Windows-1252 where it can, \u escapes for the rest.
QByteArray OctetsRTF(const QString& texte) {
  QByteArray octets;
  octets.reserve(texte.size());
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      octets += char(u);
    } else if (const int octet = u < 0xD800 || u > 0xDFFF ? OctetWindows1252(u) : -1; octet >= 0) {
      octets += char(octet);
    } else {
      octets += "\\u" + QByteArray::number(int16_t(u)) + '?';
    }
  }
  return octets;
}

}  // namespace

QString NomTypeEditeur(TBRTypeEditeur type) { return QString::fromLatin1(NomsTypes[size_t(type)]); }

std::optional<TBRTypeEditeur> TypeEditeurParNom(const QString& nom) {
  for (size_t i = 0; i < NomsTypes.size(); ++i)
    if (nom.compare(QLatin1String(NomsTypes[i]), Qt::CaseInsensitive) == 0) return TBRTypeEditeur(i);
  return std::nullopt;
}

QString NomBoutonDialogue(TBRBDBouton bouton) { return QString::fromLatin1(NomsBoutons[size_t(bouton)]); }

std::optional<TBRBDBouton> BoutonDialogueParNom(const QString& nom) {
  for (size_t i = 0; i < NomsBoutons.size(); ++i)
    if (nom.compare(QLatin1String(NomsBoutons[i]), Qt::CaseInsensitive) == 0) return TBRBDBouton(i);
  return std::nullopt;
}

void EnregistrerConversionsFichesAide() {
  // The static initialiser runs once however many editors are made; Qt refuses a second converter
  // for the same pair of types.
  static const bool enregistrees = [] {
    QMetaType::registerConverterFunction(
        [](const void* source, void* cible) {
          // An unknown name makes the conversion fail and leaves the target as it was.
          const auto type = TypeEditeurParNom(*static_cast<const QString*>(source));
          if (type) *static_cast<TBRTypeEditeur*>(cible) = *type;
          return type.has_value();
        },
        QMetaType::fromType<QString>(), QMetaType::fromType<TBRTypeEditeur>());
    QMetaType::registerConverterFunction(
        [](const void* source, void* cible) {
          // Collected in a local set first, so one unknown name fails the whole list without
          // leaving a half-filled target.
          TBRBDBoutons boutons;
          for (const QString& nom : *static_cast<const QStringList*>(source)) {
            const auto bouton = BoutonDialogueParNom(nom);
            if (!bouton) return false;
            boutons.Ajouter(*bouton);
          }
          *static_cast<TBRBDBoutons*>(cible) = boutons;
          return true;
        },
        QMetaType::fromType<QStringList>(), QMetaType::fromType<TBRBDBoutons>());
    return true;
  }();
  (void)enregistrees;
}

// The component.

TBRTraductionEditeur::TBRTraductionEditeur(QWidget* parent, TBRbsSkinData* skinData, bool autonome)
    : TBRSkinFrame(parent, skinData), FAutonome(autonome) {
  // Done in the constructor so that the converters exist before any sheet can be read into the
  // component.
  EnregistrerConversionsFichesAide();
  FPossibles[size_t(TBRTypeEditeur::BRAucun)] = {false, {}};
  FPossibles[size_t(TBRTypeEditeur::BRBoite)] = {false, {BRBFermer}};
  FPossibles[size_t(TBRTypeEditeur::BRInformation)] = {false, {BRBFermer}};
  FPossibles[size_t(TBRTypeEditeur::BRConfirmation)] = {false, {BRBCancel, BRBOK}};
  FPossibles[size_t(TBRTypeEditeur::BRAide)] = {true, {BRBFermer}};
}

TBRTraductionEditeur::~TBRTraductionEditeur() {
  // The box holds the frame: it goes first, then a bare frame.
  delete FBoite.data();
  // When the box took its frame with it, the QPointer is already null and this does nothing.
  delete FCadre.data();
}

void TBRTraductionEditeur::Construire() {
  TBRSkinFrame::Construire();
  // Builds the first host: FTypeHote is empty until now, and BRAide is the one slot the
  // constructor marks possible.
  SetTypeCourant(TBRTypeEditeur::BRAide);
}

TBRMrFicheEditeur* TBRTraductionEditeur::FicheAide() const { return qobject_cast<TBRMrFicheEditeur*>(FBoite.data()); }

// The widget to place and measure: the box when there is one, else the bare frame, null before
// either exists.
QWidget* TBRTraductionEditeur::Hote() const {
  if (FBoite) return FBoite;
  return FCadre;
}

void TBRTraductionEditeur::Aligner(bool aligne) {
  // An autonomous editor never aligns, whatever is asked, so its window keeps its own geometry.
  FHoteAligne = aligne && !FAutonome;
  if (QWidget* hote = Hote(); hote && FHoteAligne) hote->setGeometry(rect());
}

void TBRTraductionEditeur::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  // Skipped while a setter resizes the component to its host; otherwise this would force the host
  // back to the component's size in the middle of the change.
  if (FHoteAligne) Aligner(true);
}

void TBRTraductionEditeur::ChargerFiche(const QString& nom) {
  const QString chemin = CheminFicheAide(nom);
  if (chemin.isEmpty() || !QFile::exists(chemin))
    throw EResNotFound(Format(ChargerChaine(Constructeurs_RS_RessourceNonTrouvee), {nom}));
  QString texte;
  TRessourceTexte(chemin).LireContenu(texte);
  const TTexteFiche::TObjet objet = TTexteFiche::Analyser(texte);
  // The former value is put back on both exits: a setter may throw, as SetTexteRiche does, and a
  // flag left set would block RendrePossible for good.
  const bool avant = std::exchange(FChargement, true);
  try {
    TTexteFiche::Ecrire(objet, *this);
  } catch (...) {
    FChargement = avant;
    throw;
  }
  // Must come before the settling below, since RendrePossible returns at once while the flag is
  // set. If the text gives TypeCourant = BRBoite before the Boite slot, SetTypeCourant only
  // records the kind; FTypeHote is still BRAide here, so ChangerType(BRBoite) now builds the box.
  FChargement = avant;
  // The kind read may have been chosen before its slot made it possible.
  if (FTypeCourant != TBRTypeEditeur::BRAucun && !FPossibles[size_t(FTypeCourant)].Possible) RendrePossible();
  else if (FTypeHote != FTypeCourant) ChangerType(FTypeCourant);
}

// Kinds.

void TBRTraductionEditeur::SetTypeCourant(TBRTypeEditeur type) {
  // Both are compared because a choice deferred during reading leaves FTypeCourant ahead of the
  // host really built.
  if (type == FTypeCourant && FTypeHote == type) return;
  // BRAucun can be chosen even when its slot is not possible.
  if (type != TBRTypeEditeur::BRAucun && !FPossibles[size_t(type)].Possible) {
    // While reading, the slot may come after: settled at the end.
    if (FChargement) FTypeCourant = type;
    return;
  }
  ChangerType(type);
}

void TBRTraductionEditeur::RendrePossible() {
  if (FChargement) return;
  if (FTypeCourant == TBRTypeEditeur::BRAucun || FPossibles[size_t(FTypeCourant)].Possible) return;
  // If BRAide (4) is withdrawn while BRInformation (2) and BRConfirmation (3) are possible, the
  // scan stops at 2. With no slot possible, BRAucun remains.
  TBRTypeEditeur cible = TBRTypeEditeur::BRAucun;
  for (size_t i = 0; i < FPossibles.size(); ++i)
    if (FPossibles[i].Possible) {
      cible = TBRTypeEditeur(i);
      break;
    }
  ChangerType(cible);
}

void TBRTraductionEditeur::SetPossible(TBRTypeEditeur type, const TEditeurPossible& possible) {
  TEditeurPossible& emplacement = FPossibles[size_t(type)];
  // Compared before the slot is overwritten, as `emplacement` refers to the stored value.
  const bool boutonsChanges = !(emplacement.Boutons == possible.Boutons);
  emplacement = possible;
  // May replace the box and change FTypeCourant; the test that follows then fails, so the buttons
  // are only pushed to a box still of this kind. Only the general and confirmation boxes are built
  // from their slot's buttons.
  RendrePossible();
  if (type == FTypeCourant && FTypeHote == type &&
      (type == TBRTypeEditeur::BRBoite || type == TBRTypeEditeur::BRConfirmation) && boutonsChanges && FBoite)
    FBoite->SetBoutons(possible.Boutons);
}

void TBRTraductionEditeur::EnregistrerContenu() {
  if (!FCadre) return;
  // With the flag set, AppliquerEntete and the size setters return early and SetTexteRiche leaves
  // the frame alone, so a setter called back during the collection cannot change what is being
  // read.
  const bool avant = std::exchange(FEnConstruction, true);
  FEntete = FCadre->GetEntete();
  FContenu = FCadre->GetContenuRTF();
  // Tests the kind of the host, not FTypeCourant, which ChangerType has already moved to the new
  // kind. Information and confirmation boxes are never given FTitre, so their caption must not
  // replace it.
  if (FTypeHote == TBRTypeEditeur::BRBoite && FBoite) FTitre = FBoite->Caption();
  if (FTypeHote == TBRTypeEditeur::BRAide && FicheAide()) FTitre = FicheAide()->Caption();
  FEnConstruction = avant;
}

void TBRTraductionEditeur::ChangerType(TBRTypeEditeur type) {
  FTypeCourant = type;
  // Has to precede the deletion, or edits made in the frame would be lost. During reading it is
  // skipped, as the old frame's contents would overwrite values just read from the sheet.
  if (!FChargement) EnregistrerContenu();
  FHoteAligne = false;
  // The frame belongs to the box when there is one, so only one of the two is deleted.
  if (FBoite) delete FBoite.data();
  else delete FCadre.data();
  FBoite = nullptr;
  FCadre = nullptr;
  FTypeHote = type;
  ConstruireHote();
}

void TBRTraductionEditeur::ConstruireHote() {
  TBRbsSkinData* skin = GetBRSkinData();
  const TClasseCadre classe = ClasseCadre<TBRSkinCadreEditeur>();
  switch (FTypeCourant) {
    case TBRTypeEditeur::BRAucun:
      FCadre = Fabriquer<TBRSkinCadreEditeur>(this);
      // A bare frame has no box to be its window, so it becomes one itself.
      if (FAutonome) FCadre->setParent(this, Qt::Window);
      break;
    case TBRTypeEditeur::BRBoite: {
      auto* boite = new TBRSkinBoiteDeDialogue(this);
      FBoite = boite;
      boite->Initialiser(Boite().Boutons, FTitre, classe, nullptr, skin);
      boite->SetCaption(FTitre);
      break;
    }
    case TBRTypeEditeur::BRInformation:
      FBoite = TBRInformation::Creer(this, classe, skin);
      break;
    case TBRTypeEditeur::BRConfirmation:
      FBoite = TBRConfirmation::Creer(this, Confirmation().Boutons, classe, skin);
      break;
    case TBRTypeEditeur::BRAide:
      // No RTF file is named: the text comes from FContenu at the end of this method.
      FBoite = TBRMrFicheEditeur::Creer(this, QString(), skin, FMode);
      FicheAide()->SetCaption(FTitre);
      break;
  }
  if (FBoite) {
    FBoite->setObjectName(QStringLiteral("BoiteDialogue"));
    FBoite->SetNePasEnregistrer(true);
    // The box creates its own frame from the class given to it; the cast gives null if it is not
    // an editor frame, and the method then stops before applying the sheet.
    FCadre = qobject_cast<TBRSkinCadreEditeur*>(FBoite->Cadre());
  }
  if (QWidget* hote = Hote(); hote && !FAutonome) {
    // Created as a window of the component's: now a child inside it.
    hote->setParent(this, hote->windowFlags() & ~Qt::WindowType_Mask);
    Aligner(true);
    // Qt hides a widget when its parent is set, so it must be shown again.
    hote->show();
  }
  if (!FCadre) return;
  FCadre->SetMode(FMode);
  FCadre->SetTypeEditeur(FTypeCourant);
  AppliquerEntete();
  // An empty text leaves the frame as created. A refusal is ignored here, whereas SetTexteRiche
  // raises on one.
  if (!FContenu.isEmpty()) (void)FCadre->SetContenuRTF(FContenu);
}

void TBRTraductionEditeur::SetMode(TBRModeEditeur mode) {
  FMode = mode;
  // The help-sheet dialog passes the mode on to its frame and also opens or closes its title edit,
  // so it is not bypassed.
  if (TBRMrFicheEditeur* fiche = FicheAide()) fiche->SetMode(mode);
  else if (FCadre) FCadre->SetMode(mode);
}

// Page, text, title and size.

void TBRTraductionEditeur::SetHeader(const TEntetePage& entete) {
  FEntete = entete;
  AppliquerEntete();
}

void TBRTraductionEditeur::AppliquerEntete() {
  // The page stays in FEntete even when nothing is applied, and the next host built receives it.
  if (FEnConstruction || !FCadre) return;
  // No page yet: the frame's own.
  if (FEntete.Largeur <= 0 || FEntete.Hauteur <= 0) FEntete = FCadre->GetEntete();
  // Alignment is suspended so that the page may size the host; the component then takes the host's
  // size, and alignment resumes with both equal.
  if (!FAutonome) FHoteAligne = false;
  FCadre->SetEntete(FEntete);
  if (!FAutonome) {
    if (QWidget* hote = Hote()) resize(hote->size());
    Aligner(true);
  }
}

QString TBRTraductionEditeur::TexteRiche() const { return DepuisWindows1252(FContenu); }

void TBRTraductionEditeur::SetTexteRiche(const QString& texte) {
  const QByteArray octets = OctetsRTF(texte);
  // The frame tries the text before FContenu is replaced, so a refusal keeps the old text. Without
  // a frame the bytes are stored unchecked.
  if (!FEnConstruction && FCadre && !FCadre->SetContenuRTF(octets))
    throw EConvertError(ChargerChaine(TraductionEditeur_RS_TexteRicheIllisible));
  FContenu = octets;
}

void TBRTraductionEditeur::SetTitre(const QString& titre) {
  FTitre = titre;
  // Other kinds show nothing of it, but FTitre keeps the title for a later change of kind.
  if (FTypeHote == TBRTypeEditeur::BRBoite && FBoite) FBoite->SetCaption(titre);
  if (TBRMrFicheEditeur* fiche = FicheAide()) fiche->SetCaption(titre);
}

int TBRTraductionEditeur::LargeurEditeur() const {
  // A box is measured inside its borders, matching SetLargeurEditeur, which sets the client width.
  if (FBoite) return FBoite->ClientWidth();
  if (FCadre) return FCadre->width();
  return width();
}

int TBRTraductionEditeur::HauteurEditeur() const {
  if (FBoite) return FBoite->ClientHeight();
  if (FCadre) return FCadre->height();
  return height();
}

void TBRTraductionEditeur::SetLargeurEditeur(int largeur) {
  if (FEnConstruction || !FCadre) return;
  const bool aligne = FHoteAligne;
  // Cleared first because the resize of the component below would otherwise realign the host at
  // once. The component takes the host's outer width, then the former alignment is restored.
  FHoteAligne = false;
  if (FBoite) FBoite->SetClientWidth(largeur);
  else FCadre->resize(largeur, FCadre->height());
  if (!FAutonome) resize(Hote()->width(), height());
  Aligner(aligne);
}

void TBRTraductionEditeur::SetHauteurEditeur(int hauteur) {
  if (FEnConstruction || !FCadre) return;
  const bool aligne = FHoteAligne;
  // Same order as for the width, with the component's width left unchanged.
  FHoteAligne = false;
  if (FBoite) FBoite->SetClientHeight(hauteur);
  else FCadre->resize(FCadre->width(), hauteur);
  if (!FAutonome) resize(width(), Hote()->height());
  Aligner(aligne);
}

// The help-sheet dialog.

TBRMrFicheEditeur* TBRMrFicheEditeur::Creer(QWidget* editeur, const QString& fichierRTF, TBRbsSkinData* skinData,
                                            TBRModeEditeur mode) {
  // Held by a unique_ptr so that an exception during the set-up destroys the dialog; after
  // release() its Qt parent `editeur`, if not null, owns it.
  auto fiche = std::make_unique<TBRMrFicheEditeur>(editeur);
  fiche->CreerMessageInformation(QString(), ClasseCadre<TBRSkinCadreEditeur>(), skinData);
  if (TBRSkinCadreEditeur* cadre = fiche->CadreEditeur()) cadre->SetTypeEditeur(TBRTypeEditeur::BRAide);
  fiche->Resize();
  fiche->SetMode(mode);
  if (!fichierRTF.isEmpty()) fiche->SetFichierRTF(fichierRTF);
  return fiche.release();
}

TBRSkinCadreEditeur* TBRMrFicheEditeur::CadreEditeur() const { return qobject_cast<TBRSkinCadreEditeur*>(Cadre()); }

void TBRMrFicheEditeur::SetMode(TBRModeEditeur mode) {
  FMode = mode;
  if (TBRSkinCadreEditeur* cadre = CadreEditeur()) cadre->SetMode(mode);
  TBRCustomPanelTitre* bandeau = PanelTitre();
  if (mode == TBRModeEditeur::BRMConception) {
    // Setting design mode twice keeps the existing edit box and the text typed in it.
    if (!FEditionTitre && bandeau) {
      FEditionTitre = new QLineEdit(this);
      FEditionTitre->setObjectName(QStringLiteral("FEditionTitre"));
      FEditionTitre->setFont(bandeau->font());
      FEditionTitre->setText(bandeau->Caption());
      FEditionTitre->setFrame(false);
      QPalette palette = FEditionTitre->palette();
      palette.setColor(QPalette::Base, CouleurQt(CouleurBoite()));
      FEditionTitre->setPalette(palette);
      PlacerEditionTitre();
      FEditionTitre->show();
      FEditionTitre->raise();
    }
  } else if (FEditionTitre) {
    // The typed title goes to the band before the edit box is deleted, otherwise it would be lost.
    if (bandeau) bandeau->SetCaption(FEditionTitre->text());
    delete FEditionTitre.data();
    FEditionTitre = nullptr;
    if (bandeau) bandeau->show();
  }
  update();
}

QString TBRMrFicheEditeur::Caption() const {
  // In design mode the edit box holds the latest title, which the band only receives on leaving
  // that mode. Without a band there is no edit box, and the base's caption is used.
  if (FMode == TBRModeEditeur::BRMConception && FEditionTitre) return FEditionTitre->text();
  return TBRCustomMrFiche::Caption();
}

void TBRMrFicheEditeur::SetCaption(const QString& caption) {
  // Both copies are updated, so leaving design mode, which copies the edit box to the band, does
  // not bring an old title back.
  if (FMode == TBRModeEditeur::BRMConception && FEditionTitre) FEditionTitre->setText(caption);
  TBRCustomMrFiche::SetCaption(caption);
  if (!ChargementEnCours()) Resize();
}

void TBRMrFicheEditeur::SetFichierRTF(const QString& nom) {
  FFichierRTF = nom;
  if (TBRSkinCadreEditeur* cadre = CadreEditeur()) cadre->SetFichierRTF(nom);
  update();
}

void TBRMrFicheEditeur::Resize() {
  TBRCustomMrFiche::Resize();
  // FPlacement stops the recursion if placing the edit box leads back to Resize.
  if (!FPlacement) PlacerEditionTitre();
}

void TBRMrFicheEditeur::PlacerEditionTitre() {
  TBRCustomPanelTitre* bandeau = PanelTitre();
  if (!FEditionTitre || !bandeau) return;
  const bool avant = std::exchange(FPlacement, true);
  const QRect bande = bandeau->geometry();
  // Updated each time because setGeometry is bounded by the maximum width: a limit kept from a
  // narrower band would hold the edit box back.
  FEditionTitre->setMaximumWidth(std::max(0, bande.width() - 32));
  // For a band 300 wide and 30 high at (0, 0), the edit box is at (24, 2), 268 wide and 28 high,
  // ending 8 pixels before the right edge. Below 32 pixels of width it shrinks to 0 instead of
  // going negative.
  FEditionTitre->setGeometry(bande.left() + 24, bande.top() + 2, std::max(0, bande.width() - 32),
                             std::max(0, bande.height() - 2));
  FPlacement = avant;
}

void TBRMrFicheEditeur::showEvent(QShowEvent* evenement) {
  TBRCustomMrFiche::showEvent(evenement);
  // Only schedules the repaint, which Qt carries out later from the event loop.
  if (TBRCustomPanelArrondi* panneau = PanelArrondi()) panneau->update();
}
