/*
 * Builds the message boxes and decides when each one appears. The Creer functions run
 * CreerMessage, whose virtual steps give each kind its colours, icon and FDiffere value; Afficher
 * then reads FDiffere to choose between the shared queue and showing at once. The queue is drained
 * by the idle service or at the end of a modal Afficher. Since other boxes may open, close or be
 * destroyed inside a nested loop, the code that waits checks again which box is visible and
 * whether its own box still exists.
 */
#include "controls/dialogues/Messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <limits>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/images/RessourcesImages.h"
#include "controls/skin/BRbsSkinData.h"
#include "foundation/application/AttenteImbriquee.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/ServicesApplication.h"

namespace {

// Ends a wait when the watched box is hidden or destroyed, or when the waiting one is destroyed.
class TGuetteurMessage : public QObject {
 public:
  // The object keeps a reference to attente, so attente must outlive it. AttendreMessagesAffiches
  // declares attente first, which makes it the last destroyed.
  TGuetteurMessage(QWidget* guettee, QObject* attendant, TAttenteImbriquee& attente)
      : FGuettee(guettee), FAttente(attente) {
    guettee->installEventFilter(this);
    connect(guettee, &QObject::destroyed, this, [this] { FAttente.Terminer(); });
    connect(attendant, &QObject::destroyed, this, [this] { FAttente.Terminer(); });
  }
  ~TGuetteurMessage() override {
    if (FGuettee) FGuettee->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet == FGuettee && evenement->type() == QEvent::Hide) FAttente.Terminer();
    // The event is only observed: returning true would keep the hide event from the watched box.
    return false;
  }

 private:
  QPointer<QWidget> FGuettee;
  TAttenteImbriquee& FAttente;
};

class TServiceMessagesEnAttente : public TServiceBrenmoor {
 public:
  TServiceMessagesEnAttente() : TServiceBrenmoor(QStringLiteral("MessagesEnAttente"), nullptr) {}

 protected:
  void Executer(TErreurService&) override { TBRCustomMessage::AfficherMessagesEnAttente(); }
};

// Registered on first need; the program's finalisers free it.
class TServiceMessagesEnAttenteHolder
    : public TSingletonService<TServiceMessagesEnAttenteHolder, TServiceMessagesEnAttente> {
 public:
  static TServiceMessagesEnAttente* CreerService() {
    auto* service = Creer<TServiceMessagesEnAttente>();
    TServicesApplication::Ajouter(service, TServicesApplication::S_OnIdle, TServicesApplication::PS_3, true);
    return service;
  }
};

}  // namespace

