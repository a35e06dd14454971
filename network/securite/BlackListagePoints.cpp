// Scoring, bans, releases and purging of the penalty records.

#include <cmath>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "network/adresses/IPAddress.h"
#include "network/securite/BlackListageClientServeur.h"

// Keeps the penalty records of addresses and machines in FTableIP: it scores events, bans,
// releases and forgets. EnregistrerResultatEvenement turns a named event into points, which go
// through EnregistrerEchec or EnregistrerSucces to CompterPoints, where a record reaching its
// limit is banned. No timer ends a ban: EstBlackListe or PurgerBlackList notices that its delay
// has run out and calls Liberer. Records are handled as local copies read by number, so a change
// counts once Modifier or Inserer has written it back. A machine that is released or forgotten
// also lightens the record of its address.
RESOURCESTRING(BlackListageClientServeur_RS_DelaiDepasse, "Délai de blacklistage dépassé");
RESOURCESTRING(BlackListageClientServeur_RS_Purge, "Purge de la blacklist");
RESOURCESTRING(BlackListageClientServeur_RS_Journal, "%s (ceci concerne le poste %s d'adresse IP %d.%d.%d.%d");

namespace {

using Entite = TypeGenreEntiteABlacklister;

const QString CategorieSecurite = QStringLiteral("Sécurité");
const QString LibelleBlacklistage = QStringLiteral("Blacklistage");
const QString LibelleDeblacklistage = QStringLiteral("Déblacklistage");
// Banned records are kept beyond the limit of records, up to this many times it.
constexpr uint32_t FacteurPlafondBannis = 10;

// Durations are fractions of a day: 0.5 gives 43,200,000 ms. Rounding, not truncating, keeps a
// fraction such as 10 minutes (1/144 of a day) from losing a millisecond.
int64_t EnMs(TDateTime duree) { return std::llround(duree * MSecsParJour); }

// An empty machine identifier is what marks an address record; CompterPoints and EstBlackListe
// build their search key by the same rule.
Entite EntiteDe(const TypeBlackListageCSIP& article) {
  return article.IdentifiantMachine.isEmpty() ? Entite::EntiteIP : Entite::EntiteMachine;
}

}  // namespace

// For a banned record this is the time since the ban began, because CompterPoints leaves a running
// ban undated.
int64_t TClassBlackListageClientServeur::AgeMs(const TypeBlackListageCSIP& article) const {
  return HorlogeCourante().TicksMs() - article.TicksDernierEvenement;
}

// The comparison is strict, as in EstBlackListe: a ban whose age equals the delay exactly is still
// running.
bool TClassBlackListageClientServeur::BanEcoule(const TypeBlackListageCSIP& article) const {
  return AgeMs(article) > EnMs(GetDelaiSortieBlackList(EntiteDe(article)));
}

void TClassBlackListageClientServeur::Horodater(TypeBlackListageCSIP& article) const {
  article.DateDeDernierEvenement = Now();
  article.TicksDernierEvenement = HorlogeCourante().TicksMs();
}

void TClassBlackListageClientServeur::JournaliserEvenementSecurite(const TypeBlackListageCSIP& article,
                                                                   const QString& libelle,
                                                                   const QString& raison) const {
  IPtr<IJournauxEvenements> journaux;
  // Without a journal service the entry is dropped, while the ban or release itself still takes
  // effect.
  if (!TryGetJournauxEvenements(journaux)) return;
  const QString texte =
      Format(ChargerChaine(BlackListageClientServeur_RS_Journal),
             {raison, article.IdentifiantMachine, article.IP[0], article.IP[1], article.IP[2], article.IP[3]});
  journaux->Ecrire(CategorieSecurite, PrioriteJournal::Informations(), libelle, texte, 1);
}

// Changes the caller's copy only; the caller must then store it with Modifier or InsererEtLimiter.
void TClassBlackListageClientServeur::Bannir(TypeBlackListageCSIP& article, const QString& raison) {
  article.EnBlacklist = true;
  ++article.NombreEntreeEnBlackList;
  JournaliserEvenementSecurite(article, LibelleBlacklistage, raison);
}

// Brings the record down to the exit value rather than to zero, so a relapse reaches the limit
// sooner. For a machine, the points it sheds are also taken off its address: 120 points with an
// exit value of 20 take 100 off.
void TClassBlackListageClientServeur::Liberer(uint32_t numero, TypeBlackListageCSIP& article, const QString& raison,
                                              bool avecDate) {
  const Entite entite = EntiteDe(article);
  // Read before the points are overwritten, since the address is credited with the difference.
  const uint32_t avant = article.PointBlackList;
  const uint32_t sortie = GetValeurSortieBlacklistage(entite);
  article.EnBlacklist = false;
  article.PointBlackList = sortie;
  if (avecDate) Horodater(article);
  FTableIP.Modifier(numero, article);
  if (entite == Entite::EntiteMachine) {
    EnregistrerSucces(article.IP, Entite::EntiteIP, QString(), avant > sortie ? avant - sortie : 0, raison, avecDate);
    JournaliserEvenementSecurite(article, LibelleDeblacklistage, raison);
  }
}

