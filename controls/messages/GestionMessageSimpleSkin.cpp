/*
 * Shows a message in a skinned box and answers the modal result of the button chosen. `genre`
 * picks the class of box and `drapeaux` its buttons. The content is either a control of the
 * caller, lent to the box through TControlePrete, or texts given to an NCheckBox box. Both ways
 * end in AfficherEtLiberer, which shows the box, reads the answer and frees the box unless it
 * frees itself. The variant with a delay takes no control and drops the answer.
 */
#include "controls/messages/GestionMessageSimpleSkin.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/messages/MessagesAvecDelai.h"

namespace {

enum class TGenreBoite { Information, Confirmation, Assistant, Generale };

TGenreBoite GenreBoite(int8_t genre) {
  switch (uint8_t(genre)) {
    case 0:
    case 3: return TGenreBoite::Information;
    case 1: return TGenreBoite::Confirmation;
    case 4: return TGenreBoite::Assistant;
    default: return TGenreBoite::Generale;
  }
}

// For the other genres the content's title label stays unset; the general box gets the title at
// its creation.
bool AvecTitreMessage(int8_t genre) { return genre == 0 || genre == 1 || genre == 3; }

TBRbsSkinData* SkinDataMessages() {
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) return gestion->GetSkinData(1);
  return nullptr;
}

// A control of the caller shown in a box: its parent, place, visibility and
// place in its parent's box layout set aside, given back once (when the box
// hides, when asked, at the latest when this object goes).
class TControlePrete : public QObject {
 public:
  explicit TControlePrete(QWidget* controle)
      : FControle(controle),
        FParent(controle->parentWidget()),
        FGeometrie(controle->geometry()),
        FCache(controle->isHidden()) {
    if (FParent)
      if (auto* disposition = qobject_cast<QBoxLayout*>(FParent->layout())) {
        // Only a box layout holding the control directly is remembered; otherwise indexOf gives -1
        // and Rendre has no layout place to restore.
        FIndex = disposition->indexOf(controle);
        if (FIndex >= 0) FDisposition = disposition;
      }
  }
  ~TControlePrete() override { Rendre(); }
  TControlePrete(const TControlePrete&) = delete;
  TControlePrete& operator=(const TControlePrete&) = delete;

  // Into the box's frame, over all of it, the content at the control's size.
  void Placer(TBRCustomBoiteDeDialogue* boite) {
    FBoite = boite;
    // The box takes the control's size while the control still has it; the frame is read after
    // Resize, and the control then fills it. Without a frame the box itself becomes the parent.
    boite->SetClientHeight(FControle->height());
    boite->SetClientWidth(FControle->width());
    boite->Resize();
    FCadre = boite->Cadre();
    if (FDisposition) FDisposition->removeWidget(FControle);
    FControle->setParent(FCadre ? FCadre.data() : static_cast<QWidget*>(boite));
    FControle->setGeometry(FControle->parentWidget()->rect());
    FControle->show();
    if (FCadre) FCadre->installEventFilter(this);
    boite->installEventFilter(this);
  }

  void Rendre() {
    if (FRendu) return;
    // Set before the work: the box hiding, an explicit call and the destructor can all come here,
    // and only the first counts.
    FRendu = true;
    if (FCadre) FCadre->removeEventFilter(this);
    if (FBoite) FBoite->removeEventFilter(this);
    if (!FControle) return;
    FControle->setParent(FParent);
    FControle->setGeometry(FGeometrie);
    // The place is given back only if that layout is still the parent's own, as it may have been
    // replaced meanwhile.
    if (FDisposition && FParent && FDisposition == FParent->layout()) FDisposition->insertWidget(FIndex, FControle);
    // Comes last, because setParent hides the widget.
    FControle->setVisible(!FCache);
  }

 protected:
  // Keeps the control over the whole frame when the frame is resized, and gives it back when the
  // box hides. Answering false lets the events go on to their targets.
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet == FCadre && evenement->type() == QEvent::Resize && FControle && !FRendu)
      FControle->setGeometry(FCadre->rect());
    else if (objet == FBoite && evenement->type() == QEvent::Hide) Rendre();
    return false;
  }

 private:
  QPointer<QWidget> FControle;
  QPointer<QWidget> FParent;
  QRect FGeometrie;
  bool FCache;
  QPointer<QBoxLayout> FDisposition;
  int FIndex = -1;
  QPointer<QWidget> FCadre;
  QPointer<QWidget> FBoite;
  bool FRendu = false;
};

