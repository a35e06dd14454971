/*
 * Puts the frame of messages and choices into the dialog boxes and lets callers drive it by choice
 * name. A call on INCheckBoxable goes to the box's TBRCustomNCheckBox, which looks up the frame,
 * and for a named check box or radio button the control in it, afresh each time. Changes to texts,
 * limits and the list of choices go through AvecCadre, which refits the box afterwards. The
 * creation steps at the end give each box its TFrameNCheckBox class; with another frame, or none,
 * writes are silently lost, so callers fill a box after Creer.
 */
#include "controls/messages/MessagesNCheckBox.h"

#include "controls/cases/BRRadioButton.h"
#include "foundation/application/InformationApplication.h"

QString CaptionNCheckBox(const QString& genre) {
  // The separator depends on the service alone: with an empty label the caption still ends in " -
  // ".
  if (const IPtr<IInformationApplication> information = GetInformationApplication())
    return genre + QStringLiteral(" - ") + information->GetLibelleProduitAnnee();
  return genre;
}

// The operations on one box.

TFrameNCheckBox* TBRCustomNCheckBox::Cadre() const {
  // Nothing is cached: FParent turns null when the box is destroyed, and the cast gives null for a
  // frame of another class, so callers have one null test to make.
  return FParent ? qobject_cast<TFrameNCheckBox*>(FParent->Cadre()) : nullptr;
}

TBRCustomCBRB* TBRCustomNCheckBox::Choix(const QString& nom) const {
  TFrameNCheckBox* cadre = Cadre();
  // The pointer is for immediate use only, since a later removal by name may destroy the control.
  return cadre ? cadre->GetChoixCBRB(nom) : nullptr;
}

// An empty answer can mean an empty text or no frame; Cadre() tells the two apart.
QString TBRCustomNCheckBox::TitreMessage() const { return Cadre() ? Cadre()->TitreMessage() : QString(); }
QString TBRCustomNCheckBox::TexteMessage() const { return Cadre() ? Cadre()->TexteMessage() : QString(); }
QString TBRCustomNCheckBox::TitreQuestion() const { return Cadre() ? Cadre()->TitreQuestion() : QString(); }
QString TBRCustomNCheckBox::TexteQuestion() const { return Cadre() ? Cadre()->TexteQuestion() : QString(); }
QString TBRCustomNCheckBox::TexteCheckBoxBas() const { return Cadre() ? Cadre()->TexteCheckBoxBas() : QString(); }

void TBRCustomNCheckBox::SetTitreMessage(const QString& valeur) {
  // The lambda may capture by reference because AvecCadre runs it before returning. Without a
  // frame neither the change nor the refit takes place.
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetTitreMessage(valeur); });
}
void TBRCustomNCheckBox::SetTexteMessage(const QString& valeur) {
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetTexteMessage(valeur); });
}
void TBRCustomNCheckBox::SetTitreQuestion(const QString& valeur) {
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetTitreQuestion(valeur); });
}
void TBRCustomNCheckBox::SetTexteQuestion(const QString& valeur) {
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetTexteQuestion(valeur); });
}
void TBRCustomNCheckBox::SetTexteCheckBoxBas(const QString& valeur) {
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetTexteCheckBoxBas(valeur); });
}

bool TBRCustomNCheckBox::CheckBoxBasChecked() const { return Cadre() && Cadre()->CheckBoxBasChecked(); }
void TBRCustomNCheckBox::SetCheckBoxBasChecked(bool valeur) {
  // No refit here, unlike the texts: ticking the box at the bottom does not change the space it
  // needs.
  if (TFrameNCheckBox* cadre = Cadre()) cadre->SetCheckBoxBasChecked(valeur);
}

