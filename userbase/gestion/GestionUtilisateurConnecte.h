#pragma once
// TGestionUtilisateurConnecte: who acts for the request being executed (a
// peer's order, or the administrator at the controller's window), with which
// status, and the check of a login and password against the user table.
//
// The identity is the user's `Ident` in the user base; the genre 0 is a user
// of the base, another genre a user known only by its extended identity.
// Created reset (NonAutorise, no user). Main thread only.

#include "foundation/noyau/ObjetInterfacable.h"
#include "platform/crypto/Cryptage.h"
#include "userbase/gestion/InterfacesGestionBaseUtilisateurs.h"
#include "userbase/gestion/StatutConnection.h"

class TXiUtilisateur;

// Answers of VerifierLogin.
namespace CodeVerificationLogin {
inline constexpr int32_t Correct = 0;
inline constexpr int32_t MotDePasseErrone = 3;
inline constexpr int32_t LoginInconnu = 4;
}  // namespace CodeVerificationLogin

struct IGestionUtilisateurConnecte : IInterface {
  static constexpr TGUID IID = "{67DCD5DF-C569-45F7-A1B5-102C96758BC6}"_guid;
  using Parent = IInterface;
  virtual uint8_t GetGenreUtilisateur() = 0;
  virtual void GetLogin(TypeLoginCrypte& login) = 0;
  virtual uint32_t GetIdentUtilisateur() = 0;
  // The article number of the user of that identity, 0 when none.
  virtual uint32_t GetNumeroUtilisateur() = 0;
  virtual uint32_t GetIdentEtendu() = 0;
  // The extended identity for a genre other than 0, else the user's.
  virtual uint32_t GetIdentEffectif() = 0;
  virtual TypeStatutConnection GetStatut() = 0;
  virtual void GetEtat(TypeStatutConnection& statut, uint8_t& genre, uint32_t& ident, uint32_t& identEtendu) = 0;
  // The login follows from the identity: empty when the table has no such user.
  virtual void SetEtat(TypeStatutConnection statut, uint8_t genre, uint32_t ident, uint32_t identEtendu) = 0;
  virtual void SetSuperviseur() = 0;
  virtual void Reinitialiser() = 0;
  virtual bool EstSuperUtilisateur() = 0;
  virtual bool RenvoyerVrai() = 0;
  // `login` encrypted as the stored logins are; the passwords are compared
  // decrypted, case counting. True only for code 0 (CodeVerificationLogin).
  // A supervisor without password gets code 3 (MotDePasseSuperviseur.h).
  virtual bool VerifierLogin(const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse, int32_t& code,
                             uint32_t& numero) = 0;

 protected:
  ~IGestionUtilisateurConnecte() = default;
};

class TGestionUtilisateurConnecte : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  static constexpr const char* NomClasse = "TGestionUtilisateurConnecte";
  // Freed with its last reference; `gestion` is kept.
  explicit TGestionUtilisateurConnecte(IGestionBaseUtilisateurs* gestion);

  uint8_t GetGenreUtilisateur() override { return FGenreUtilisateur; }
  void GetLogin(TypeLoginCrypte& login) override;
  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  uint32_t GetNumeroUtilisateur() override;
  uint32_t GetIdentEtendu() override { return FIdentEtendu; }
  uint32_t GetIdentEffectif() override { return FGenreUtilisateur != 0 ? FIdentEtendu : FIdentUtilisateur; }
  TypeStatutConnection GetStatut() override { return FStatut; }
  void GetEtat(TypeStatutConnection& statut, uint8_t& genre, uint32_t& ident, uint32_t& identEtendu) override;
  void SetEtat(TypeStatutConnection statut, uint8_t genre, uint32_t ident, uint32_t identEtendu) override;
  void SetSuperviseur() override;
  void Reinitialiser() override;
  bool EstSuperUtilisateur() override;
  bool RenvoyerVrai() override { return true; }
  bool VerifierLogin(const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse, int32_t& code,
                     uint32_t& numero) override;

 private:
  TXiUtilisateur* Utilisateurs() const;
  // The login of the user of that number, re-encrypted; empty when none.
  TypeLoginCrypte LoginDe(uint32_t numero) const;
  // The login is encrypted on the first GetLogin after a change of state
  // (the state is set around every peer's order, the login rarely read).
  void LoginAFaire(uint32_t numero);

  IPtr<IGestionBaseUtilisateurs> FGestion;
  uint8_t FGenreUtilisateur = 0;
  uint32_t FIdentUtilisateur = 0;
  TypeLoginCrypte FLogin;
  bool FLoginAFaire = false;
  // The user whose login FLogin is to hold; 0: the user of FIdentUtilisateur.
  uint32_t FNumeroLogin = 0;
  uint32_t FIdentEtendu = 0;
  TypeStatutConnection FStatut = TypeStatutConnection::NonAutorise;
};
