// Rules, admission and the application filter of the blacklist.

#include "network/securite/BlackListageClientServeur.h"

#include "network/adresses/IPAddress.h"

namespace {

using Genre = TypeParametreSecuriteClientServeur;

constexpr uint32_t G(Genre g) { return uint32_t(g); }

TypeAdresseIP Adresse(const QString& texte) { return DecomposerAdresseIP(texte); }

}  // namespace

// The delays are fractions of a day, as 1440 is the number of minutes in a day: 2.0 / 1440.0 is
// two minutes, and the time spent in the blacklist starts at ten.
TClassBlackListageClientServeur::TClassBlackListageClientServeur()
    // Until the security parameters apply a level, the values of level 3 with machine records.
    : FLimiteBlackListage{3000, 300},
      FValeurSortieBlacklistage{200, 200},
      FDelaiSortieBlackList{2.0 / 1440.0, 1.0 / 1440.0},
      FDelaiDePermanenceDansLaBlackListe(10.0 / 1440.0) {}

TClassBlackListageClientServeur::~TClassBlackListageClientServeur() = default;

void TClassBlackListageClientServeur::DeclarerEvenement(const QString& nomEvenement, bool machine, bool ip,
                                                        uint32_t malus, uint32_t bonus) {
  FTableEvenements.Declarer({nomEvenement, machine, ip, malus, bonus});
}

// Rules.

void TClassBlackListageClientServeur::MarquerPreFiltre(int position, uint32_t de, uint32_t a, uint32_t genre) {
  // A kind beyond the table gets no mark, and EstAdresseDeGenre answers false for it under the
  // same limit.
  if (genre >= uint32_t(NombreGenresRegle)) return;
  // Marks are only ever added, so several rules of one kind share the table. It may let through an
  // address no rule covers, but must never miss one that is covered; CorrespondARegle makes the
  // exact decision.
  for (uint32_t v = de; v <= a && v < 256; ++v) FTableHashCodingIP[position][v][genre] = 1;
}

// A single address is stored as a range that starts and ends on itself. It needs no linked end,
// because CorrespondARegle finds it by equality.
void TClassBlackListageClientServeur::AutorisationIP(const QString& ip, Genre privilege) {
  TypeBlackListageCSPrivilegeIP regle;
  regle.IP = Adresse(ip);
  regle.Debut = true;
  regle.Fin = true;
  regle.Privilege = G(privilege);
  regle.Interdiction = 1;
  FTableRegles.Inserer(regle);
  for (int p = 0; p < 4; ++p) MarquerPreFiltre(p, regle.IP[p], regle.IP[p], regle.Privilege);
}

void TClassBlackListageClientServeur::AutorisationPlageIP(const QString& ipDebut, const QString& ipFin,
                                                          Genre privilege) {
  TypeAdresseIP bas = Adresse(ipDebut), haut = Adresse(ipFin);
  // The bounds may come in either order. Without the swap, the range would match no address above
  // its start.
  if (haut < bas) std::swap(bas, haut);
  TypeBlackListageCSPrivilegeIP fin;
  fin.IP = haut;
  fin.Fin = true;
  fin.Privilege = G(privilege);
  // The end goes in first because the start must carry its number; that link is how
  // CorrespondARegle finds the upper bound.
  const uint32_t numeroFin = FTableRegles.Inserer(fin);
  TypeBlackListageCSPrivilegeIP debut;
  debut.IP = bas;
  debut.Debut = true;
  debut.Privilege = G(privilege);
  debut.Interdiction = 1;
  debut.NumeroFinIntervalle = numeroFin;
  FTableRegles.Inserer(debut);
  // Equal leading octets take their one value; the first octet that differs
  // takes its span; every later octet may then be anything.
  int p = 0;
  for (; p < 4 && bas[p] == haut[p]; ++p) MarquerPreFiltre(p, bas[p], bas[p], debut.Privilege);
  if (p < 4) MarquerPreFiltre(p, bas[p], haut[p], debut.Privilege);
  for (++p; p < 4; ++p) MarquerPreFiltre(p, 0, 255, debut.Privilege);
}

