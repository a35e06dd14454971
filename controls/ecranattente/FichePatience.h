#pragma once
// The wait screen with trace: a skinned rounded window ("Patientez") that
// shows a text, optionally a gauge, optionally a trace (a skinned memo with
// its bar) and a button that interrupts the work or, once the work is over,
// closes the window. While it is shown the program's other windows are
// disabled.
//
// Made by CreerFichePatience, hidden; the caller shows it and frees it.
// Terminer turns the button into "&Fermer", adds "Fin de traitement" to the
// trace and waits (TAttenteImbriquee) until the button is clicked, the
// window hides, it is destroyed or the application quits. The sizes and the
// trace rule are TDispositionEcranAttente. Main thread only.

#include <QLabel>
#include <QPointer>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/ecranattente/DispositionEcranAttente.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/fiches/FormArrondie.h"
#include "controls/memo/SkinMemo.h"
#include "controls/patience/FenetresDesactivees.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(FichePatience_RS_Titre, "Patientez");
RESOURCESTRING(FichePatience_RS_Chargement, "Chargement...");
RESOURCESTRING(FichePatience_RS_FinDeTraitement, "Fin de traitement");

class TAttenteImbriquee;

class TFichePatience : public TBRSkinFormArrondie {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TFichePatience";
  explicit TFichePatience(QWidget* parent = nullptr);
  ~TFichePatience() override;
  const char* ClassName() const override { return NomClasse; }

  // The trace takes `texte` first or last, and is repainted at once.
  void AjouterTrace(const QString& texte);
  // The button closes; waits until it is clicked or the window goes.
  void Terminer();

  bool Interrompu() const { return FInterrompu; }
  bool Termine() const { return FTermine; }
  bool AjoutEnTete() const { return FAjoutEnTete; }
  TContenuEcranAttente Contenu() const;
  // The size the screen takes when shown.
  void Dimensionner();

  QLabel* PanelTexte() const { return FPanelTexte; }
  QWidget* PanelBouton() const { return FPanelBouton; }
  QWidget* PanelGauge() const { return FPanelGauge; }
  QWidget* PanelTrace() const { return FPanelTrace; }
  TBRbsSkinButton* BtnInterrompre() const { return FBtnInterrompre; }
  TBRbsSkinGauge* ProgressBar() const { return FProgressBar; }
  TBRSkinMemo* Memo() const { return FMemo; }
  TBRbsSkinScrollBar* BarreTrace() const { return FBarre; }
  const TFenetresDesactivees& FenetresDesactivees() const { return FFenetresDesactivees; }

  // The builder's work: the panels, the button, the gauge and the trace.
  void CreerControles();
  void Resize() override;

  friend TFichePatience* CreerFichePatience(TBRbsSkinData* skinData, const QString& titre, const QString& texte,
                                            bool avecGauge, bool interruptible, bool avecTrace, bool ajoutEnTete);

 protected:
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FormCreate();
  void InterrompreClick();
  void Interrompre();
  void DisposerTrace();
  void Centrer();

  QPointer<QWidget> FPanelPere;
  QPointer<QLabel> FPanelTexte;
  QPointer<QWidget> FPanelBouton;
  QPointer<TBRbsSkinButton> FBtnInterrompre;
  QPointer<QWidget> FPanelGauge;
  QPointer<QLabel> FPanelPourcent;
  QPointer<TBRbsSkinGauge> FProgressBar;
  QPointer<QWidget> FPanelTrace;
  QPointer<TBRSkinMemo> FMemo;
  QPointer<TBRbsSkinScrollBar> FBarre;
  bool FInterrompu = false;
  bool FTermine = false;
  bool FAjoutEnTete = false;
  TFenetresDesactivees FFenetresDesactivees;
  TAttenteImbriquee* FAttente = nullptr;
};

// Registers the screen's builder (the library's start-up does it; made on first use otherwise).
void EnregistrerFichePatience();

// A hidden wait screen with `skinData`, captioned `titre`, showing `texte`;
// the button is enabled when interruptible, and reads "&Fermer" when not.
TFichePatience* CreerFichePatience(TBRbsSkinData* skinData, const QString& titre, const QString& texte, bool avecGauge,
                                   bool interruptible, bool avecTrace, bool ajoutEnTete);
