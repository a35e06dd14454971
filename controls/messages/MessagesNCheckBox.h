#pragma once
// The dialog boxes whose content is the frame of messages and choices
// (TFrameNCheckBox): a general skinned box, an information box, a
// confirmation box and an assistant box. Each offers INCheckBoxable, through
// which the caller sets the texts, adds named check boxes, radio buttons and
// buttons, reads and sets their states and sizes the content; the box
// refits itself to the frame after every change that can alter its size.
//
// The information box keeps the deferred look of the message boxes: shown
// with Afficher(false) it waits in the queue and frees itself when closed,
// so its choices can no longer be read then. Callers that need the answers
// show it with Afficher(true) and free it themselves.
//
// Made with their Creer functions (construction, then the creation step
// each class adds). Without the application information service the
// captions are the kind alone. Main thread only.

#include <memory>

#include "controls/cases/BRCheckBox.h"
#include "controls/dialogues/Messages.h"
#include "controls/messages/CadreNCheckBox.h"

struct INCheckBoxable : IInterface {
  static constexpr TGUID IID = "{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}"_guid;
  using Parent = IInterface;
  virtual QString GetTexteMessage() = 0;
  virtual QString GetTexteQuestion() = 0;
  virtual QString GetTexteCheckBoxBas() = 0;
  virtual QString GetTitreMessage() = 0;
  virtual QString GetTitreQuestion() = 0;
  virtual void SetTexteMessage(const QString& valeur) = 0;
  virtual void SetTexteQuestion(const QString& valeur) = 0;
  virtual void SetTexteCheckBoxBas(const QString& valeur) = 0;
  virtual void SetTitreMessage(const QString& valeur) = 0;
  virtual void SetTitreQuestion(const QString& valeur) = 0;
  virtual bool GetCheckBoxBasChecked() = 0;
  virtual void SetCheckBoxBasChecked(bool valeur) = 0;
  virtual bool GetCheckBoxChecked(const QString& nom) = 0;
  virtual bool GetCheckBoxEnabled(const QString& nom) = 0;
  virtual uint32_t GetCheckBoxGroupe(const QString& nom) = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(const QString& nom) = 0;
  virtual void SetCheckBoxChecked(const QString& nom, bool valeur) = 0;
  virtual void SetCheckBoxEnabled(const QString& nom, bool valeur) = 0;
  virtual void SetCheckBoxGroupe(const QString& nom, uint32_t valeur) = 0;
  virtual void SetCheckBoxOnClick(const QString& nom, TNotifyEvent valeur) = 0;
  virtual int GetNbCheckBox() = 0;
  virtual QString GetNomIemeCheckBoxVisible(uint32_t ieme) = 0;
  virtual void SetHauteurMin(int valeur) = 0;
  virtual int GetHauteurMin() = 0;
  virtual void SetHauteurMax(int valeur) = 0;
  virtual int GetHauteurMax() = 0;
  virtual void SetLargeur(int valeur) = 0;
  virtual int GetLargeur() = 0;
  virtual void AjouterUneCheckBox(const QString& texte, int niveau, const QString& nom, int position, bool checked,
                                  TNotifyEvent onClick) = 0;
  virtual void AjouterUnRadioButton(const QString& texte, int niveau, const QString& nom, int position, bool checked,
                                    TNotifyEvent onClick) = 0;
  virtual void AjouterUnBouton(const QString& titre, const QString& nom, int position, TNotifyEvent onClick) = 0;
  virtual void SupprimerUneCkeckBox(const QString& nom) = 0;
  virtual void SupprimerUnRadioButton(const QString& nom) = 0;

 protected:
  ~INCheckBoxable() = default;
};

// The kind, then " - " and the product's name with its year when the
// application information service is registered.
QString CaptionNCheckBox(const QString& genre);

// The operations of INCheckBoxable for one box. Nothing happens (the
// getters answer empty, false, 0 or null) unless the box is alive and its
// frame is a TFrameNCheckBox. A name that denotes no check box or radio
// button answers false, 0 or null and ignores writes; the groups are the
// radio buttons' (a check box answers 0). Setting a choice's state or
// checked tells it (its OnClick fires).
class TBRCustomNCheckBox {
 public:
  explicit TBRCustomNCheckBox(TBRCustomBoiteDeDialogue* parent) : FParent(parent) {}

  TFrameNCheckBox* Cadre() const;

  QString TitreMessage() const;
  void SetTitreMessage(const QString& valeur);
  QString TexteMessage() const;
  void SetTexteMessage(const QString& valeur);
  QString TitreQuestion() const;
  void SetTitreQuestion(const QString& valeur);
  QString TexteQuestion() const;
  void SetTexteQuestion(const QString& valeur);
  QString TexteCheckBoxBas() const;
  void SetTexteCheckBoxBas(const QString& valeur);
  bool CheckBoxBasChecked() const;
  void SetCheckBoxBasChecked(bool valeur);