// Shows the box and answers its modal result; then frees it, unless it
// waits in the queue of deferred messages (it frees itself once closed).
int AfficherEtLiberer(TBRCustomBoiteDeDialogue* boite, bool modal, const std::function<void()>& avantLiberation = {}) {
  // The box may be destroyed while it is shown; the guard then turns null and the answer is 0.
  QPointer<TBRCustomBoiteDeDialogue> garde(boite);
  boite->Afficher(modal);
  if (!garde) return 0;
  const int reponse = ResultatModalBouton(garde->BoutonChoisi());
  auto* message = qobject_cast<TBRCustomMessage*>(garde.data());
  if (message && message->LibereALaFermeture()) return reponse;
  // A lent control is still a child of the box here: if not given back first, it would be deleted
  // with it.
  if (avantLiberation) avantLiberation();
  delete garde.data();
  return reponse;
}

}  // namespace

TBRBDBoutons BoutonsMessageSimple(uint8_t drapeaux) {
  TBRBDBoutons boutons;
  if (drapeaux & BoutonsMessage::Oui) boutons.Ajouter(BRBYes);
  if (drapeaux & BoutonsMessage::Non) boutons.Ajouter(BRBNo);
  if (drapeaux & BoutonsMessage::Annuler) boutons.Ajouter(BRBCancel);
  // The button is BRBOK only when the flags are exactly Annuler and Fermer; with Oui added, for
  // example, it is BRBFermer.
  if (drapeaux & BoutonsMessage::Fermer)
    boutons.Ajouter(drapeaux == (BoutonsMessage::Annuler | BoutonsMessage::Fermer) ? BRBOK : BRBFermer);
  if (drapeaux & BoutonsMessage::Reessayer) boutons.Ajouter(BRBRetry);
  if (drapeaux & BoutonsMessage::OuiATous) boutons.Ajouter(BRBYesToAll);
  if (drapeaux & BoutonsMessage::NonATous) boutons.Ajouter(BRBNoToAll);
  return boutons;
}

int ReponseMessageNonAffiche(int8_t genre) { return genre == 3 || genre == 4 ? 1 : 6; }

int LargeurContenuMessage(const QString& message, const QString& titre, const TMesureTexteMessage& mesure) {
  const TMesureTexteMessage mesurer =
      mesure ? mesure : TMesureTexteMessage(&TBRRetaillageObjet::LargeurTexteSelonPolice);
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(9);
  QString texte = message;
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  int largeur = 300;
  // The 30 equals what TDispositionNCheckBox::LargeurTextes takes off without a scroll bar: a line
  // of 350 pixels gives 380, which leaves 350 for the text. Short texts stay at 300.
  for (const QString& ligne : texte.split(QLatin1Char('\n'))) largeur = std::max(largeur, mesurer(police, ligne) + 30);
  // The title is measured in bold, as the frame shows its title labels.
  police.setBold(true);
  return std::max(largeur, mesurer(police, titre) + 30);
}

TGestionMessageSimpleSkin::TGestionMessageSimpleSkin(bool graphique) : TImplemente(true), FGraphique(graphique) {}

