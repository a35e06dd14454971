/*
 * Fills controls from data without their handlers firing. Each silent setter takes the event off
 * the control, runs the change, and lets a guard object put the event back when the scope ends.
 * Buttons and boxes pass through SansClic, memos through SansEvenementChange.
 */
#include "controls/aidescontroles/AidesControles.h"

#include <utility>

#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/memo/SkinMemo.h"

namespace {

// Sets an event aside and gives it back when it goes.
template <class Evenement>
class TEvenementMisDeCote {
 public:
  TEvenementMisDeCote(Evenement& evenement, std::function<void(Evenement)> restituer)
      : FGarde(std::move(evenement)), FRestituer(std::move(restituer)) {
    // A moved-from function has no guaranteed content, so it is nulled explicitly. For a memo,
    // `evenement` is the control's own OnChange, and this line is what silences it.
    evenement = nullptr;
  }
  ~TEvenementMisDeCote() { FRestituer(std::move(FGarde)); }
  TEvenementMisDeCote(const TEvenementMisDeCote&) = delete;
  TEvenementMisDeCote& operator=(const TEvenementMisDeCote&) = delete;

 private:
  Evenement FGarde;
  std::function<void(Evenement)> FRestituer;
};

// The click event is reached through a getter and a setter, so the guard holds a local copy and
// the control itself must be cleared separately, before `action` runs.
void SansClic(TBRCustomCBRB& controle, const std::function<void()>& action) {
  TNotifyEvent clic = controle.OnClick();
  controle.SetOnClick(nullptr);
  TEvenementMisDeCote<TNotifyEvent> garde(clic, [&controle](TNotifyEvent e) { controle.SetOnClick(std::move(e)); });
  action();
}

}  // namespace

void SetCheckedSansEvenement(TBRSkinRadioButton& bouton, bool valeur) {
  SansClic(bouton, [&] { bouton.SetChecked(valeur); });
}

void SetStateSansEvenement(TBRSkinCheckBox& caseACocher, bool valeur) {
  SansClic(caseACocher,
           [&] { caseACocher.SetState(valeur ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); });
}

bool EstCoche(const TBRSkinCheckBox& caseACocher) { return caseACocher.State() == TCheckBoxState::cbChecked; }

void SansEvenementChange(TBRSkinMemo& memo, const std::function<void()>& action) {
  TEvenementMisDeCote<TNotifyEvent> garde(memo.OnChange, [&memo](TNotifyEvent e) { memo.OnChange = std::move(e); });
  action();
}

void SetLignesSansEvenement(TBRSkinMemo& memo, const QStringList& lignes) {
  SansEvenementChange(memo, [&] { memo.SetLines(lignes); });
}

void SetTexteSansEvenement(TBRSkinMemo& memo, const QString& texte) {
  SansEvenementChange(memo, [&] { memo.SetLines({texte}); });
}

void PlacerADroiteDe(QWidget& controle, const QWidget* precedent, int ecart) {
  // With precedent at x 10, width 75 and ecart 5, the new left is 90. The top is kept.
  controle.move(precedent ? precedent->x() + precedent->width() + ecart : ecart, controle.y());
}
