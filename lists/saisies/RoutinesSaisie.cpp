/*
 * Runs an in-place edit as a blocking call: an editor is created as a child of the control,
 * registered as the running input controller and placed over the rectangle, and a nested event
 * loop runs until the end state says the edit is over. Only a validated edit writes its result to
 * the caller's variable; touche starts as tvAucune and is set once the edit has ended. The
 * control, and the editor with it, can be destroyed while the loop runs, so editors are followed
 * through a QPointer. The cell and facade routines find the rectangle and pass on to the common
 * ones.
 */
#include "lists/saisies/RoutinesSaisie.h"

#include <QPalette>
#include <QPointer>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "lists/grille/ListeAbstraite.h"
#include "lists/saisies/ChampsSaisie.h"
#include "controls/enveloppes/FacadeEdition.h"
#include "foundation/application/AttenteImbriquee.h"

namespace {

// The edit's exception handler for its time: records 0x04, then shows the
// exception as the handler it replaces would.
class TGardeExceptionsSaisie {
 public:
  TGardeExceptionsSaisie() {
    // The handler captures this, so the guard cannot be copied and must outlive its registration;
    // the destructor puts the previous handler back.
    FPrecedent = DefinirGestionnaireExceptions([this](const std::exception* exception) {
      AjouterEtatFinSaisie(FinSaisie::ExceptionMontree);
      if (FPrecedent) FPrecedent(exception);
      else TraiterExceptionParApplication(exception);
    });
  }
  ~TGardeExceptionsSaisie() { DefinirGestionnaireExceptions(std::move(FPrecedent)); }
  TGardeExceptionsSaisie(const TGardeExceptionsSaisie&) = delete;
  TGardeExceptionsSaisie& operator=(const TGardeExceptionsSaisie&) = delete;

 private:
  TGestionnaireExceptions FPrecedent;
};

void PlacerEditeur(QLineEdit* editeur, const QRect& rectangle, bool autoSelect) {
  // An empty rectangle leaves the editor hidden and without focus.
  if (rectangle.isEmpty()) {
    editeur->hide();
    return;
  }
  editeur->setGeometry(rectangle);
  editeur->show();
  editeur->raise();
  if (autoSelect) editeur->selectAll();
  else editeur->end(false);
  if (editeur->isEnabled() && editeur->focusPolicy() != Qt::NoFocus) editeur->setFocus(Qt::OtherFocusReason);
}

// Runs the loop until the edit ends; false when the application quits or the
// editor is destroyed (with its control) under the loop.
bool AttendreFinSaisie(QWidget* editeur) {
  const QPointer<QWidget> surveille(editeur);
  // The state is tested before the first wait, since the edit may already have ended while the
  // editor was being placed; a wait that stops without an end state is followed by another.
  while (!EstFinieSaisie(EtatFinSaisie())) {
    TAttenteImbriquee attente;
    attente.SurveillerDestruction(surveille.data());
    SetSurFinSaisie([&attente] { attente.Terminer(); });
    const TAttenteImbriquee::TFin fin = attente.Attendre(TAttenteImbriquee::SansDelai);
    // The callback refers to this pass's attente and has to go before attente does.
    SetSurFinSaisie({});
    if (fin == TAttenteImbriquee::TFin::Quitter || fin == TAttenteImbriquee::TFin::ObjetDetruit) return false;
  }
  return true;
}

// The end of an edit that did not end: cancelled, the editor freed.
bool Abandonner(QWidget* editeur) {
  // Null when the control has already destroyed the editor; deleting null does nothing.
  delete editeur;
  SetEtatFinSaisie(FinSaisie::Terminee | FinSaisie::Annulee);
  return false;
}

void PreparerComportement(TComportementSaisie& comportement, bool obligatoire, const TFonctionTouche& fonctionTouche) {
  comportement.Obligatoire = obligatoire;
  // With an empty function Reclamer would claim no key at all, so the default rule stands in.
  comportement.FonctionTouche = fonctionTouche ? fonctionTouche : TFonctionTouche(ToucheValidationParDefaut);
}

// A required text left empty counts as cancelled; whether the edit gives its value.
bool ConclureSaisie(bool obligatoire, bool texteVide) {
  // Only an end by leaving the field is turned into a cancel here; other ends keep their bits.
  if ((EtatFinSaisie() & FinSaisie::ParSortie) && obligatoire && texteVide) AjouterEtatFinSaisie(FinSaisie::Annulee);
  return TRegleFinSaisie::Validee(EtatFinSaisie(), false, texteVide);
}

bool ExecuterSaisieTexte(TChampsSaisieSimple* champ, const QRect& rectangle, int longueurMax, bool autoSelect,
                         bool obligatoire, const TFonctionTouche& fonctionTouche, bool estCellule,
                         TypeToucheDeValidation& touche, QString& texte) {
  const QPointer<TChampsSaisieSimple> editeur(champ);
  SetSaisieDynamique(champ);
  // Set before setText, which then cuts the text: with 3, "abcdef" shows as "abc". Zero or less
  // keeps QLineEdit's own limit.
  if (longueurMax > 0) champ->setMaxLength(longueurMax);
  champ->setText(texte);
  PreparerComportement(champ->Comportement(), obligatoire, fonctionTouche);
  bool fini = false;
  {
    // The guard covers only the showing, the loop and the hiding; the previous handler is back
    // before the result is worked out.
    TGardeExceptionsSaisie garde;
    PlacerEditeur(champ, rectangle, autoSelect);
    fini = AttendreFinSaisie(champ);
    if (editeur) editeur->hide();
  }
  if (!fini) return Abandonner(editeur);
  touche = editeur->Comportement().ToucheValidation;
  // The empty rule of ConclureSaisie applies to cells; elsewhere only the editor's own Obligatoire
  // rule counts.
  const bool valide = ConclureSaisie(obligatoire && estCellule, editeur->text().isEmpty());
  if (valide) texte = editeur->text();
  delete editeur.data();
  return valide;
}

// The facade of a control for an edit; while an edit runs, it is ended
// (validated) and there is no facade.
IControleFacadeEdition* FacadePourSaisie(QWidget* controle) {
  // The request for a new edit is dropped, not queued: the running edit's loop is further up the
  // stack and has to return first, so the caller has to ask again.
  if (SaisieEnCours()) {
    TerminerSaisieDynamique(false);
    return nullptr;
  }
  return dynamic_cast<IControleFacadeEdition*>(controle);
}

}  // namespace

