/*
 * Changes assignments and server profiles through the services of the open user base, and finds a
 * TCP port for a new profile. The changes go through one helper that finds the base, picks the
 * service from its proxies and turns any exception into false, so callers learn only whether it
 * worked. The port search reads the profiles' port texts, which may be numbers or service names,
 * and works on those alone.
 */
#include "controller/traitements/TraitementsBaseUtilisateurs.h"

#include <netdb.h>

#include <algorithm>
#include <set>

#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/services/ServiceAffectationUtilisateur.h"
#include "userbase/services/ServiceProfilServeur.h"
#include "userbase/services/ServicesBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// Null unless a base is open with its proxies. The pointer is not owned: the local reference ends
// on return, so the registered manager must keep the base alive.
TBaseXiUtilisateurs* BaseTraitements() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  return base && base->ListeProxies() ? base : nullptr;
}

template <class I, class F>
bool AppelerTraitement(F&& appel) {
  try {
    TBaseXiUtilisateurs* base = BaseTraitements();
    if (!base) return false;
    IPtr<I> service = ServiceDeLaListe<I>(*base->ListeProxies());
    if (!service) return false;
    appel(*service);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool CreerAffectationUtilisateur(const TypeAffectationUtilisateur& a) {
  return AppelerTraitement<IServiceAffectationUtilisateur>([&](IServiceAffectationUtilisateur& s) {
    uint32_t cree = 0;
    s.Creer(a.NumeroProfilServeur, a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs, cree);
  });
}

// Creates the assignment, changes its group, or does nothing when the group is already the right
// one.
bool AffecterUtilisateur(uint32_t utilisateur, uint32_t groupe, uint32_t profilServeur) {
  TBaseXiUtilisateurs* base = BaseTraitements();
  if (!base) return false;
  TypeAffectationUtilisateur existante;
  bool trouvee = false;
  // This lookup runs outside AppelerTraitement, so it needs its own catch to keep the answer
  // false.
  try {
    trouvee = base->Affectations().RechercherAffectation(utilisateur, profilServeur, existante);
  } catch (...) {
    return false;
  }
  if (!trouvee) {
    TypeAffectationUtilisateur a;
    a.NumeroProfilServeur = profilServeur;
    a.NumeroGroupeUtilisateurs = groupe;
    a.NumeroUtilisateur = utilisateur;
    return CreerAffectationUtilisateur(a);
  }
  if (existante.NumeroGroupeUtilisateurs == groupe) return true;
  const uint32_t numero = base->Affectations().NumeroParIdent(existante.Ident);
  return AppelerTraitement<IServiceAffectationUtilisateur>(
      [&](IServiceAffectationUtilisateur& s) { s.ModifierGroupe(numero, groupe); });
}

bool SupprimerAffectationUtilisateur(uint32_t affectation) {
  return AppelerTraitement<IServiceAffectationUtilisateur>(
      [&](IServiceAffectationUtilisateur& s) { s.Supprimer(affectation); });
}

bool CreerProfilServeur(const TypeProfilServeur& profil, uint32_t& numero) {
  // Cleared first, so that a failure before the service is reached leaves 0.
  numero = 0;
  return AppelerTraitement<IServiceProfilServeur>(
      [&](IServiceProfilServeur& s) { s.Creer(profil.Nom, profil.PortTcpEcoute, numero); });
}

bool SupprimerProfilServeur(uint32_t profilServeur) {
  return AppelerTraitement<IServiceProfilServeur>([&](IServiceProfilServeur& s) { s.Supprimer(profilServeur); });
}

int PortDeTexte(const QString& texte) {
  bool nombre = false;
  const int port = texte.trimmed().toInt(&nombre);
  // A number out of range, such as 70000, gives 0 and is not tried as a service name.
  if (nombre) return port > 0 && port <= 65535 ? port : 0;
  const QByteArray nom = texte.trimmed().toLatin1();
  if (nom.isEmpty()) return 0;
  const servent* entree = getservbyname(nom.constData(), "tcp");
  // s_port is in network byte order, hence ntohs.
  return entree ? int(ntohs(uint16_t(entree->s_port))) : 0;
}

int ChercherPortTcpLibre(TXiProfilServeur& table, int propose) {
  std::vector<QString> ports;
  for (uint32_t n : table.ListeNumerosArticles()) {
    TypeProfilServeur p;
    if (table.LireArticle(n, p)) ports.push_back(p.PortTcpEcoute);
  }
  return ChercherPortTcpLibre(ports, propose);
}

int ChercherPortTcpLibre(const std::vector<QString>& ports, int propose) {
  if (ports.empty()) return propose;
  int plusPetit = 65535;
  // 0xC000 is 49152: lower ports never raise this maximum, so 8080 alone leads to 49153.
  int plusGrand = 0xC000;
  std::set<int> pris;
  for (const QString& texte : ports) {
    const int port = PortDeTexte(texte);
    if (!port) continue;
    pris.insert(port);
    plusPetit = std::min(plusPetit, port);
    plusGrand = std::max(plusGrand, port);
  }
  if (plusGrand < 65535) return plusGrand + 1;
  // Free by construction, as nothing listed is smaller: 65535, 50000 and 60000 give 49999.
  if (plusPetit > 0xC000) return plusPetit - 1;
  // Starts on a taken port and climbs to the first gap: 80, 81 and 65535 give 82.
  for (int port = plusPetit; port <= 65535; ++port)
    if (!pris.count(port)) return port;
  return 0;
}