// Records that addresses of kind `privilege` may not act as the application kind `interdiction`.
// The rule has no address of its own and leaves the prefilter unmarked; EstApplicationAutorisee
// reads it.
void TClassBlackListageClientServeur::InterdictionApplication(Genre privilege, Genre interdiction) {
  TypeBlackListageCSPrivilegeIP regle;
  regle.Privilege = G(privilege);
  regle.Interdiction = G(interdiction);
  FTableRegles.Inserer(regle);
}

void TClassBlackListageClientServeur::EffacerIP() {
  // Removes the application rules too, as they live in the same table. The prefilter is reset with
  // it, so that marks of removed rules do not keep sending addresses to the slower search.
  FTableRegles.Vider();
  FTableHashCodingIP = {};
}

bool TClassBlackListageClientServeur::CorrespondARegle(const TypeAdresseIP& ip, uint32_t genre) const {
  // Settles single addresses and an address equal to a range's start; the search below therefore
  // only needs starts strictly lower.
  if (FTableRegles.Existe(genre, 1, true, ip)) return true;
  // A range start below the address whose end is at or above it.
  return FTableRegles.ChercherDansGenre(genre, [&](const TypeBlackListageCSPrivilegeIP& r) {
    // A number of 0 means no linked end, so such a rule cannot cover an address above its own.
    if (!(r.IP < ip) || r.NumeroFinIntervalle == 0) return false;
    TypeBlackListageCSPrivilegeIP fin;
    return FTableRegles.Lire(r.NumeroFinIntervalle, fin) && !(fin.IP < ip);
  });
}

bool TClassBlackListageClientServeur::EstAdresseDeGenre(const TypeAdresseIP& ip, uint32_t genre) const {
  if (genre >= uint32_t(NombreGenresRegle)) return false;
  // One unmarked octet is enough to rule the address out without searching the rules. The test
  // against 255 comes first because the octet is then used as an index.
  for (int p = 0; p < 4; ++p)
    if (ip[p] > 255 || !FTableHashCodingIP[p][ip[p]][genre]) return false;
  return CorrespondARegle(ip, genre);
}

// Adds the general mode to the stored rules. When managing by prohibition, every address counts as
// controlled and only listed ones as forbidden; otherwise every address counts as forbidden and
// only listed ones as controlled.
bool TClassBlackListageClientServeur::EstDeGenre(const TypeAdresseIP& ip, Genre genre) const {
  switch (genre) {
    case Genre::ParametreSecuriteClientServeur_AdresseControlee:
      return FGererParInterdiction || EstAdresseDeGenre(ip, G(genre));
    case Genre::ParametreSecuriteClientServeur_AdresseInderdite:
      return !FGererParInterdiction || EstAdresseDeGenre(ip, G(genre));
    default: return EstAdresseDeGenre(ip, G(genre));
  }
}

bool TClassBlackListageClientServeur::EstAdressePrivilegiee(const QString& ip) const {
  return EstDeGenre(Adresse(ip), Genre::ParametreSecuriteClientServeur_AdressePrivilegiee);
}
bool TClassBlackListageClientServeur::EstAdresseControlee(const QString& ip) const {
  return EstDeGenre(Adresse(ip), Genre::ParametreSecuriteClientServeur_AdresseControlee);
}
bool TClassBlackListageClientServeur::EstAdresseInterdite(const QString& ip) const {
  return EstDeGenre(Adresse(ip), Genre::ParametreSecuriteClientServeur_AdresseInderdite);
}

// Admission.