  bool CheckBoxVisible(const QString& nom) const;
  void SetCheckBoxVisible(const QString& nom, bool valeur);
  bool CheckBoxEnabled(const QString& nom) const;
  void SetCheckBoxEnabled(const QString& nom, bool valeur);
  bool CheckBoxAllowGrayed(const QString& nom) const;
  void SetCheckBoxAllowGrayed(const QString& nom, bool valeur);
  TCheckBoxState CheckBoxState(const QString& nom) const;
  void SetCheckBoxState(const QString& nom, TCheckBoxState valeur);
  bool CheckBoxChecked(const QString& nom) const;
  void SetCheckBoxChecked(const QString& nom, bool valeur);
  uint32_t CheckBoxGroupe(const QString& nom) const;
  void SetCheckBoxGroupe(const QString& nom, uint32_t valeur);
  TNotifyEvent CheckBoxOnClick(const QString& nom) const;
  void SetCheckBoxOnClick(const QString& nom, TNotifyEvent valeur);

  // The visible choices of every kind, and the name of the ieme of them (from 1).
  int NbCheckBox() const;
  QString NomIemeCheckBox(uint32_t ieme) const;

  int HauteurMin() const;
  void SetHauteurMin(int valeur);
  int HauteurMax() const;
  void SetHauteurMax(int valeur);
  int Largeur() const;
  void SetLargeur(int valeur);

  void AjouterUneCheckBox(const QString& texte, int niveau, const QString& nom, int position, bool checked,
                          TNotifyEvent onClick);
  void AjouterUnRadioButton(const QString& texte, int niveau, const QString& nom, int position, bool checked,
                            TNotifyEvent onClick);
  void AjouterUnBouton(const QString& titre, const QString& nom, int position, TNotifyEvent onClick);
  // Either removes a choice of any kind.
  void SupprimerUneCkeckBox(const QString& nom);
  void SupprimerUnRadioButton(const QString& nom);

 private:
  TBRCustomCBRB* Choix(const QString& nom) const;
  // Acts on the frame, then the box fits it.
  template <class Action>
  void AvecCadre(Action action) {
    if (TFrameNCheckBox* cadre = Cadre()) {
      action(*cadre);
      if (FParent) FParent->AjusterTaille();
    }
  }

  QPointer<TBRCustomBoiteDeDialogue> FParent;
};

// INCheckBoxable on a box, forwarded to its TBRCustomNCheckBox (freed
// before the box's own destruction).
class TImplementeNCheckBoxable : public TSansComptageReferences<INCheckBoxable> {
 public:
  explicit TImplementeNCheckBoxable(TBRCustomBoiteDeDialogue* boite)
      : FNCheckBox(std::make_unique<TBRCustomNCheckBox>(boite)) {}
  TImplementeNCheckBoxable(const TImplementeNCheckBoxable&) = delete;
  TImplementeNCheckBoxable& operator=(const TImplementeNCheckBoxable&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  TBRCustomNCheckBox& NCheckBox() const { return *FNCheckBox; }

  QString GetTexteMessage() override { return FNCheckBox->TexteMessage(); }
  QString GetTexteQuestion() override { return FNCheckBox->TexteQuestion(); }
  QString GetTexteCheckBoxBas() override { return FNCheckBox->TexteCheckBoxBas(); }
  QString GetTitreMessage() override { return FNCheckBox->TitreMessage(); }
  QString GetTitreQuestion() override { return FNCheckBox->TitreQuestion(); }
  void SetTexteMessage(const QString& v) override { FNCheckBox->SetTexteMessage(v); }
  void SetTexteQuestion(const QString& v) override { FNCheckBox->SetTexteQuestion(v); }
  void SetTexteCheckBoxBas(const QString& v) override { FNCheckBox->SetTexteCheckBoxBas(v); }
  void SetTitreMessage(const QString& v) override { FNCheckBox->SetTitreMessage(v); }
  void SetTitreQuestion(const QString& v) override { FNCheckBox->SetTitreQuestion(v); }
  bool GetCheckBoxBasChecked() override { return FNCheckBox->CheckBoxBasChecked(); }
  void SetCheckBoxBasChecked(bool v) override { FNCheckBox->SetCheckBoxBasChecked(v); }
  bool GetCheckBoxChecked(const QString& n) override { return FNCheckBox->CheckBoxChecked(n); }
  bool GetCheckBoxEnabled(const QString& n) override { return FNCheckBox->CheckBoxEnabled(n); }
  uint32_t GetCheckBoxGroupe(const QString& n) override { return FNCheckBox->CheckBoxGroupe(n); }
  TNotifyEvent GetCheckBoxOnClick(const QString& n) override { return FNCheckBox->CheckBoxOnClick(n); }
  void SetCheckBoxChecked(const QString& n, bool v) override { FNCheckBox->SetCheckBoxChecked(n, v); }
  void SetCheckBoxEnabled(const QString& n, bool v) override { FNCheckBox->SetCheckBoxEnabled(n, v); }
  void SetCheckBoxGroupe(const QString& n, uint32_t v) override { FNCheckBox->SetCheckBoxGroupe(n, v); }
  void SetCheckBoxOnClick(const QString& n, TNotifyEvent v) override {
    FNCheckBox->SetCheckBoxOnClick(n, std::move(v));
  }
  int GetNbCheckBox() override { return FNCheckBox->NbCheckBox(); }
  QString GetNomIemeCheckBoxVisible(uint32_t i) override { return FNCheckBox->NomIemeCheckBox(i); }
  void SetHauteurMin(int v) override { FNCheckBox->SetHauteurMin(v); }
  int GetHauteurMin() override { return FNCheckBox->HauteurMin(); }
  void SetHauteurMax(int v) override { FNCheckBox->SetHauteurMax(v); }
  int GetHauteurMax() override { return FNCheckBox->HauteurMax(); }
  void SetLargeur(int v) override { FNCheckBox->SetLargeur(v); }
  int GetLargeur() override { return FNCheckBox->Largeur(); }
  void AjouterUneCheckBox(const QString& texte, int niveau, const QString& nom, int position, bool checked,
                          TNotifyEvent onClick) override {
    FNCheckBox->AjouterUneCheckBox(texte, niveau, nom, position, checked, std::move(onClick));
  }
  void AjouterUnRadioButton(const QString& texte, int niveau, const QString& nom, int position, bool checked,
                            TNotifyEvent onClick) override {
    FNCheckBox->AjouterUnRadioButton(texte, niveau, nom, position, checked, std::move(onClick));
  }
  void AjouterUnBouton(const QString& titre, const QString& nom, int position, TNotifyEvent onClick) override {
    FNCheckBox->AjouterUnBouton(titre, nom, position, std::move(onClick));
  }
  void SupprimerUneCkeckBox(const QString& nom) override { FNCheckBox->SupprimerUneCkeckBox(nom); }
  void SupprimerUnRadioButton(const QString& nom) override { FNCheckBox->SupprimerUnRadioButton(nom); }

 protected:
  ~TImplementeNCheckBoxable() = default;

 private:
  std::unique_ptr<TBRCustomNCheckBox> FNCheckBox;
};

class TBRSkinBoiteDeDialogueNCheckBox : public TBRCustomSkinBoiteDeDialogue, public TImplementeNCheckBoxable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinBoiteDeDialogueNCheckBox";
  explicit TBRSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire = nullptr)
      : TBRCustomSkinBoiteDeDialogue(proprietaire), TImplementeNCheckBoxable(this) {}
  const char* ClassName() const override { return NomClasse; }
  virtual void CreerBoiteNCheckBox(TBRBDBoutons boutons, const QString& caption, const TGraphique* image,
                                   TBRbsSkinData* skinData);
  static TBRSkinBoiteDeDialogueNCheckBox* Creer(QWidget* proprietaire, TBRBDBoutons boutons = {},
                                                const QString& caption = {}, TBRbsSkinData* skinData = nullptr);
};

