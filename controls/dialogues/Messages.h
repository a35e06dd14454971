#pragma once
// The message boxes: dialog boxes with a white rounded content panel, a
// coloured band with the kind's icon and the caption "<kind> - <the
// application's name>", and a fixed set of answers. Information boxes go
// through the queue of deferred messages (controls/dialogues/FileMessages.h):
// shown with Afficher(false) they wait for the next idle moment (the idle
// service InstallerMessagesEnAttente registers) or the next modal showing
// of a message box, then free themselves once closed; shown with
// Afficher(true) they first wait until every message box shown before is
// answered. Confirmation and assistant boxes are shown at once.
//
// Built with their Creer functions (the two-step construction of the base).
// Every icon comes through ChargerGraphiqueRessource, so a missing one is
// a small empty picture and never loses the message. Main thread only.

#include <memory>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "controls/dialogues/FileMessages.h"

RESOURCESTRING(BRMessages_RS_BRMessageInformation, "Information");
RESOURCESTRING(BRMessages_RS_BRMessageConfiramtion, "Confirmation");

inline constexpr TColor CouleurBandeauInformation = 0x99CC99;
inline constexpr TColor CouleurBandeauConfirmation = 0x9999CC;
inline constexpr TColor CouleurBandeauMrFiche = 0x77E4FC;
inline constexpr int TailleImageMrFiche = 18;
inline constexpr int RangImageMrFiche = 3;

// The application's name: that of IInformationApplication, else the executable's base name.
QString NomApplicationMessages();
QString CaptionInformation();
QString CaptionConfirmation();

class TBRCustomMessage : public TBRCustomBoiteDeDialogue {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomMessage";
  using TBRCustomBoiteDeDialogue::TBRCustomBoiteDeDialogue;
  ~TBRCustomMessage() override;
  const char* ClassName() const override { return NomClasse; }

  void CreerMessage(TBRBDBoutons boutons, const QString& caption, const TClasseCadre& classeCadre,
                    TBRbsSkinData* skinData);
  void Afficher(bool modal) override;
  bool Differe() const { return FDiffere; }
  bool LibereALaFermeture() const { return FLibererALaFermeture; }
  // An object the box owns and frees with itself.
  void SetObjetAssocie(std::unique_ptr<QObject> objet) { FObjetAssocie = std::move(objet); }
  QObject* ObjetAssocie() const { return FObjetAssocie.get(); }

  // The process-wide queue and list of shown messages.
  static TFileMessagesDifferes& FileMessages();
  static void AfficherMessagesEnAttente();
  static void AfficherModal(TBRCustomMessage* boite);

 protected:
  virtual void InitialiserApparence();
  virtual void ChargerIcone() {}
  virtual void DonnerFocusBoutonDefaut();
  void InitialiserSkin(TBRbsSkinData* skinData) override;
  void closeEvent(QCloseEvent* evenement) override;
  void SetDiffere(bool valeur) { FDiffere = valeur; }

 private:
  // Waits until the message boxes shown before are answered; false when the
  // application quits or this box is destroyed meanwhile.
  bool AttendreMessagesAffiches();

  bool FDiffere = false;
  bool FLibererALaFermeture = false;
  std::unique_ptr<QObject> FObjetAssocie;
};

// Boxes answered by one "&Fermer" button.
class TBRMessagesInformations : public TBRCustomMessage {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRMessagesInformations";
  using TBRCustomMessage::TBRCustomMessage;
  const char* ClassName() const override { return NomClasse; }
  void CreerMessageInformation(const QString& caption, const TClasseCadre& classeCadre, TBRbsSkinData* skinData);

 protected:
  void DonnerFocusBoutonDefaut() override;
};

class TBRCustomInformation : public TBRMessagesInformations {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomInformation";
  using TBRMessagesInformations::TBRMessagesInformations;
  const char* ClassName() const override { return NomClasse; }

 protected:
  void InitialiserApparence() override;
  void ChargerIcone() override;
};

class TBRInformation : public TBRCustomInformation {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRInformation";
  using TBRCustomInformation::TBRCustomInformation;
  const char* ClassName() const override { return NomClasse; }
  static TBRInformation* Creer(QWidget* proprietaire, const TClasseCadre& classeCadre = {},
                               TBRbsSkinData* skinData = nullptr);
};

class TBRcustomConfirmation : public TBRCustomMessage {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRcustomConfirmation";
  using TBRCustomMessage::TBRCustomMessage;
  const char* ClassName() const override { return NomClasse; }

 protected:
  void InitialiserApparence() override;
  void ChargerIcone() override;
};

class TBRConfirmation : public TBRcustomConfirmation {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRConfirmation";
  using TBRcustomConfirmation::TBRcustomConfirmation;
  const char* ClassName() const override { return NomClasse; }
  static TBRConfirmation* Creer(QWidget* proprietaire, TBRBDBoutons boutons = {BRBYes, BRBNo},
                                const TClasseCadre& classeCadre = {}, TBRbsSkinData* skinData = nullptr);
};

class TBRCustomMrFiche : public TBRMessagesInformations {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomMrFiche";
  using TBRMessagesInformations::TBRMessagesInformations;
  const char* ClassName() const override { return NomClasse; }

 protected:
  void InitialiserApparence() override;
  void ChargerIcone() override;
};

class TBRMrFiche : public TBRCustomMrFiche {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRMrFiche";
  using TBRCustomMrFiche::TBRCustomMrFiche;
  const char* ClassName() const override { return NomClasse; }
  static TBRMrFiche* Creer(QWidget* proprietaire, const QString& caption = {}, const TClasseCadre& classeCadre = {},
                           TBRbsSkinData* skinData = nullptr);
};

// The idle service that shows the deferred messages (idempotent), and its
// removal (the program's finalisers remove it too).
void InstallerMessagesEnAttente();
void RetirerMessagesEnAttente();