int TGestionMessageSimpleSkin::AfficherMessage(bool afficher, const QString& message, const QString& titre,
                                               int8_t genre, uint8_t drapeaux, QWidget* controle, bool ajusterLargeur,
                                               bool libererApres) {
  TBRbsSkinData* skinData = SkinDataMessages();
  if (!afficher) return ReponseMessageNonAffiche(genre);
  const TBRBDBoutons boutons = BoutonsMessageSimple(drapeaux);
  const TGenreBoite sorte = GenreBoite(genre);
  // With a control, `message` and `ajusterLargeur` go unused: the control is the whole content and
  // gives the size.
  if (controle) {
    const TClasseCadre cadre = ClasseCadre<TBRFrame>();
    TBRCustomBoiteDeDialogue* boite = nullptr;
    switch (sorte) {
      case TGenreBoite::Information: boite = TBRInformation::Creer(nullptr, cadre, skinData); break;
      case TGenreBoite::Confirmation: boite = TBRConfirmation::Creer(nullptr, boutons, cadre, skinData); break;
      case TGenreBoite::Assistant: boite = TBRMrFiche::Creer(nullptr, titre, cadre, skinData); break;
      case TGenreBoite::Generale: {
        // Owned by the unique_ptr until Initialiser is done, then handed over as a raw pointer for
        // AfficherEtLiberer.
        auto generale = std::make_unique<TBRSkinBoiteDeDialogue>();
        generale->Initialiser(boutons, titre, cadre, nullptr, skinData);
        boite = generale.release();
        break;
      }
    }
    auto pret = std::make_unique<TControlePrete>(controle);
    pret->Placer(boite);
    // The loan will belong to the message box or to `local`; the QPointer follows it in both cases
    // and turns null once it is gone.
    QPointer<TControlePrete> suivi(pret.get());
    std::unique_ptr<TControlePrete> local;
    // A message box keeps the loan with itself (a deferred one returns the control once closed).
    if (auto* messageBoite = qobject_cast<TBRCustomMessage*>(boite)) messageBoite->SetObjetAssocie(std::move(pret));
    else local = std::move(pret);
    // `libererApres` is passed on as the modal argument of Afficher.
    return AfficherEtLiberer(boite, libererApres, [&] {
      if (suivi) suivi->Rendre();
    });
  }
  TBRCustomBoiteDeDialogue* boite = nullptr;
  INCheckBoxable* choix = nullptr;
  // One object seen through its base class and its interface: both conversions need the concrete
  // type, hence the generic lambda.
  const auto prendre = [&](auto* b) {
    boite = b;
    choix = b;
  };
  switch (sorte) {
    case TGenreBoite::Information: prendre(TBRInformationNCheckBox::Creer(nullptr, skinData)); break;
    case TGenreBoite::Confirmation: prendre(TBRConfirmationNCheckBox::Creer(nullptr, boutons, skinData)); break;
    case TGenreBoite::Assistant: prendre(TBRMrFicheNCheckBox::Creer(nullptr, message, skinData)); break;
    case TGenreBoite::Generale:
      prendre(TBRSkinBoiteDeDialogueNCheckBox::Creer(nullptr, boutons, titre, skinData));
      break;
  }
  if (ajusterLargeur) choix->SetLargeur(LargeurContenuMessage(message, titre));
  if (AvecTitreMessage(genre)) choix->SetTitreMessage(titre);
  choix->SetTexteMessage(message);
  return AfficherEtLiberer(boite, libererApres);
}

void TGestionMessageSimpleSkin::AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs,
                                                         int8_t genre, uint8_t drapeaux, bool libererApres) {
  TBRbsSkinData* skinData = SkinDataMessages();
  const TBRBDBoutons boutons = BoutonsMessageSimple(drapeaux);
  TBRCustomBoiteDeDialogue* boite = nullptr;
  INCheckBoxable* choix = nullptr;
  IDelai* delai = nullptr;
  const auto prendre = [&](auto* b) {
    boite = b;
    choix = b;
    delai = b;
  };
  switch (GenreBoite(genre)) {
    case TGenreBoite::Information: prendre(TBRInformationNCheckBoxAvecDelai::Creer(nullptr, skinData)); break;
    case TGenreBoite::Confirmation:
      prendre(TBRConfirmationNCheckBoxAvecDelai::Creer(nullptr, boutons, skinData));
      break;
    case TGenreBoite::Assistant: prendre(TBRMrFicheNCheckBoxAvecDelai::Creer(nullptr, titre, skinData)); break;
    case TGenreBoite::Generale:
      prendre(TBRSkinBoiteDeDialogueNCheckBoxAvecDelai::Creer(nullptr, boutons, titre, skinData));
      break;
  }
  // Zero or a negative delay leaves the box with the one it was created with.
  if (delaiMs > 0) delai->SetDelai(delaiMs);
  if (AvecTitreMessage(genre)) choix->SetTitreMessage(titre);
  choix->SetTexteMessage(message);
  AfficherEtLiberer(boite, libererApres);
}