bool TBRCustomNCheckBox::CheckBoxVisible(const QString& nom) const {
  const TBRCustomCBRB* choix = Choix(nom);
  // isHidden reads the choice's own flag. isVisible would also depend on the parents and answer
  // false for every choice until the box is on screen.
  return choix && !choix->isHidden();
}
void TBRCustomNCheckBox::SetCheckBoxVisible(const QString& nom, bool valeur) {
  if (TBRCustomCBRB* choix = Choix(nom)) choix->setVisible(valeur);
}
bool TBRCustomNCheckBox::CheckBoxEnabled(const QString& nom) const {
  const TBRCustomCBRB* choix = Choix(nom);
  // Qt counts the parents here: while the box is disabled this answers false, even just after
  // SetCheckBoxEnabled(nom, true).
  return choix && choix->isEnabled();
}
void TBRCustomNCheckBox::SetCheckBoxEnabled(const QString& nom, bool valeur) {
  if (TBRCustomCBRB* choix = Choix(nom)) choix->setEnabled(valeur);
}
bool TBRCustomNCheckBox::CheckBoxAllowGrayed(const QString& nom) const {
  const TBRCustomCBRB* choix = Choix(nom);
  return choix && choix->AllowGrayed();
}
void TBRCustomNCheckBox::SetCheckBoxAllowGrayed(const QString& nom, bool valeur) {
  if (TBRCustomCBRB* choix = Choix(nom)) choix->SetAllowGrayed(valeur);
}
TCheckBoxState TBRCustomNCheckBox::CheckBoxState(const QString& nom) const {
  const TBRCustomCBRB* choix = Choix(nom);
  // An unknown name reads like a choice that is not ticked, so a misspelt name goes unnoticed.
  return choix ? choix->State() : TCheckBoxState::cbUnchecked;
}
void TBRCustomNCheckBox::SetCheckBoxState(const QString& nom, TCheckBoxState valeur) {
  if (TBRCustomCBRB* choix = Choix(nom)) choix->SetState(valeur);
}
bool TBRCustomNCheckBox::CheckBoxChecked(const QString& nom) const {
  const TBRCustomCBRB* choix = Choix(nom);
  return choix && choix->Checked();
}
void TBRCustomNCheckBox::SetCheckBoxChecked(const QString& nom, bool valeur) {
  if (TBRCustomCBRB* choix = Choix(nom)) choix->SetChecked(valeur);
}
uint32_t TBRCustomNCheckBox::CheckBoxGroupe(const QString& nom) const {
  // The cast also covers a null from Choix, so an unknown name and a check box both end at 0. A
  // radio button whose group is 0 cannot be told from them.
  const auto* radio = qobject_cast<const TBRCustomRadioButton*>(Choix(nom));
  return radio ? uint32_t(radio->GroupeIndex()) : 0;
}
void TBRCustomNCheckBox::SetCheckBoxGroupe(const QString& nom, uint32_t valeur) {
  // The index is signed in the control: 4294967295 is passed on as -1, and an index of -1 reads
  // back as 4294967295.
  if (auto* radio = qobject_cast<TBRCustomRadioButton*>(Choix(nom))) radio->SetGroupeIndex(int(valeur));
}
TNotifyEvent TBRCustomNCheckBox::CheckBoxOnClick(const QString& nom) const {
  const TBRCustomCBRB* choix = Choix(nom);
  return choix ? choix->OnClick() : TNotifyEvent();
}
void TBRCustomNCheckBox::SetCheckBoxOnClick(const QString& nom, TNotifyEvent valeur) {
  // The event is taken by value and moved into the choice; for an unknown name it is simply
  // dropped.
  if (TBRCustomCBRB* choix = Choix(nom)) choix->SetOnClick(std::move(valeur));
}

int TBRCustomNCheckBox::NbCheckBox() const { return Cadre() ? Cadre()->GetNbChoixVisibles() : 0; }
QString TBRCustomNCheckBox::NomIemeCheckBox(uint32_t ieme) const {
  // Ranks run from 1 to NbCheckBox() and follow what is visible at the call: with three choices,
  // removing the second makes the third rank 2. A loop that hides or removes choices should gather
  // the names first.
  return Cadre() ? Cadre()->GetNomIemeChoixVisible(ieme) : QString();
}

int TBRCustomNCheckBox::HauteurMin() const { return Cadre() ? Cadre()->HauteurMin() : 0; }
int TBRCustomNCheckBox::HauteurMax() const { return Cadre() ? Cadre()->HauteurMax() : 0; }
int TBRCustomNCheckBox::Largeur() const { return Cadre() ? Cadre()->Largeur() : 0; }
void TBRCustomNCheckBox::SetHauteurMin(int valeur) {
  // The limits bear on the content's size, so the box must refit at once or it would keep its old
  // height.
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetHauteurMin(valeur); });
}
void TBRCustomNCheckBox::SetHauteurMax(int valeur) {
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetHauteurMax(valeur); });
}
void TBRCustomNCheckBox::SetLargeur(int valeur) {
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SetLargeur(valeur); });
}

