// The presets of the security levels, applied to the blacklist and to the limiter.

#include "foundation/dates/DateTime.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

namespace {

using Entite = TypeGenreEntiteABlacklister;

// The results of Preset fill this struct by position, and the last four fields share one type, so
// a changed field order would still compile and silently exchange limits.
struct TPreset {
  TDateTime BanAdresse, BanMachine, Sejour;
  uint32_t RecordsMax, LimiteMachine, ValeurSortie, Malus;
};

// Called for levels 2, 3 and 4: level 1 is handled by the caller, and level 3 takes the default
// branch. EncodeTime takes hours, minutes, seconds and milliseconds, so a stay of (0, 31, 0, 0) is
// 31 minutes.
TPreset Preset(int niveau) {
  const TDateTime m1s59 = EncodeTime(0, 1, 59, 0), s59 = EncodeTime(0, 0, 59, 0);
  switch (niveau) {
    case 2: return {m1s59, s59, EncodeTime(0, 31, 0, 0), 1000, 500, 300, 5};
    case 4: return {EncodeTime(0, 10, 0, 0), EncodeTime(0, 5, 0, 0), EncodeTime(0, 11, 0, 0), 500, 300, 200, 20};
    default: return {m1s59, s59, EncodeTime(0, 31, 0, 0), 1000, 300, 200, 20};
  }
}

// Multiplies with saturation. The product is formed in 64 bits, where two 32-bit factors cannot
// overflow, then capped: 300 by 10 gives 3000, while 5000000 by 1000 gives UINT32_MAX instead of
// wrapping round to a small limit.
uint32_t Fois(uint32_t valeur, uint32_t facteur) {
  const uint64_t produit = uint64_t(valeur) * facteur;
  return produit > UINT32_MAX ? UINT32_MAX : uint32_t(produit);
}

}  // namespace

// Pushes the modes first, then the preset of the level, then the address limits derived from the
// machine limits. The order matters because the last two steps read back from the blacklist what
// the earlier ones set. Without a blacklist it does nothing, so callers need no test of their own.
void TParametreSecuriteClientServeur::AppliquerNiveauBlackListe() {
  TClassBlackListageClientServeur* b = FBlackListe;
  if (!b) return;
  b->SetBLackListageUniquementParIP(!FModeMachine);
  b->SetModePasDeBlacklistage(FModePasDeBlacklistage);
  b->SetGererParInterdiction(FGererParInterdiction);
  b->SetFiltrageDesApplications(FFiltrageDesApplications);
  const int niveau = NiveauValide(FNiveauSecurite);
  // Level 1 sets just the disabling flag and the length of stay. The steps after this branch still
  // run, on whatever limits the blacklist already holds.
  if (niveau == 1) {
    b->SetDesactiverLaBlackliste(true);
    b->SetDelaiDePermanenceDansLaBlackListe(EncodeTime(0, 59, 0, 0));
  } else {
    const TPreset p = Preset(niveau);
    b->SetDesactiverLaBlackliste(false);
    b->SetDelaiSortieBlackList(Entite::EntiteIP, p.BanAdresse);
    b->SetDelaiSortieBlackList(Entite::EntiteMachine, p.BanMachine);
    b->SetDelaiDePermanenceDansLaBlackListe(p.Sejour);
    b->SetLimiteNombreEnregistrementBlackList(p.RecordsMax);
    b->SetLimiteBlackListage(Entite::EntiteMachine, p.LimiteMachine);
    b->SetValeurSortieBlacklistage(Entite::EntiteIP, p.ValeurSortie);
    b->SetValeurSortieBlacklistage(Entite::EntiteMachine, p.ValeurSortie);
    // The reduced connection penalty replaces the preset's value for this event alone; the other
    // events keep theirs at every level.
    b->DeclarerEvenement(QStringLiteral("Connexion"), false, true, FConnexionPenaliteReduite ? 1 : p.Malus, 0);
    b->DeclarerEvenement(QStringLiteral("IdentificationMachine"), true, false, p.Malus, 0);
    b->DeclarerEvenement(QStringLiteral("Identification"), true, true, 100, 0);
    b->DeclarerEvenement(QStringLiteral("Authentification"), true, true, 100, p.Malus);
    b->DeclarerEvenement(QStringLiteral("EchangeDonnées"), true, true, 500, 0);
  }
  // Read before the no-ban factor is applied, so both branches and the final multiplication start
  // from the same machine limit.
  const uint32_t limiteMachine = b->GetLimiteBlackListage(Entite::EntiteMachine);
  // When banning is by address alone, the address takes over the machine's limit, delay and exit
  // value. At level 3 the address delay of 1 min 59 s set above thus becomes 59 s.
  if (b->GetBLackListageUniquementParIP()) {
    b->SetLimiteBlackListage(Entite::EntiteIP, limiteMachine);
    b->SetDelaiSortieBlackList(Entite::EntiteIP, b->GetDelaiSortieBlackList(Entite::EntiteMachine));
    b->SetValeurSortieBlacklistage(Entite::EntiteIP, b->GetValeurSortieBlacklistage(Entite::EntiteMachine));
  } else {
    // In machine mode an address is allowed ten times the machine limit: 3000 at level 3, where
    // the machine limit is 300.
    b->SetLimiteBlackListage(Entite::EntiteIP, Fois(limiteMachine, 10));
  }
  // No-ban mode raises the limits a thousandfold rather than disabling the list. At level 3 in
  // machine mode the address limit goes from 3000 to 3000000 and the machine limit from 300 to
  // 300000.
  if (FModePasDeBlacklistage) {
    b->SetLimiteBlackListage(Entite::EntiteIP, Fois(b->GetLimiteBlackListage(Entite::EntiteIP), 1000));
    b->SetLimiteBlackListage(Entite::EntiteMachine, Fois(limiteMachine, 1000));
  }
}

void TParametreSecuriteClientServeur::AppliquerNiveauLimitation() {
  TClassLimitationDemandeDePresence* l = FLimitationPresence;
  if (!l) return;
  static constexpr uint32_t Maximum[] = {1000, 200, 100, 50};
  static constexpr uint32_t Delai[] = {0, 5, 20, 30};
  // NiveauValide guarantees 1 to 4, so the index stays within 0 to 3. Level 4, for example, reads
  // index 3: 50 requests and 30 seconds.
  const int i = NiveauValide(FNiveauSecurite) - 1;
  l->SetNombreSignalerPresenceParSecondeMaximum(Maximum[i]);
  l->SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(Delai[i]);
}
