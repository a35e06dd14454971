#pragma once
// The controller's screens offscreen over a user base as the controller
// makes it ("SPR" with a password, registered as the process's base), the
// supervisor as the connected user and a recorder of the simple messages.

#include "messaging/tests/MessagesEssai.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/tests/BaseInitialeEssai.h"

class TEcransControleurEssai {
 public:
  TEcransControleurEssai() : Connecte(::Creer<TGestionUtilisateurConnecte>(E.Gestion.get())) {
    Connecte->SetSuperviseur();
    IPtr<IServiceUtilisateur> s = E.Utilisateurs();
    static_cast<TServiceUtilisateur*>(s.get())->SetUtilisateurConnecte(Connecte.get());
    AjouterService<IGestionUtilisateurConnecte>(Connecte.get());
    Superviseur = E.ParLogin(QStringLiteral("SPR"));
    s->ModifierMotDePasse(Superviseur, MotDePasse(QStringLiteral("MAITRE")));
  }
  ~TEcransControleurEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID); }
  TEcransControleurEssai(const TEcransControleurEssai&) = delete;
  TEcransControleurEssai& operator=(const TEcransControleurEssai&) = delete;

  static TypeMotDePasseCrypte MotDePasse(const QString& texte) {
    TypeMotDePasseCrypte m;
    m.SetValeur(texte);
    return m;
  }
  // A standard user with its password and potential-administrator flag.
  uint32_t Utilisateur(const QString& login, const QString& motDePasse, bool adminPotentiel) {
    const uint32_t n = E.Utilisateur(login, login + QStringLiteral(" nom"));
    E.Utilisateurs()->ModifierMotDePasse(n, MotDePasse(motDePasse));
    E.Utilisateurs()->ModifierAdminPotentiel(n, adminPotentiel);
    return n;
  }
  uint32_t Ident(uint32_t numero) const { return E.Base->Utilisateurs().IdentParNumero(numero); }
  QStringList Messages() const {
    QStringList textes;
    for (const test_messages::TMessageVu& m : Vus.Vus) textes << m.Texte;
    return textes;
  }

  TBaseInitialeEssai E{true};
  IPtr<TGestionUtilisateurConnecte> Connecte;
  uint32_t Superviseur = 0;
  test_messages::TMessagesVus Vus;
};
