/*
 * Turns the screens' changes to users and groups into calls on the services listed by the current
 * user base. The mutators look the service up inside a lambda run by AppelerEcransUTI, so a
 * missing base and a refused change both end as False. Some first read the record straight from
 * the tables and skip the call when there is nothing to change. Nothing is cached between calls:
 * the base is looked up afresh. Reading a group's effective rights takes another path, without
 * that guard, so its exceptions reach the caller.
 */
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"

#include <algorithm>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "userbase/services/ServiceGroupeUtilisateurs.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcransUTI_RS_BaseAbsente, "Base utilisateurs absente");

namespace {

// The pointer is borrowed: the IPtr to the manager is released on return, so the base's life rests
// on its other owners. Use it within the call and don't store it.
TBaseXiUtilisateurs* BaseEcransUTI() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

// The base and its proxies list; raises when either is missing.
TBaseXiUtilisateurs& BaseExigeeEcransUTI() {
  TBaseXiUtilisateurs* base = BaseEcransUTI();
  // All callers run under AppelerEcransUTI, so this text never reaches the screen; the exception
  // only makes the function answer False.
  if (!base || !base->ListeProxies()) throw Exception(ChargerChaine(EcransUTI_RS_BaseAbsente));
  return *base;
}

// Raises when there is no base instead of returning null, so it has to be called inside the lambda
// given to AppelerEcransUTI, not before it.
IPtr<IServiceUtilisateur> ServiceUtilisateurEcransUTI() {
  return ServiceDeLaListe<IServiceUtilisateur>(*BaseExigeeEcransUTI().ListeProxies());
}

IPtr<IServiceGroupeUtilisateurs> ServiceGroupeEcransUTI() {
  return ServiceDeLaListe<IServiceGroupeUtilisateurs>(*BaseExigeeEcransUTI().ListeProxies());
}

// True when `appel` returns, False when it raises.
template <class F>
bool AppelerEcransUTI(F&& appel) {
  try {
    appel();
    return true;
  } catch (...) {
    // Any exception type ends here and its cause is lost. Changes made before the exception are
    // not undone by this helper.
    return false;
  }
}

TypeEnsembleDroits IntersectionDroitsEcransUTI(const TypeEnsembleDroits& a, const TypeEnsembleDroits& b) {
  TypeEnsembleDroits r;
  // A right survives only when both sets hold it: bytes 0x06 (bits 1 and 2) and 0x03 (bits 0 and
  // 1) give 0x02, bit 1 alone.
  for (std::size_t i = 0; i < r.Octets.size(); ++i) r.Octets[i] = uint8_t(a.Octets[i] & b.Octets[i]);
  return r;
}

}  // namespace

IPtr<IGestionBaseUtilisateurs> GetGestionBaseUtilisateurs() {
  try {
    return GetService<IGestionBaseUtilisateurs>();
  } catch (...) {
    // A failed lookup becomes a null pointer, which BaseEcransUTI passes on as "no base".
    return {};
  }
}

// --- Users -----------------------------------------------------------------------------------

bool ModifierLoginUtilisateur(uint32_t n, const TypeLoginCrypte& v) {
  // The service lookup is part of the lambda, so its exceptions are caught as well. Capturing by
  // reference is enough because the lambda runs before this function returns. The setters below
  // follow the same pattern.
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierLogin(n, v); });
}

bool ModifierNomUtilisateur(uint32_t n, const QString& v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierNom(n, v); });
}

bool ModifierPrenomUtilisateur(uint32_t n, const QString& v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierPrenom(n, v); });
}

bool ModifierCiviliteUtilisateur(uint32_t n, const QString& v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierCivilite(n, v); });
}

bool ModifierTelephoneFixeUtilisateur(uint32_t n, const QString& v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierTelephoneFixe(n, v); });
}

bool ModifierTelephonePortableUtilisateur(uint32_t n, const QString& v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierTelephonePortable(n, v); });
}

bool ModifierMDPModifiableUtilisateur(uint32_t n, bool v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierMDPModifiable(n, v); });
}

bool ModifierAdminPotentielUtilisateur(uint32_t n, bool v) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierAdminPotentiel(n, v); });
}

bool ModifierMotDePasseUtilisateur(uint32_t n, const TypeMotDePasseCrypte& motDePasse, bool forcer) {
  TBaseXiUtilisateurs* base = BaseEcransUTI();
  if (!base) return false;
  const auto* u = static_cast<const TypeUtilisateur*>(base->Utilisateurs().EnregistrementDe(n));
  // `forcer` counts only in this test and is not passed to the service; it lifts the MDPModifiable
  // condition but not the need for an existing user.
  if (!u || !(forcer || u->MDPModifiable)) return false;
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->ModifierMotDePasse(n, motDePasse); });
}

bool SupprimerUtilisateur(uint32_t n) {
  return AppelerEcransUTI([&] { ServiceUtilisateurEcransUTI()->Supprimer(n); });
}

// --- Groups ----------------------------------------------------------------------------------