// Takes a machine's points off its address when the machine record is about to disappear: 50 minus
// 30 leaves 20, and 20 minus 30 stops at 0. Writing directly, not through EnregistrerSucces, lets
// it lower a banned address too, and it neither creates an address record nor changes the ban flag
// or the date.
void TClassBlackListageClientServeur::RendrePointsAAdresse(const TypeBlackListageCSIP& machine) {
  if (EntiteDe(machine) != Entite::EntiteMachine) return;
  const uint32_t numero = FTableIP.Chercher(machine.IP, QString());
  TypeBlackListageCSIP adresse;
  if (!FTableIP.Lire(numero, adresse)) return;
  adresse.PointBlackList =
      adresse.PointBlackList > machine.PointBlackList ? adresse.PointBlackList - machine.PointBlackList : 0;
  FTableIP.Modifier(numero, adresse);
}

// Removes at most one record per call, which keeps the work small on each EstBlackListe query.
void TClassBlackListageClientServeur::PurgerPlusAncien() {
  const uint32_t numero = FTableIP.PremierParDate([](const TypeBlackListageCSIP&) { return true; });
  TypeBlackListageCSIP article;
  if (!FTableIP.Lire(numero, article) || AgeMs(article) <= EnMs(FDelaiDePermanenceDansLaBlackListe)) return;
  RendrePointsAAdresse(article);
  FTableIP.Supprimer(numero);
}

void TClassBlackListageClientServeur::InsererEtLimiter(const TypeBlackListageCSIP& article) {
  const uint32_t garde = FTableIP.Inserer(article);
  // Computed in 64 bits because ten times a large limit could overflow 32 bits. With a limit of
  // 500 the ceiling is 5000.
  const uint64_t plafond = uint64_t(FLimiteNombreEnregistrementBlackList) * FacteurPlafondBannis;
  while (FTableIP.Nombre() > FLimiteNombreEnregistrementBlackList) {
    // The oldest record other than the one just made (the caller's), never a running ban
    // unless the banned records themselves pass their ceiling.
    uint32_t victime = FTableIP.PremierParDate([&](const TypeBlackListageCSIP& a) {
      // A ban that has run out but has not yet been released counts as evictable.
      return FTableIP.Chercher(a.IP, a.IdentifiantMachine) != garde && (!a.EnBlacklist || BanEcoule(a));
    });
    // With a limit of 500 and 501 running bans, no victim is found and 501 is below 5000, so the
    // read below fails and the loop ends with the table over its limit.
    if (victime == 0 && FTableIP.Nombre() > plafond)
      victime = FTableIP.PremierParDate(
          [&](const TypeBlackListageCSIP& a) { return FTableIP.Chercher(a.IP, a.IdentifiantMachine) != garde; });
    TypeBlackListageCSIP v;
    if (!FTableIP.Lire(victime, v)) return;
    RendrePointsAAdresse(v);
    FTableIP.Supprimer(victime);
  }
}

bool TClassBlackListageClientServeur::EstBlackListe(const TypeAdresseIP& ip, Entite entite,
                                                    const QString& identifiant) {
  if (FDesactiverLaBlackListe) return false;
  PurgerPlusAncien();
  // Searched after the purge, which may just have deleted this very record.
  const uint32_t numero = FTableIP.Chercher(ip, entite == Entite::EntiteIP ? QString() : identifiant);
  TypeBlackListageCSIP article;
  if (!FTableIP.Lire(numero, article) || !article.EnBlacklist) return false;
  if (AgeMs(article) <= EnMs(GetDelaiSortieBlackList(entite))) return true;
  // The release happens during the query and dates the record, so its stay delay starts again from
  // now.
  Liberer(numero, article, ChargerChaine(BlackListageClientServeur_RS_DelaiDepasse), true);
  return false;
}

void TClassBlackListageClientServeur::EnregistrerSucces(const TypeAdresseIP& ip, Entite entite, QString identifiant,
                                                        uint32_t points, const QString& raison, bool avecDate) {
  // In address-only mode a machine score is redirected to the address record.
  if (FBLackListageUniquementParIP) {
    identifiant.clear();
    entite = Entite::EntiteIP;
  }
  CompterPoints(ip, entite, identifiant, false, points, raison, avecDate);
}

void TClassBlackListageClientServeur::EnregistrerEchec(const TypeAdresseIP& ip, Entite entite, QString identifiant,
                                                       uint32_t points, const QString& raison) {
  if (FBLackListageUniquementParIP) {
    identifiant.clear();
    entite = Entite::EntiteIP;
  }
  CompterPoints(ip, entite, identifiant, true, points, raison, true);
}

