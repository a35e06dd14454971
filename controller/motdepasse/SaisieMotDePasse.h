#pragma once
// The entry of the password dialog as plain state over the user base.
//
// EtatSaisie: 0 no known user; 1 a known user; 2 its current password has
// been checked right (on Enter or validation, never while typing) and may be
// changed; 3 the confirmation also equals the new password. Changing the
// login or the current password drops a check made before. Every wrong check
// takes one of three attempts, counted for the process (a right check gives
// them back); the last one closes the dialog. An empty new password is
// refused. The new password is stored through ModifierMotDePasseUtilisateur;
// a refusal of the service leaves the entry as it is.
// Main thread only.

#include <QString>
#include <cstdint>

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(SaisieMotDePasse_RS_NonModifiable, "Le mot de passe de cet utilisateur n'est pas modifiable !");
RESOURCESTRING(SaisieMotDePasse_RS_ActuelIncorrect, "Mot de passe actuel incorrect !");
RESOURCESTRING(SaisieMotDePasse_RS_ConfirmationDifferente,
               "La confirmation ne correspond pas au nouveau mot de passe !");
RESOURCESTRING(SaisieMotDePasse_RS_NouveauVide, "Le nouveau mot de passe ne peut pas être vide !");

// What the dialog does after a key or a validation.
enum class TReponseSaisieMDP { Rien, Message, MessageEtAnnuler, FocusAncien, FocusNouveau, FocusConfirmation, Valide };

struct TResultatSaisieMDP {
  TReponseSaisieMDP Reponse = TReponseSaisieMDP::Rien;
  QString Message;
};

class TSaisieMotDePasse {
 public:
  static constexpr int TentativesMax = 3;

  // The supervisor's login (decrypted), empty when the base has none.
  static QString LoginSuperviseur();
  // The attempts left to the process.
  static int EssaisRestants();
  static void ReinitialiserEssais();

  void SetLogin(const QString& login);
  void SetAncien(const QString& ancien);
  void SetNouveau(const QString& nouveau);
  void SetConfirmation(const QString& confirmation);

  int EtatSaisie() const { return FEtat; }
  uint32_t NumeroUtilisateur() const { return FNumero; }

  // Each key typed in the login field: a user whose password may not change closes the dialog.
  TResultatSaisieMDP ToucheLogin(bool entree);
  // Enter in the current password: the check.
  TResultatSaisieMDP EntreeAncien();
  TResultatSaisieMDP EntreeNouveau() { return {TReponseSaisieMDP::FocusConfirmation, {}}; }
  TResultatSaisieMDP EntreeConfirmation();
  // "Valider": checks once more, then stores.
  TResultatSaisieMDP Valider();

 private:
  void Recalculer();
  // The check of the current password, one attempt taken when wrong.
  TResultatSaisieMDP VerifierAncien();

  QString FLogin, FAncien, FNouveau, FConfirmation;
  uint32_t FNumero = 0;
  bool FAncienVerifie = false;
  int FEtat = 0;
};