QString NomApplicationMessages() {
  if (const IPtr<IInformationApplication> information = GetInformationApplication())
    return information->GetNomApplication();
  // Only the last suffix is dropped: an executable named outil.v2.exe gives outil.v2.
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString CaptionInformation() {
  return ChargerChaine(BRMessages_RS_BRMessageInformation) + QStringLiteral(" - ") + NomApplicationMessages();
}

QString CaptionConfirmation() {
  return ChargerChaine(BRMessages_RS_BRMessageConfiramtion) + QStringLiteral(" - ") + NomApplicationMessages();
}

// Message base.

TBRCustomMessage::~TBRCustomMessage() = default;

TFileMessagesDifferes& TBRCustomMessage::FileMessages() {
  static TFileMessagesDifferes file([](QWidget* boite) {
    // A queued widget that is not a TBRCustomMessage is taken off the queue without being shown.
    if (auto* message = qobject_cast<TBRCustomMessage*>(boite)) message->ShowModal();
  });
  return file;
}

void TBRCustomMessage::AfficherMessagesEnAttente() { FileMessages().AfficherEnAttente(); }

void TBRCustomMessage::AfficherModal(TBRCustomMessage* boite) { FileMessages().AfficherModal(boite); }

void TBRCustomMessage::CreerMessage(TBRBDBoutons boutons, const QString& caption, const TClasseCadre& classeCadre,
                                    TBRbsSkinData* skinData) {
  // Initialiser comes first because the later steps work on the band and content panel;
  // AjusterTaille comes last, once borders, fonts and icon are set.
  Initialiser(boutons, caption, classeCadre, nullptr, skinData);
  // The focus is given at show time through a virtual call, so each kind picks its own button.
  OnShow = [this](QObject*) { DonnerFocusBoutonDefaut(); };
  InitialiserApparence();
  ChargerIcone();
  AjusterTaille();
}

void TBRCustomMessage::InitialiserApparence() {
  if (TBRCustomPanelTitre* bandeau = PanelTitre()) {
    bandeau->SetBoutonFermer(false);
    QFont police = bandeau->font();
    police.setPointSize(9);
    police.setBold(true);
    bandeau->setFont(police);
    bandeau->SetCouleurPolice(clBlack);
  }
  if (TBRCustomPanelArrondi* contenu = PanelArrondi()) {
    contenu->SetColor(clWhite);
    contenu->SetParentRayonCourbure(true);
    contenu->SetParentCoinsArrondis(true);
  }
  SetBorderWidthContenu(6);
  SetBordure(true);
  SetLargeurBordure(3);
  // Without skin data the colours come from JeuCouleursSouris. Both border states get the same
  // dark colour, so the outline does not change with activation.
  const TJeuxCouleurs jeu = GetBRSkinData() ? GetBRSkinData()->SkinJeuxCouleurs() : JeuCouleursSouris();
  if (PanelTitre()) PanelTitre()->SetColor(jeu.CouleurClaire);
  SetCouleurBoite(jeu.CouleurLight);
  GetCouleurBordure()->SetCouleurActive(jeu.CouleurFoncee);
  GetCouleurBordure()->SetCouleurInactive(jeu.CouleurFoncee);
  // Overrides call this method first and then set their own band colour and FDiffere; in the
  // reverse order these lines would overwrite their choices.
  FDiffere = false;
  Resize();
}

void TBRCustomMessage::InitialiserSkin(TBRbsSkinData* skinData) {
  // skinData is dereferenced unchecked, so callers must pass a non-null one.
  SetCouleurBoite(skinData->SkinJeuxCouleurs().CouleurLight);
  GetCouleurBordure()->SetCouleurActive(JeuCouleursSouris().CouleurFoncee);
  GetCouleurBordure()->SetCouleurInactive(JeuCouleursSouris().CouleurFoncee);
  PlacerBoutons();
}

void TBRCustomMessage::DonnerFocusBoutonDefaut() {
  // Fermer must be the only button to get the focus here. A set with neither that exact content
  // nor BRBYes, such as BRBCancel alone, leaves the focus as it is.
  if (Boutons() == TBRBDBoutons{BRBFermer}) DonnerFocusBouton(BRBFermer);
  else if (Boutons().Contient(BRBYes)) DonnerFocusBouton(BRBYes);
}

void TBRCustomMessage::closeEvent(QCloseEvent* evenement) {
  TBRCustomBoiteDeDialogue::closeEvent(evenement);
  // The flag is set only by Afficher(false) on a deferred box; other boxes stay with their
  // creator. deleteLater is needed because the box is still handling its own event here.
  if (evenement->isAccepted() && FLibererALaFermeture) deleteLater();
}

bool TBRCustomMessage::AttendreMessagesAffiches() {
  QPointer<TBRCustomMessage> garde(this);
  // The last visible box is looked up again after each wait, since answering one may reveal an
  // older one or a new one may have opened. With A and then B on screen, B is awaited first, then
  // A. Meeting this box itself ends the loop, as it would otherwise wait for itself.
  while (QWidget* affichee = FileMessages().DerniereAfficheeVisible()) {
    if (affichee == this) break;
    TAttenteImbriquee attente;
    TGuetteurMessage guetteur(affichee, this, attente);
    // The huge limit leaves the watcher or the application's end to finish the wait.
    if (attente.Attendre(std::numeric_limits<int64_t>::max()) == TAttenteImbriquee::TFin::Quitter) return false;
    // The nested loop may have destroyed this box, so the guard is tested before another pass uses
    // this.
    if (!garde) return false;
  }
  return true;
}

void TBRCustomMessage::Afficher(bool modal) {
  TFileMessagesDifferes& file = FileMessages();
  if (FDiffere) {
    file.Enfiler(this);
    // The caller does not wait and gets control back at once, so the box must free itself after
    // closing.
    if (!modal) {
      FLibererALaFermeture = true;
      InstallerMessagesEnAttente();
      return;
    }
    // On false the box may no longer exist, so nothing of it is touched before returning.
    if (!AttendreMessagesAffiches()) return;
    // AfficherEnAttente would return at once here and leave the box unanswered. With A queued
    // before this box, AfficherJusqua shows A, then this one, and leaves later boxes to the
    // running call.
    if (file.EnCours()) {
      // Inside the queue's own showing: this box first, then back to it.
      file.AfficherJusqua(this);
      return;
    }
  } else {
    file.AfficherModal(this);
  }
  // For a deferred box this is what shows it, after those queued earlier; for an immediate box it
  // shows what was left waiting. Only static state is used, so it holds even if the box was
  // destroyed while shown.
  if (!file.EstVide()) AfficherMessagesEnAttente();
}

// Kinds.

void TBRMessagesInformations::CreerMessageInformation(const QString& caption, const TClasseCadre& classeCadre,
                                                      TBRbsSkinData* skinData) {
  CreerMessage({BRBFermer}, caption, classeCadre, skinData);
  // Has to follow CreerMessage, whose InitialiserApparence turns the band's close button off.
  SetBoutonFermerTitre(true);
}

void TBRMessagesInformations::DonnerFocusBoutonDefaut() { DonnerFocusBouton(BRBFermer); }

void TBRCustomInformation::InitialiserApparence() {
  TBRMessagesInformations::InitialiserApparence();
  if (PanelTitre()) PanelTitre()->SetColor(CouleurBandeauInformation);
  SetDiffere(true);
}

void TBRCustomInformation::ChargerIcone() {
  const TGraphique icone = ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("MessageInformationIcone"));
  SetImage(&icone);
}