bool SaisirTexte(QWidget* controle, const QRect& rectangle, int longueurMax, bool autoSelect, bool obligatoire,
                 const TFonctionTouche& fonctionTouche, bool estCellule, TypeToucheDeValidation& touche,
                 QString& texte) {
  touche = tvAucune;
  if (!controle) return false;
  return ExecuterSaisieTexte(new TChampsSaisieSimple(controle), rectangle, longueurMax, autoSelect, obligatoire,
                             fonctionTouche, estCellule, touche, texte);
}

bool SaisirTexteCellule(TTesselCustomAbstractList* liste, int32_t col, int32_t row, int longueurMax, bool autoSelect,
                        bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                        QString& texte) {
  touche = tvAucune;
  if (!liste) return false;
  return SaisirTexte(liste, liste->CellRect(col, row), longueurMax, autoSelect, obligatoire, fonctionTouche, true,
                     touche, texte);
}

bool SaisirTexteSurFacade(QWidget* controle, int longueurMax, bool autoSelect, bool obligatoire,
                          const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche, QString& texte) {
  touche = tvAucune;
  IControleFacadeEdition* facade = FacadePourSaisie(controle);
  if (!facade) return false;
  return SaisirTexte(controle, facade->RectangleEdition(0), longueurMax, autoSelect, obligatoire, fonctionTouche,
                     false, touche, texte);
}

bool SaisirMotDePasseCellule(TTesselCustomAbstractList* liste, int32_t col, int32_t row, int longueurMax,
                             bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                             QString& texte) {
  touche = tvAucune;
  if (!liste) return false;
  // Built here rather than in SaisirTexte so that the password mode, font and colour are set
  // before the editor is shown.
  auto* champ = new TChampsSaisieSimple(liste);
  champ->SetMotDePasse(true);
  champ->setFont(liste->font());
  QPalette palette = champ->palette();
  palette.setColor(QPalette::Text, Qt::black);
  champ->setPalette(palette);
  QRect rectangle = liste->CellRect(col, row);
  rectangle.setHeight(liste->Modele().GetRowHeights(row));
  return ExecuterSaisieTexte(champ, rectangle, longueurMax, true, obligatoire, fonctionTouche, true, touche, texte);
}

