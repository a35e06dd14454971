#pragma once
// IServiceUtilisateur: every creation, change and deletion of a user, from
// a screen in process or from a peer through the proxy (the user numbers
// then travel as identities). Each change is announced on the users'
// notifier list with the user's identity, once it is committed.
//
// Rules: one user per non-standard kind; a name and a decrypted login are
// never empty; the supervisor ("SPR", GU_SuperUtilisateur) and the guest
// ("INV", GU_Invite) keep their login and kind; a password is changed by a
// super-user, or by the user itself when its MDPModifiable is set; a CAS
// identifier is held by one user at most and, once set, is only cleared
// (setting it again to the value it has is allowed).
// Main thread only.

#include <QString>

#include "platform/crypto/Cryptage.h"
#include "userbase/services/ServicesBaseUtilisateurs.h"

struct IGestionUtilisateurConnecte;

struct IServiceUtilisateur : IInterface {
  static constexpr TGUID IID = "{962FC43B-DBEB-4C81-901F-C9CC16B65FCD}"_guid;
  using Parent = IInterface;
  virtual void Creer(const QString& aCivilite, const QString& aNom, const QString& aPrenom,
                     const TypeLoginCrypte& aLogin, TypeGenreUtilisateur aGenre, uint32_t& aNumeroCree) = 0;
  virtual void ModifierCivilite(uint32_t aNumeroUtilisateur, const QString& aCivilite) = 0;
  virtual void ModifierNom(uint32_t aNumeroUtilisateur, const QString& aNom) = 0;
  virtual void ModifierPrenom(uint32_t aNumeroUtilisateur, const QString& aPrenom) = 0;
  virtual void ModifierLogin(uint32_t aNumeroUtilisateur, const TypeLoginCrypte& aLogin) = 0;
  virtual void ModifierMotDePasse(uint32_t aNumeroUtilisateur, const TypeMotDePasseCrypte& aMotDePasse) = 0;
  virtual void ModifierAdminPotentiel(uint32_t aNumeroUtilisateur, bool aAdminPotentiel) = 0;
  virtual void ModifierMDPModifiable(uint32_t aNumeroUtilisateur, bool aMDPModifiable) = 0;
  virtual void ModifierEmail(uint32_t aNumeroUtilisateur, const QString& AEmail) = 0;
  virtual void ModifierTelephonePortable(uint32_t aNumeroUtilisateur, const QString& aTelPortable) = 0;
  virtual void ModifierTelephoneFixe(uint32_t aNumeroUtilisateur, const QString& aTelFixe) = 0;
  virtual void ModifierIdentifiantLDAP(uint32_t aNumeroUtilisateur, const QString& AIdentifiantLDAP) = 0;
  virtual void ModifierIdentifiantCAS(uint32_t aNumeroUtilisateur, const QString& aIdentifiantCAS) = 0;
  virtual void EffacerIdentifiantCASTableau(const TTableauOuvert<uint32_t>& aTableau) = 0;
  virtual void Supprimer(uint32_t aNumeroUtilisateur) = 0;
  virtual void CreerPalvexUtilisateur(uint32_t aNumeroUtilisateur, const QString& aEmail,
                                      const QString& aMotDePasse) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceUtilisateur() = default;
};

class TServiceUtilisateur : public TImplemente<TServiceBaseUtilisateurs, IServiceUtilisateur> {
 public:
  static constexpr const char* NomClasse = "TServiceUtilisateur";
  using TImplemente::TImplemente;
  void DeclarerProxy() override;

  void Creer(const QString& aCivilite, const QString& aNom, const QString& aPrenom, const TypeLoginCrypte& aLogin,
             TypeGenreUtilisateur aGenre, uint32_t& aNumeroCree) override;
  void ModifierCivilite(uint32_t aNumeroUtilisateur, const QString& aCivilite) override;
  void ModifierNom(uint32_t aNumeroUtilisateur, const QString& aNom) override;
  void ModifierPrenom(uint32_t aNumeroUtilisateur, const QString& aPrenom) override;
  void ModifierLogin(uint32_t aNumeroUtilisateur, const TypeLoginCrypte& aLogin) override;
  void ModifierMotDePasse(uint32_t aNumeroUtilisateur, const TypeMotDePasseCrypte& aMotDePasse) override;
  void ModifierAdminPotentiel(uint32_t aNumeroUtilisateur, bool aAdminPotentiel) override;
  void ModifierMDPModifiable(uint32_t aNumeroUtilisateur, bool aMDPModifiable) override;
  void ModifierEmail(uint32_t aNumeroUtilisateur, const QString& AEmail) override;
  void ModifierTelephonePortable(uint32_t aNumeroUtilisateur, const QString& aTelPortable) override;
  void ModifierTelephoneFixe(uint32_t aNumeroUtilisateur, const QString& aTelFixe) override;
  void ModifierIdentifiantLDAP(uint32_t aNumeroUtilisateur, const QString& AIdentifiantLDAP) override;
  void ModifierIdentifiantCAS(uint32_t aNumeroUtilisateur, const QString& aIdentifiantCAS) override;
  void EffacerIdentifiantCASTableau(const TTableauOuvert<uint32_t>& aTableau) override;
  void Supprimer(uint32_t aNumeroUtilisateur) override;
  void CreerPalvexUtilisateur(uint32_t aNumeroUtilisateur, const QString& aEmail, const QString& aMotDePasse) override;

 private:
  template <class F>
  void ModifierChamp(uint32_t numero, F&& changer,
                     TypeChangementAppelant changement = TypeChangementAppelant::Quelconque);
  void Annoncer(TypeGenreModif genre, uint32_t numero);
};

// Registers the calling-side class of the interface (at start-up).
void EnregistrerAppelantServiceUtilisateur();