TBRInformation* TBRInformation::Creer(QWidget* proprietaire, const TClasseCadre& classeCadre,
                                      TBRbsSkinData* skinData) {
  // The unique_ptr frees the half-built box if a step throws; release then hands the finished one
  // to the caller.
  auto boite = std::make_unique<TBRInformation>(proprietaire);
  boite->CreerMessageInformation(CaptionInformation(), classeCadre, skinData);
  return boite.release();
}

void TBRcustomConfirmation::InitialiserApparence() {
  TBRCustomMessage::InitialiserApparence();
  if (PanelTitre()) PanelTitre()->SetColor(CouleurBandeauConfirmation);
  SetDiffere(false);
}

void TBRcustomConfirmation::ChargerIcone() {
  const TGraphique icone = ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("MessageConfirmationIcone"));
  SetImage(&icone);
}

TBRConfirmation* TBRConfirmation::Creer(QWidget* proprietaire, TBRBDBoutons boutons, const TClasseCadre& classeCadre,
                                        TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRConfirmation>(proprietaire);
  boite->CreerMessage(boutons, CaptionConfirmation(), classeCadre, skinData);
  return boite.release();
}

void TBRCustomMrFiche::InitialiserApparence() {
  TBRMessagesInformations::InitialiserApparence();
  if (PanelTitre()) PanelTitre()->SetColor(CouleurBandeauMrFiche);
  SetDiffere(false);
}

void TBRCustomMrFiche::ChargerIcone() {
  const TGraphique bande = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("MonsieurFiche"));
  // With rank 3 and size 18 the icon covers x 54 to 71 and y 0 to 17, so the strip must be at
  // least 72 by 18.
  const QRect rang(RangImageMrFiche * TailleImageMrFiche, 0, TailleImageMrFiche, TailleImageMrFiche);
  TGraphique image = bande;
  // A smaller strip, including the small empty picture of a missing resource, is used whole
  // instead of being cut outside its bounds.
  if (bande.Image().rect().contains(rang)) {
    image = TGraphique(TClasseGraphique::Bitmap, bande.Image().copy(rang));
    image.SetTransparent(true);
    // The cut image is built from pixels alone, so the strip's transparent colour is set on it
    // again.
    image.SetTransparentColor(bande.TransparentColor());
  }
  SetImage(&image);
}

TBRMrFiche* TBRMrFiche::Creer(QWidget* proprietaire, const QString& caption, const TClasseCadre& classeCadre,
                              TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRMrFiche>(proprietaire);
  boite->CreerMessageInformation(caption, classeCadre, skinData);
  return boite.release();
}

void InstallerMessagesEnAttente() { TServiceMessagesEnAttenteHolder::GetService(true); }

void RetirerMessagesEnAttente() { TServiceMessagesEnAttenteHolder::Finaliser(); }
