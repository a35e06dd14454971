#pragma once
// The boxes with choices that close by themselves: once the delay has run
// out (and at each later tick) the box, when it is shown modally at that
// moment, closes as if dismissed, so that its ShowModal answers 0 unless
// the user answered before. A tick while the box is not in its modal loop
// (a deferred box still queued) closes nothing; the next one after it is
// shown does. The timer, owned by the box, runs until the delay is set to 0
// or the box is freed. Tests call Expirer in place of the timer.
// Main thread only.

#include <QPointer>
#include <QTimer>

#include "controls/messages/MessagesNCheckBox.h"

struct IDelai : IInterface {
  static constexpr TGUID IID = "{DB79A92D-6C78-4E8C-AA51-07D518D650BC}"_guid;
  using Parent = IInterface;
  // The delay in milliseconds; 0 while no timer exists.
  virtual int GetDelai() = 0;
  // 0 removes the timer; another value (re)starts it with that interval.
  virtual void SetDelai(int valeur) = 0;
  virtual void Expirer() = 0;

 protected:
  ~IDelai() = default;
};

// The delay of one box.
class TBRCustomDelai {
 public:
  explicit TBRCustomDelai(TBRCustomBoiteDeDialogue* parent) : FParent(parent) {}
  ~TBRCustomDelai();
  TBRCustomDelai(const TBRCustomDelai&) = delete;
  TBRCustomDelai& operator=(const TBRCustomDelai&) = delete;

  int Delai() const { return FTimer ? FTimer->interval() : 0; }
  void SetDelai(int valeur);
  void Expirer();
  QTimer* Timer() const { return FTimer; }

 private:
  QPointer<TBRCustomBoiteDeDialogue> FParent;
  QPointer<QTimer> FTimer;
};

// IDelai on a box, forwarded to its TBRCustomDelai, made by the box's
// creation step and freed before the box's own destruction.
class TImplementeDelai : public TSansComptageReferences<IDelai> {
 public:
  TImplementeDelai() = default;
  TImplementeDelai(const TImplementeDelai&) = delete;
  TImplementeDelai& operator=(const TImplementeDelai&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int GetDelai() override { return FDelai ? FDelai->Delai() : 0; }
  void SetDelai(int valeur) override {
    if (FDelai) FDelai->SetDelai(valeur);
  }
  void Expirer() override {
    if (FDelai) FDelai->Expirer();
  }
  TBRCustomDelai* Delai() const { return FDelai.get(); }

 protected:
  ~TImplementeDelai() = default;
  void CreerDelai(TBRCustomBoiteDeDialogue* boite) { FDelai = std::make_unique<TBRCustomDelai>(boite); }

 private:
  std::unique_ptr<TBRCustomDelai> FDelai;
};

class TBRSkinBoiteDeDialogueNCheckBoxAvecDelai : public TBRSkinBoiteDeDialogueNCheckBox, public TImplementeDelai {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinBoiteDeDialogueNCheckBoxAvecDelai";
  using TBRSkinBoiteDeDialogueNCheckBox::TBRSkinBoiteDeDialogueNCheckBox;
  const char* ClassName() const override { return NomClasse; }
  void CreerBoiteNCheckBox(TBRBDBoutons boutons, const QString& caption, const TGraphique* image,
                           TBRbsSkinData* skinData) override;
  static TBRSkinBoiteDeDialogueNCheckBoxAvecDelai* Creer(QWidget* proprietaire, TBRBDBoutons boutons = {},
                                                         const QString& caption = {},
                                                         TBRbsSkinData* skinData = nullptr);
};

class TBRInformationNCheckBoxAvecDelai : public TBRInformationNCheckBox, public TImplementeDelai {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRInformationNCheckBoxAvecDelai";
  using TBRInformationNCheckBox::TBRInformationNCheckBox;
  const char* ClassName() const override { return NomClasse; }
  void CreerInformationNCheckBox(TBRbsSkinData* skinData) override;
  static TBRInformationNCheckBoxAvecDelai* Creer(QWidget* proprietaire, TBRbsSkinData* skinData = nullptr);
};

class TBRConfirmationNCheckBoxAvecDelai : public TBRConfirmationNCheckBox, public TImplementeDelai {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRConfirmationNCheckBoxAvecDelai";
  using TBRConfirmationNCheckBox::TBRConfirmationNCheckBox;
  const char* ClassName() const override { return NomClasse; }
  void CreerConfirmationNCheckBox(TBRBDBoutons boutons, TBRbsSkinData* skinData) override;
  static TBRConfirmationNCheckBoxAvecDelai* Creer(QWidget* proprietaire, TBRBDBoutons boutons = {BRBYes, BRBNo},
                                                  TBRbsSkinData* skinData = nullptr);
};

class TBRMrFicheNCheckBoxAvecDelai : public TBRMrFicheNCheckBox, public TImplementeDelai {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRMrFicheNCheckBoxAvecDelai";
  using TBRMrFicheNCheckBox::TBRMrFicheNCheckBox;
  const char* ClassName() const override { return NomClasse; }
  void CreerMrFicheNCheckBox(const QString& caption, TBRbsSkinData* skinData) override;
  static TBRMrFicheNCheckBoxAvecDelai* Creer(QWidget* proprietaire, const QString& caption = {},
                                             TBRbsSkinData* skinData = nullptr);
};

// The IDelai of a box; null when it has none.
inline IDelai* DelaiDe(QWidget* boite) { return dynamic_cast<IDelai*>(boite); }