class TBRInformationNCheckBox : public TBRCustomInformation, public TImplementeNCheckBoxable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRInformationNCheckBox";
  explicit TBRInformationNCheckBox(QWidget* proprietaire = nullptr)
      : TBRCustomInformation(proprietaire), TImplementeNCheckBoxable(this) {}
  const char* ClassName() const override { return NomClasse; }
  // One "&Fermer" button; the band's close button stays hidden.
  virtual void CreerInformationNCheckBox(TBRbsSkinData* skinData);
  static TBRInformationNCheckBox* Creer(QWidget* proprietaire, TBRbsSkinData* skinData = nullptr);
};

class TBRConfirmationNCheckBox : public TBRcustomConfirmation, public TImplementeNCheckBoxable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRConfirmationNCheckBox";
  explicit TBRConfirmationNCheckBox(QWidget* proprietaire = nullptr)
      : TBRcustomConfirmation(proprietaire), TImplementeNCheckBoxable(this) {}
  const char* ClassName() const override { return NomClasse; }
  virtual void CreerConfirmationNCheckBox(TBRBDBoutons boutons, TBRbsSkinData* skinData);
  static TBRConfirmationNCheckBox* Creer(QWidget* proprietaire, TBRBDBoutons boutons = {BRBYes, BRBNo},
                                         TBRbsSkinData* skinData = nullptr);
};

class TBRMrFicheNCheckBox : public TBRMrFiche, public TImplementeNCheckBoxable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRMrFicheNCheckBox";
  explicit TBRMrFicheNCheckBox(QWidget* proprietaire = nullptr)
      : TBRMrFiche(proprietaire), TImplementeNCheckBoxable(this) {}
  const char* ClassName() const override { return NomClasse; }
  // One "&Fermer" button; the band's close button is shown.
  virtual void CreerMrFicheNCheckBox(const QString& caption, TBRbsSkinData* skinData);
  static TBRMrFicheNCheckBox* Creer(QWidget* proprietaire, const QString& caption = {},
                                    TBRbsSkinData* skinData = nullptr);
};

// The INCheckBoxable of a box; null when it has none.
inline INCheckBoxable* NCheckBoxableDe(QWidget* boite) { return dynamic_cast<INCheckBoxable*>(boite); }