bool CreerGroupeUtilisateurs(const QString& nom, TypeGenreAutorisation genre, const std::vector<uint8_t>& droits,
                             const std::vector<uint8_t>& droitsTessel, uint32_t& numero) {
  // Reset before the call, so that a failed service lookup leaves 0 and not the caller's old
  // value.
  numero = 0;
  return AppelerEcransUTI([&] { ServiceGroupeEcransUTI()->Creer(genre, nom, droits, droitsTessel, numero); });
}

bool ModifierNomGroupeUtilisateurs(uint32_t g, const QString& nom) {
  return AppelerEcransUTI([&] { ServiceGroupeEcransUTI()->ModifierNom(g, nom); });
}

bool ModifierAutorisationsGroupeUtilisateurs(uint32_t g, TypeGenreAutorisation genre) {
  TBaseXiUtilisateurs* base = BaseEcransUTI();
  if (!base) return false;
  const auto* groupe = static_cast<const TypeGroupeUtilisateurs*>(base->Groupes().EnregistrementDe(g));
  // Only the present kind is tested against GA_Admin. The rights are not touched here:
  // GetDroitsEffectifsGroupe narrows them to the new kind when they are read.
  if (!groupe || groupe->Autorisations == genre || groupe->Autorisations == TypeGenreAutorisation::GA_Admin)
    return false;
  return AppelerEcransUTI([&] { ServiceGroupeEcransUTI()->ModifierAutorisations(g, genre); });
}

bool ModifierDroitsGroupe(uint32_t g, const std::vector<uint8_t>& droits) {
  TBaseXiUtilisateurs* base = BaseEcransUTI();
  if (!base) return false;
  const auto* groupe = static_cast<const TypeGroupeUtilisateurs*>(base->Groupes().EnregistrementDe(g));
  if (!groupe || groupe->Autorisations == TypeGenreAutorisation::GA_Admin) return false;
  // A group without rights yet holds an empty array: the contents decide.
  if (TableauVersEnsembleDroits(groupe->Droits) == TableauVersEnsembleDroits(droits)) return false;
  // The array goes on at its own length; only the comparison above works on 32 bytes, where an
  // empty array equals 32 zero bytes.
  return AppelerEcransUTI([&] { ServiceGroupeEcransUTI()->ModifierDroits(g, droits); });
}

bool ModifierOptionsDeconnexionGroupeUtilisateurs(uint32_t g, bool active, int32_t delai) {
  return AppelerEcransUTI([&] { ServiceGroupeEcransUTI()->ModifierOptionsDeconnexionAutomatique(g, active, delai); });
}

bool SupprimerGroupeUtilisateurs(uint32_t g, bool avecUtilisateurs) {
  return AppelerEcransUTI([&] {
    TBaseXiUtilisateurs& base = BaseExigeeEcransUTI();
    std::vector<uint32_t> utilisateurs;
    if (avecUtilisateurs) {
      // The users are gathered while the group's assignments can still be listed. One user may
      // have several assignments in the group, so each number is kept once; otherwise the loop
      // below would delete the same user twice.
      for (uint32_t a : base.Affectations().ListerAffectationsDuGroupe(g)) {
        const uint32_t u = base.Affectations().Ref(a).NumeroUtilisateur;
        if (base.Utilisateurs().SuppressionAutorisee(u) &&
            std::find(utilisateurs.begin(), utilisateurs.end(), u) == utilisateurs.end())
          utilisateurs.push_back(u);
      }
    }
    ServiceGroupeEcransUTI()->Supprimer(g);
    // Without `avecUtilisateurs` the service stays null, but the list is then empty and the loop
    // never uses it. If a deletion raises, the answer is False although the group and the earlier
    // users are already gone.
    IPtr<IServiceUtilisateur> service = avecUtilisateurs ? ServiceUtilisateurEcransUTI() : IPtr<IServiceUtilisateur>();
    for (uint32_t u : utilisateurs) service->Supprimer(u);
  });
}

// --- Rights ----------------------------------------------------------------------------------

void GetDroitsEffectifsGroupe(uint32_t g, TypeDroitsFonctionnels& droits) {
  TBaseXiUtilisateurs* base = BaseEcransUTI();
  TypeEnsembleDroits effectifs;
  if (base) {
    const TypeGroupeUtilisateurs& groupe = base->Groupes().Ref(g);
    // Completed first, so that the completion adds nothing the kind cannot give.
    effectifs = IntersectionDroitsEcransUTI(CompleterEnsembleDroits(TableauVersEnsembleDroits(groupe.Droits)),
                                            DroitsAttribuables(groupe.Autorisations));
  } else {
    effectifs = IntersectionDroitsEcransUTI(EnsembleDroitsDe({{1, 255}}),
                                            DroitsAttribuables(TypeGenreAutorisation::GA_Modif));
  }
  droits = EnsembleVersDroits(effectifs);
}

// The set is built from the record alone, so bits of the old set that have no field in the record
// cannot be carried over. False also covers rights that were already the same.
bool ModifierDroitsGroupeUtilisateurs(uint32_t g, const TypeDroitsFonctionnels& droits) {
  return ModifierDroitsGroupe(g, EnsembleDroitsVersTableau(DroitsVersEnsemble(droits)));
}