bool TClassBlackListageClientServeur::EstAutorise(const TypeAdresseIP& ip, QString identifiant) {
  // `identifiant` is received by value, so clearing it leaves the caller's text alone. An empty
  // identifier skips the machine checks below.
  if (FBLackListageUniquementParIP) identifiant.clear();
  const bool privilegiee = EstDeGenre(ip, Genre::ParametreSecuriteClientServeur_AdressePrivilegiee);
  if (FGererParInterdiction) {
    bool autorise = true;
    // In this mode the privilege exempts an address from the forbidden list and the address
    // blacklist, but not from the machine check that follows.
    if (!privilegiee) {
      if (EstDeGenre(ip, Genre::ParametreSecuriteClientServeur_AdresseInderdite)) return false;
      autorise = !EstBlackListe(ip, TypeGenreEntiteABlacklister::EntiteIP, QString());
    }
    if (autorise && !identifiant.isEmpty())
      autorise = !EstBlackListe(ip, TypeGenreEntiteABlacklister::EntiteMachine, identifiant);
    return autorise;
  }
  // In this mode a privileged address is admitted at once, before any blacklist is consulted,
  // machine included.
  if (privilegiee) return true;
  // Here only listed addresses are admitted: one that is neither privileged nor controlled is
  // refused even if it was never blacklisted.
  if (!EstDeGenre(ip, Genre::ParametreSecuriteClientServeur_AdresseControlee)) return false;
  if (EstBlackListe(ip, TypeGenreEntiteABlacklister::EntiteIP, QString())) return false;
  return identifiant.isEmpty() || !EstBlackListe(ip, TypeGenreEntiteABlacklister::EntiteMachine, identifiant);
}

bool TClassBlackListageClientServeur::AutoriserEvenement(const QString& ip, const QString& identifiantMachine,
                                                         TDateTime& delaiSortie) {
  return AutoriserEvenement(Adresse(ip), identifiantMachine, delaiSortie);
}

bool TClassBlackListageClientServeur::AutoriserEvenement(const TypeAdresseIP& ip, const QString& identifiantMachine,
                                                         TDateTime& delaiSortie) {
  // The delay is filled in whatever the verdict, so a caller must rely on the returned value to
  // know whether the event is accepted.
  delaiSortie = GetDelaiSortieBlackList(identifiantMachine.isEmpty() ? TypeGenreEntiteABlacklister::EntiteIP
                                                                     : TypeGenreEntiteABlacklister::EntiteMachine);
  return EstAutorise(ip, identifiantMachine);
}

bool TClassBlackListageClientServeur::EstApplicationAutorisee(const QString& texte, Genre genre) {
  // With application filtering off, every kind is accepted before the address is even parsed.
  if (!FFiltrageDesApplications) return true;
  const TypeAdresseIP ip = Adresse(texte);
  switch (genre) {
    case Genre::ParametreSecuriteClientServeur_AdresseServeurHttp:
    // HTTP servers and relays work by permission: the address must be declared under that very
    // kind.
    case Genre::ParametreSecuriteClientServeur_AdresseRelais: return EstDeGenre(ip, genre);
    case Genre::ParametreSecuriteClientServeur_AdresseClient:
      // Clients work by exclusion: accepted unless an application rule forbids the client kind to
      // a kind this address has. Because EstDeGenre applies the general mode, a rule against
      // controlled addresses refuses every client when managing by prohibition.
      return !FTableRegles.ChercherDansApplications([&](const TypeBlackListageCSPrivilegeIP& r) {
        // The stored kind is an integer, checked against the number of kinds before being
        // converted back to the enumeration.
        return r.Interdiction == G(genre) && r.Privilege < uint32_t(NombreGenresRegle) &&
               EstDeGenre(ip, Genre(r.Privilege));
      });
    default: return true;
  }
}

bool TClassBlackListageClientServeur::EstUneIPServeurAutorise(const QString& ip) {
  return EstApplicationAutorisee(ip, Genre::ParametreSecuriteClientServeur_AdresseServeur);
}
bool TClassBlackListageClientServeur::EstUneIPServeurHttpAutorise(const QString& ip) {
  return EstApplicationAutorisee(ip, Genre::ParametreSecuriteClientServeur_AdresseServeurHttp);
}
bool TClassBlackListageClientServeur::EstUneIPRelaisAutorise(const QString& ip) {
  return EstApplicationAutorisee(ip, Genre::ParametreSecuriteClientServeur_AdresseRelais);
}
bool TClassBlackListageClientServeur::EstUneIPServiceWebAutorise(const QString& ip) {
  return EstApplicationAutorisee(ip, Genre::ParametreSecuriteClientServeur_AdresseServiceWeb);
}
bool TClassBlackListageClientServeur::EstUneIPClientAutorise(const QString& ip) {
  return EstApplicationAutorisee(ip, Genre::ParametreSecuriteClientServeur_AdresseClient);
}