bool SaisirEntier(QWidget* controle, const QRect& rectangle, bool avecSigne, int32_t min, int32_t max, bool autoSelect,
                  bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                  int32_t& valeur, bool avecTexteVide, const QString& message, bool* texteVide) {
  touche = tvAucune;
  if (!controle) return false;
  auto* champ = new TChampsSaisieEntier(controle);
  const QPointer<TChampsSaisieEntier> editeur(champ);
  SetSaisieDynamique(champ);
  // An empty text keeps the last valid value instead of giving 0; texteVide tells the caller that
  // the text was empty.
  champ->VideAutorise = false;
  champ->SetBornes(avecSigne, min, max);
  if (avecTexteVide) champ->AfficherTexteVide();
  else champ->SetValeur(valeur);
  PreparerComportement(champ->Comportement(), obligatoire, fonctionTouche);
  bool fini = false;
  {
    TGardeExceptionsSaisie garde;
    PlacerEditeur(champ, rectangle, autoSelect);
    // With 10..50, "7" passes the typing rules but not DansBornes: the message is shown, the state
    // goes back to 0 and the edit goes on with the 7 selected. The loop is left on a value within
    // bounds, a cancel, the untouched placeholder or the loss of the editor.
    for (;;) {
      fini = AttendreFinSaisie(champ);
      // The test of fini comes first: without an end the editor may be gone and must not be used
      // below.
      if (!fini || (EtatFinSaisie() & FinSaisie::Annulee)) break;
      if (editeur->AfficheTexteVide()) {
        AjouterEtatFinSaisie(FinSaisie::Annulee);
        break;
      }
      if (editeur->DansBornes()) break;
      const QString texte = message.isEmpty()
                                ? Format(ChargerChaine(Saisies_RS_ErreurMinMaxEntier), {editeur->Min(), editeur->Max()})
                                : message;
      AfficherMessageSimple(true, texte, ChargerChaine(Saisies_RS_TitreEntreeInvalide), GenreMessage::Erreur,
                            BoutonsMessage::Fermer, nullptr, false, true);
      // The editor may have been destroyed while the message was open; the test after the block
      // then abandons the edit.
      if (!editeur) break;
      // Without this reset AttendreFinSaisie would see the old end and return at once, showing the
      // message again.
      SetEtatFinSaisie(0);
      editeur->setFocus(Qt::OtherFocusReason);
      editeur->selectAll();
    }
    if (editeur) editeur->hide();
  }
  if (!fini || !editeur) return Abandonner(editeur);
  touche = editeur->Comportement().ToucheValidation;
  const bool vide = editeur->EstVide();
  const bool valide = ConclureSaisie(obligatoire, vide);
  // A cancelled edit leaves valeur and *texteVide as the caller passed them.
  if (valide) {
    valeur = editeur->Valeur();
    if (texteVide) *texteVide = vide;
  }
  delete editeur.data();
  return valide;
}

bool SaisirEntierCellule(TTesselCustomAbstractList* liste, int32_t col, int32_t row, bool avecSigne, int32_t min,
                         int32_t max, bool autoSelect, bool obligatoire, const TFonctionTouche& fonctionTouche,
                         TypeToucheDeValidation& touche, int32_t& valeur, bool avecTexteVide, const QString& message) {
  touche = tvAucune;
  if (!liste) return false;
  return SaisirEntier(liste, liste->CellRect(col, row), avecSigne, min, max, autoSelect, obligatoire, fonctionTouche,
                      touche, valeur, avecTexteVide, message);
}

bool SaisirEntierSurFacade(QWidget* controle, bool avecSigne, int32_t min, int32_t max, bool autoSelect,
                           bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                           int32_t& valeur, bool avecTexteVide, const QString& message) {
  touche = tvAucune;
  IControleFacadeEdition* facade = FacadePourSaisie(controle);
  // Also the way out when a running edit has just been ended: no editor is created and valeur is
  // untouched.
  if (!facade) return false;
  return SaisirEntier(controle, facade->RectangleEdition(2), avecSigne, min, max, autoSelect, obligatoire,
                      fonctionTouche, touche, valeur, avecTexteVide, message);
}
