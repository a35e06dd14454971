#pragma once
// The messaging-profiles form "Gestion des profils de messagerie": the
// profiles by name in a skinned list (creation row, in-place renaming,
// deletion) beside the SMTP frame of the selected one; thin widgets over
// TSaisieProfilsMessagerie (AffichageProfilsMessagerie.h). Nothing is sent
// while it is open; AfficherGestionProfilsMessagerie sends the changes
// once it is validated and shows the failures together. A port the frame
// refuses keeps the selection where it is, with the frame's message.
// Main thread only.

#include <QLabel>
#include <functional>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "messaging/gestionprofils/AffichageProfilsMessagerie.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"

class TBRbsSkinButton;
class TBRSkinListe;
class TFrameParametresMessagerie;

class TFicheGestionProfilsMessagerie : public TBRSkinBoiteDeDialogue {
 public:
  static constexpr const char* NomClasse = "TFicheGestionProfilsMessagerie";
  static constexpr int LargeurListe = 220;
  static constexpr int HauteurBoutons = 36;
  explicit TFicheGestionProfilsMessagerie(QWidget* parent = nullptr);
  ~TFicheGestionProfilsMessagerie() override;
  const char* ClassName() const override { return NomClasse; }

  // Every profile unchanged, nothing selected.
  void Remplir(const TArrayProfilMessagerie& profils);
  const TSaisieProfilsMessagerie& Saisie() const { return FSaisie; }

  // The list's work, as its events run it. Data rows are ranks by name from 0.
  // False (message shown) when the frame holds a port it refuses.
  bool ReporterParametresCadre();
  // Keeps the frame's values, then selects the row (-1: none).
  bool SelectionnerRang(int rang);
  // A name validated on the creation row (rang -1) or on a row.
  void AppliquerNom(int rang, const QString& nom);
  void SupprimerSelection();
  void Valider();
  void Annuler();
  bool Valide() const { return FValide; }

  QWidget* PanelListe;
  TBRSkinListe* ListeProfils;
  QWidget* PanelParametres;
  QLabel* LabelSelection;
  TFrameParametresMessagerie* Frame;
  QWidget* PanelBoutons;
  TBRbsSkinButton* BtnValider;
  TBRbsSkinButton* BtnAnnuler;

 private:
  void MontrerSelection();
  void MettreAJourNombreLignes();
  TSaisieProfilsMessagerie FSaisie;
  bool FValide = false;
};

// The menu command: the profiles service of interlocutor 8, or nothing
// without one; the form over its list, the changes sent when validated.
// True when validated.
bool AfficherGestionProfilsMessagerie();
// The form over that service's list, modal; the changes sent when validated.
bool GererProfilsMessagerie(IServiceProfilsMessagerie& service);
// Sends the form's changes; the summary of the failures is shown.
void EnvoyerChangementsProfils(const TSaisieProfilsMessagerie& saisie, IServiceProfilsMessagerie& service);
// Called with each form before it is shown modally (tests answer there).
std::function<void(TFicheGestionProfilsMessagerie*)>& CrochetGestionProfilsMessagerie();