void TClassBlackListageClientServeur::CompterPoints(const TypeAdresseIP& ip, Entite entite, const QString& identifiant,
                                                    bool echec, uint32_t points, const QString& raison, bool avecDate) {
  const QString cle = entite == Entite::EntiteIP ? QString() : identifiant;
  const uint32_t numero = FTableIP.Chercher(ip, cle);
  TypeBlackListageCSIP article;
  const bool existe = FTableIP.Lire(numero, article);
  const bool privilegiee =
      EstDeGenre(ip, TypeParametreSecuriteClientServeur::ParametreSecuriteClientServeur_AdressePrivilegiee);
  // A privileged address, or a disabled blacklist, wipes points and ban but still keeps a record,
  // so the peer stays visible in the renderings.
  if (privilegiee || FDesactiverLaBlackListe) {
    article.PointBlackList = 0;
    article.EnBlacklist = false;
    if (existe) {
      if (avecDate) Horodater(article);
      FTableIP.Modifier(numero, article);
    } else {
      article.IP = ip;
      article.IdentifiantMachine = cle;
      Horodater(article);
      InsererEtLimiter(article);
    }
    return;
  }
  const uint32_t limite = GetLimiteBlackListage(entite);
  if (existe) {
    // Events during a ban neither add points nor refresh the date, so they cannot prolong it.
    if (article.EnBlacklist) return;
    // Unsigned addition wraps on overflow: 4294967290 + 10 gives 4, which is less than the old
    // total, so the score is pinned at the maximum instead of falling. Successes stop at 0.
    if (echec)
      article.PointBlackList =
          article.PointBlackList + points < article.PointBlackList ? UINT32_MAX : article.PointBlackList + points;
    else article.PointBlackList = article.PointBlackList > points ? article.PointBlackList - points : 0;
    if (article.PointBlackList >= limite) Bannir(article, raison);
    if (avecDate) Horodater(article);
    FTableIP.Modifier(numero, article);
    return;
  }
  article.IP = ip;
  article.IdentifiantMachine = cle;
  // A first success has nothing to subtract from, so the record starts at 0.
  article.PointBlackList = echec ? points : 0;
  if (article.PointBlackList >= limite) Bannir(article, raison);
  Horodater(article);
  InsererEtLimiter(article);
}

void TClassBlackListageClientServeur::EnregistrerResultatEvenement(const QString& nomEvenement, const QString& ip,
                                                                   const QString& identifiantMachine, bool echec,
                                                                   const QString& raison) {
  TypeBlackListageCSEvenement e;
  if (!FTableEvenements.Chercher(nomEvenement, e)) return;
  const TypeAdresseIP adresse = DecomposerAdresseIP(ip);
  const uint32_t points = echec ? e.Malus : e.Bonus;
  bool scorerAdresse = e.Ip;
  // Skipped in address-only mode, where the redirected machine score would count an event with
  // both flags twice on the address.
  if (e.Machine && !FBLackListageUniquementParIP) {
    // With 16 machines recorded, a 17th name makes no record, while the 16 known ones go on
    // scoring their own.
    const bool nouvelleMachine = !identifiantMachine.isEmpty() && FTableIP.Chercher(adresse, identifiantMachine) == 0 &&
                                 FTableIP.NombreMachines(adresse) >= NombreMaxMachinesParAdresse;
    if (nouvelleMachine) scorerAdresse = true;  // one more invented name: the address pays for it
    else if (echec) EnregistrerEchec(adresse, Entite::EntiteMachine, identifiantMachine, points, raison);
    else EnregistrerSucces(adresse, Entite::EntiteMachine, identifiantMachine, points, raison, true);
  }
  if (!scorerAdresse) return;
  if (echec) EnregistrerEchec(adresse, Entite::EntiteIP, QString(), points, raison);
  else EnregistrerSucces(adresse, Entite::EntiteIP, QString(), points, raison, true);
}

void TClassBlackListageClientServeur::EffacerBlacklist() { FTableIP.Vider(); }

void TClassBlackListageClientServeur::PurgerBlackList() {
  const int64_t sejour = EnMs(FDelaiDePermanenceDansLaBlackListe);
  for (const uint32_t numero : FTableIP.NumerosParDate()) {
    TypeBlackListageCSIP article;
    // Liberer may insert an address record and so evict others, hence a number listed at the start
    // may no longer be readable.
    if (!FTableIP.Lire(numero, article)) continue;
    // The stay delay is tested first, so a banned record older than it is deleted rather than
    // released.
    if (AgeMs(article) > sejour) {
      RendrePointsAAdresse(article);
      FTableIP.Supprimer(numero);
    } else if (article.EnBlacklist && BanEcoule(article)) {
      // Passing false keeps the old date: a purge is not activity by the peer and must not
      // lengthen the stay of the record.
      Liberer(numero, article, ChargerChaine(BlackListageClientServeur_RS_Purge), false);
    }
  }
}