void TBRCustomNCheckBox::AjouterUneCheckBox(const QString& texte, int niveau, const QString& nom, int position,
                                            bool checked, TNotifyEvent onClick) {
  AvecCadre([&](TFrameNCheckBox& cadre) {
    // The frame takes its arguments in another order. niveau and position are both int, so
    // swapping them would still compile: niveau 1 and position 3 must arrive as the last two, 1
    // then 3. The move is sound because the action runs at most once.
    cadre.AjouterCheckBox(texte, nom, std::move(onClick), checked, niveau, position);
  });
}
void TBRCustomNCheckBox::AjouterUnRadioButton(const QString& texte, int niveau, const QString& nom, int position,
                                              bool checked, TNotifyEvent onClick) {
  AvecCadre([&](TFrameNCheckBox& cadre) {
    cadre.AjouterRadioButton(texte, nom, std::move(onClick), checked, niveau, position);
  });
}
void TBRCustomNCheckBox::AjouterUnBouton(const QString& titre, const QString& nom, int position, TNotifyEvent onClick) {
  // A button is not reached by the CheckBox operations, so its handler has to be given here and
  // cannot be replaced later by SetCheckBoxOnClick.
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.AjouterBouton(titre, nom, std::move(onClick), position); });
}
void TBRCustomNCheckBox::SupprimerUneCkeckBox(const QString& nom) {
  // The box is refitted even when the name matches nothing.
  AvecCadre([&](TFrameNCheckBox& cadre) { cadre.SupprimerChoixParNom(nom); });
}
void TBRCustomNCheckBox::SupprimerUnRadioButton(const QString& nom) { SupprimerUneCkeckBox(nom); }

HRESULT TImplementeNCheckBoxable::QueryInterface(const TGUID& iid, void** obj) {
  // Only this interface and IInterface are known here, so a box with a delay does not give its
  // IDelai through this pointer. obj must not be null: it is written in both outcomes.
  if (iid == INCheckBoxable::IID || iid == IInterface::IID) {
    *obj = static_cast<INCheckBoxable*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

// The boxes.

void TBRSkinBoiteDeDialogueNCheckBox::CreerBoiteNCheckBox(TBRBDBoutons boutons, const QString& caption,
                                                          const TGraphique* image, TBRbsSkinData* skinData) {
  // The frame class passed here is what Cadre() later casts to; another class would make every
  // INCheckBoxable call on this box do nothing.
  Initialiser(boutons, caption, ClasseCadre<TFrameNCheckBox>(), image, skinData);
}

TBRSkinBoiteDeDialogueNCheckBox* TBRSkinBoiteDeDialogueNCheckBox::Creer(QWidget* proprietaire, TBRBDBoutons boutons,
                                                                        const QString& caption,
                                                                        TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRSkinBoiteDeDialogueNCheckBox>(proprietaire);
  // No image can be given through Creer; a caller who wants one constructs the box and calls
  // CreerBoiteNCheckBox itself.
  boite->CreerBoiteNCheckBox(boutons, caption, nullptr, skinData);
  return boite.release();
}

void TBRInformationNCheckBox::CreerInformationNCheckBox(TBRbsSkinData* skinData) {
  CreerMessage({BRBFermer}, CaptionNCheckBox(ChargerChaine(BRMessages_RS_BRMessageInformation)),
               ClasseCadre<TFrameNCheckBox>(), skinData);
}

TBRInformationNCheckBox* TBRInformationNCheckBox::Creer(QWidget* proprietaire, TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRInformationNCheckBox>(proprietaire);
  boite->CreerInformationNCheckBox(skinData);
  return boite.release();
}

void TBRConfirmationNCheckBox::CreerConfirmationNCheckBox(TBRBDBoutons boutons, TBRbsSkinData* skinData) {
  // The buttons are used as given. The Yes and No default belongs to Creer alone, so an explicit
  // empty set is passed on empty.
  CreerMessage(boutons, CaptionNCheckBox(ChargerChaine(BRMessages_RS_BRMessageConfiramtion)),
               ClasseCadre<TFrameNCheckBox>(), skinData);
}

TBRConfirmationNCheckBox* TBRConfirmationNCheckBox::Creer(QWidget* proprietaire, TBRBDBoutons boutons,
                                                          TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRConfirmationNCheckBox>(proprietaire);
  boite->CreerConfirmationNCheckBox(boutons, skinData);
  return boite.release();
}

void TBRMrFicheNCheckBox::CreerMrFicheNCheckBox(const QString& caption, TBRbsSkinData* skinData) {
  // Unlike the information and confirmation boxes, the caption is the caller's own, without the
  // product's name added.
  CreerMessageInformation(caption, ClasseCadre<TFrameNCheckBox>(), skinData);
}

TBRMrFicheNCheckBox* TBRMrFicheNCheckBox::Creer(QWidget* proprietaire, const QString& caption,
                                                TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRMrFicheNCheckBox>(proprietaire);
  // The creation step runs once the object is complete, since a virtual call made in a base
  // constructor would not reach a derived class's override.
  boite->CreerMrFicheNCheckBox(caption, skinData);
  return boite.release();
}
