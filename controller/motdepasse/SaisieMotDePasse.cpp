/*
 * Decides how far the password entry has come and what each action answers, reading the user table
 * afresh instead of keeping a user record. The setters store a text and call Recalculer, which
 * derives FNumero and FEtat. Only VerifierAncien can set FAncienVerifie, and both EntreeAncien and
 * Valider go through it. The count of attempts lives outside the objects, so a new dialog starts
 * with what the previous one left.
 */
#include "controller/motdepasse/SaisieMotDePasse.h"

#include "foundation/texte/Casse.h"
#include "platform/crypto/Cryptage.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

int& EssaisProcessus() {
  static int essais = TSaisieMotDePasse::TentativesMax;
  return essais;
}

// Null when the service or its base is absent; callers then behave as if no user were known.
TXiUtilisateur* TableMotDePasse() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  return base ? &base->Utilisateurs() : nullptr;
}

// The user of a login, 0 when none (or a login too long to be one).
uint32_t NumeroParLogin(const QString& texte, TypeUtilisateur& u) {
  TXiUtilisateur* table = TableMotDePasse();
  if (!table || texte.isEmpty()) return 0;
  try {
    TypeLoginCrypte login;
    login.SetValeur(texte);
    const uint32_t numero = table->RechercherParLogin(login);
    // The record is read only for a non-zero number, and a failed read also gives 0, so u is
    // meaningful only when the result is not 0.
    return numero && table->LireArticle(numero, u) ? numero : 0;
  } catch (const Exception&) {
    return 0;
  }
}

TResultatSaisieMDP MessageMDP(const TChaineRessource& texte, bool annuler = false) {
  return {annuler ? TReponseSaisieMDP::MessageEtAnnuler : TReponseSaisieMDP::Message, ChargerChaine(texte)};
}

}  // namespace

QString TSaisieMotDePasse::LoginSuperviseur() {
  TXiUtilisateur* table = TableMotDePasse();
  TypeLoginCrypte spr;
  spr.SetValeur(QStringLiteral("SPR"));
  TypeUtilisateur u;
  const uint32_t numero = table ? table->RechercherParLogin(spr) : 0;
  return numero && table->LireArticle(numero, u) ? u.LoginUtilisateur.GetValeur() : QString();
}

int TSaisieMotDePasse::EssaisRestants() { return EssaisProcessus(); }
void TSaisieMotDePasse::ReinitialiserEssais() { EssaisProcessus() = TentativesMax; }

void TSaisieMotDePasse::SetLogin(const QString& login) {
  // The dialog sends every text at each change, so only a real difference may drop the check;
  // otherwise typing the new password would cancel it.
  if (login != FLogin) FAncienVerifie = false;
  FLogin = login;
  Recalculer();
}

void TSaisieMotDePasse::SetAncien(const QString& ancien) {
  if (ancien != FAncien) FAncienVerifie = false;
  FAncien = ancien;
  Recalculer();
}

void TSaisieMotDePasse::SetNouveau(const QString& nouveau) {
  FNouveau = nouveau;
  Recalculer();
}

void TSaisieMotDePasse::SetConfirmation(const QString& confirmation) {
  FConfirmation = confirmation;
  Recalculer();
}

// Climbs one state at a time and stops at the first condition not met. A user whose password may
// not change therefore stays at 1.
void TSaisieMotDePasse::Recalculer() {
  TypeUtilisateur u;
  FNumero = NumeroParLogin(FLogin, u);
  FEtat = 0;
  if (!FNumero) return;
  FEtat = 1;
  if (!FAncienVerifie || !u.MDPModifiable) return;
  FEtat = 2;
  // Two empty texts are equal too, so a right check leads straight to 3; Valider refuses the empty
  // password.
  if (FNouveau == FConfirmation) FEtat = 3;
}

TResultatSaisieMDP TSaisieMotDePasse::ToucheLogin(bool entree) {
  TypeUtilisateur u;
  if (NumeroParLogin(FLogin, u) && !u.MDPModifiable) return MessageMDP(SaisieMotDePasse_RS_NonModifiable, true);
  return {entree ? TReponseSaisieMDP::FocusAncien : TReponseSaisieMDP::Rien, {}};
}

TResultatSaisieMDP TSaisieMotDePasse::VerifierAncien() {
  TypeUtilisateur u;
  FNumero = NumeroParLogin(FLogin, u);
  if (FNumero && !u.MDPModifiable) return MessageMDP(SaisieMotDePasse_RS_NonModifiable, true);
  // Case is ignored on both sides, since the dialog turns typed letters into capitals while the
  // stored password may hold small ones. An unknown login counts as wrong.
  const bool juste =
      FNumero && MajusculesUnPourUn(u.MotDePasse.GetValeur()) == MajusculesUnPourUn(FAncien);
  FAncienVerifie = juste;
  Recalculer();
  if (juste) {
    ReinitialiserEssais();
    return {};
  }
  int& essais = EssaisProcessus();
  // From 3, wrong checks leave 2, 1, then 0, and the third one cancels. The count stays at 0, so a
  // later wrong check cancels at once.
  if (essais > 0) --essais;
  return MessageMDP(SaisieMotDePasse_RS_ActuelIncorrect, essais == 0);
}

TResultatSaisieMDP TSaisieMotDePasse::EntreeAncien() {
  // Already checked for these same texts, so Enter again costs no attempt.
  if (FEtat >= 2) return {TReponseSaisieMDP::FocusNouveau, {}};
  TResultatSaisieMDP r = VerifierAncien();
  return r.Reponse == TReponseSaisieMDP::Rien ? TResultatSaisieMDP{TReponseSaisieMDP::FocusNouveau, {}} : r;
}

TResultatSaisieMDP TSaisieMotDePasse::EntreeConfirmation() {
  if (FEtat == 3) return Valider();
  return MessageMDP(SaisieMotDePasse_RS_ConfirmationDifferente);
}

TResultatSaisieMDP TSaisieMotDePasse::Valider() {
  // The stored password may have changed since the check.
  if (TResultatSaisieMDP r = VerifierAncien(); r.Reponse != TReponseSaisieMDP::Rien) return r;
  // The check has just succeeded, so the state is at least 2 and anything below 3 means that the
  // two new texts differ.
  if (FEtat < 3) return MessageMDP(SaisieMotDePasse_RS_ConfirmationDifferente);
  if (FNouveau.isEmpty()) return MessageMDP(SaisieMotDePasse_RS_NouveauVide);
  TypeMotDePasseCrypte nouveau;
  try {
    nouveau.SetValeur(FNouveau);
  } catch (const Exception& e) {
    return {TReponseSaisieMDP::Message, e.Message()};
  }
  // FNumero was refreshed by the check above. On a refusal the answer is Rien, and the dialog
  // stays open with its texts.
  if (!ModifierMotDePasseUtilisateur(FNumero, nouveau, true)) return {};
  return {TReponseSaisieMDP::Valide, {}};
}
