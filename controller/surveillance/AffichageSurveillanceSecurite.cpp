/*
 * Prepares the security watch for display: the connected machines, the saturation times and their
 * texts, taken either from a state string or from the live security parameters. Both ways end in
 * Trier, which builds FOrdre, a list of indices into FPostes, so the records themselves keep their
 * load order. FOrdre has to be rebuilt whenever FPostes or FCleTri changes. The parsing helpers
 * refuse a malformed time, date or address, and the loaders then skip it and go on.
 */
#include "controller/surveillance/AffichageSurveillanceSecurite.h"

#include <QStringList>
#include <algorithm>
#include <tuple>

#include "foundation/noyau/ChainesRessource.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

RESOURCESTRING(PanneauControleSecurite_RS_RappelDesactive, "Rappel du niveau de sécurité : Désactivé");
RESOURCESTRING(PanneauControleSecurite_RS_RappelFaible,
               "Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)");
RESOURCESTRING(PanneauControleSecurite_RS_RappelMoyen,
               "Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)");
RESOURCESTRING(PanneauControleSecurite_RS_RappelEleve,
               "Rappel du niveau de sécurité : Elevé (seuil de 50 connexions/seconde)");
RESOURCESTRING(PanneauControleSecurite_RS_Titre60, "Dernières connexions (60 dernières minutes)");
RESOURCESTRING(PanneauControleSecurite_RS_Titre30, "Dernières connexions (30 dernières minutes)");
RESOURCESTRING(PanneauControleSecurite_RS_Titre10, "Dernières connexions (10 dernières minutes)");

namespace {

using TPosteSurveille = TypePointeurAffichageIPPosteConnecte;
const QString CleEtatAdresses = QStringLiteral("IPPosteConnecte");
const QString CleEtatMachines = QStringLiteral("PosteConnecteIdentifie");
const QString CleEtatSaturations = QStringLiteral("DateHeureSaturation");
const QString EtatEnBlackListe = QStringLiteral("En Black-Liste");
// A machine takes six pieces: state, address, machine identifier, time, number of suspensions, and
// a sixth that is not read.
constexpr qsizetype PiecesParPosteSurveille = 6;

// Tuples compare number by number, so an address ending in 9 comes before one ending in 10, which
// a text comparison would reverse. The result refers to `p` and must not outlive it.
auto CleIPSurveillance(const TPosteSurveille& p) { return std::tie(p.IP_1, p.IP_2, p.IP_3, p.IP_4); }

// A dotted address of exactly four numbers 0 to 255.
bool LireAdresseSurveillance(const QString& texte, TPosteSurveille& poste) {
  const QStringList octets = texte.split(QLatin1Char('.'));
  if (octets.size() != 4) return false;
  // The numbers wait here until all four are valid, so a refused address leaves `poste` untouched.
  uint32_t valeurs[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const uint32_t v = octets[i].toUInt(&ok);
    if (!ok || octets[i].isEmpty() || octets[i].size() > 3 || v > 255) return false;
    valeurs[i] = v;
  }
  poste.IP_1 = valeurs[0];
  poste.IP_2 = valeurs[1];
  poste.IP_3 = valeurs[2];
  poste.IP_4 = valeurs[3];
  return true;
}

// Digits only, two of them, within `maximum`.
bool LireDeuxChiffresSurveillance(const QString& texte, int maximum, int& valeur) {
  // Testing each character keeps out signs and spaces, which toInt would accept. There is no lower
  // bound: a day or month 00 passes here and is left to TryEncodeDate.
  if (texte.size() != 2 || !texte[0].isDigit() || !texte[1].isDigit()) return false;
  valeur = texte.toInt();
  return valeur <= maximum;
}

}  // namespace

// FOrdre holds indices into FPostes, so both are emptied together. The source texts must stay:
// Charger from the parameters fills them before this runs.
void TAffichageSurveillanceSecurite::Vider() {
  FPostes.clear();
  FSaturations.clear();
  FOrdre.clear();
}

// The state is a chain of keys and values separated by '?'. Pairs may come in any order, an
// unknown key is skipped, a repeated one keeps its last value, and a lone last piece is ignored.
// The machines' text is only stored, not parsed.
void TAffichageSurveillanceSecurite::ChargerChaineEtat(const QString& etat) {
  Vider();
  FTexteAdresses.clear();
  FTexteMachines.clear();
  FTexteSaturations.clear();
  const QStringList morceaux = etat.split(QLatin1Char('?'));
  for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
    if (morceaux[i] == CleEtatSaturations) FTexteSaturations = morceaux[i + 1];
    else if (morceaux[i] == CleEtatAdresses) FTexteAdresses = morceaux[i + 1];
    else if (morceaux[i] == CleEtatMachines) FTexteMachines = morceaux[i + 1];
  }
  LireSaturations(FTexteSaturations);
  LireAdresses(FTexteAdresses);
  Trier();
}

void TAffichageSurveillanceSecurite::LireSaturations(const QString& texte) {
  for (const QString& piece : texte.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (const auto date = LireDateHeure(piece)) FSaturations.push_back({*date});
  std::stable_sort(FSaturations.begin(), FSaturations.end(),
                   [](const auto& a, const auto& b) { return a.DateHeureSaturation < b.DateHeureSaturation; });
}

void TAffichageSurveillanceSecurite::LireAdresses(const QString& texte) {
  // Empty pieces are kept here, unlike for the saturations, because fields are found by position
  // and the machine identifier may be empty.
  const QStringList pieces = texte.split(QLatin1Char(';'));
  qsizetype i = 0;
  while (i + PiecesParPosteSurveille <= pieces.size()) {
    TPosteSurveille poste;
    bool okSuspensions = false;
    const auto heure = LireHeure(pieces[i + 3]);
    const uint32_t suspensions = pieces[i + 4].toUInt(&okSuspensions);
    if (!LireAdresseSurveillance(pieces[i + 1], poste) || !heure || !okSuspensions) {
      // A shifted or damaged group: the next piece may start a good one.
      ++i;
      continue;
    }
    // Only this exact text marks the machine as blacklisted; any other state reads as not
    // blacklisted.
    poste.EnBlackListe = pieces[i] == EtatEnBlackListe;
    poste.IdentifiantMachine = pieces[i + 2];
    poste.Heure = *heure;
    poste.NombreSuspension = suspensions;
    FPostes.push_back(poste);
    i += PiecesParPosteSurveille;
  }
}

void TAffichageSurveillanceSecurite::Charger(std::vector<TypePointeurAffichageIPPosteConnecte> postes,
                                             std::vector<TDateTime> saturations) {
  Vider();
  FPostes = std::move(postes);
  for (const TDateTime d : saturations) FSaturations.push_back({d});
  std::stable_sort(FSaturations.begin(), FSaturations.end(),
                   [](const auto& a, const auto& b) { return a.DateHeureSaturation < b.DateHeureSaturation; });
  Trier();
}

// The texts come from the parameters' own producers, the records straight from the tables, without
// parsing those texts. A missing blacklist or limitation gives an empty list. The last call runs
// Vider, which leaves the texts set here.
void TAffichageSurveillanceSecurite::Charger(TParametreSecuriteClientServeur& parametres) {
  parametres.ProduireChainePourAffichageBlackListIP(FTexteAdresses);
  parametres.ProduireChainePourAffichageLimitationDemandeDePresence(FTexteSaturations);
  FTexteMachines.clear();
  std::vector<TPosteSurveille> postes;
  if (TClassBlackListageClientServeur* liste = parametres.BlackListe()) {
    const TTableBlackListageCSIP& table = liste->TableIP();
    for (const uint32_t numero : table.NumerosParDate()) {
      TypeBlackListageCSIP a;
      if (!table.Lire(numero, a)) continue;
      TPosteSurveille p;
      p.Heure = a.DateDeDernierEvenement;
      p.IdentifiantMachine = a.IdentifiantMachine;
      p.IP_1 = a.IP[0];
      p.IP_2 = a.IP[1];
      p.IP_3 = a.IP[2];
      p.IP_4 = a.IP[3];
      p.EnBlackListe = a.EnBlacklist;
      p.NombreSuspension = a.NombreEntreeEnBlackList;
      postes.push_back(p);
    }
  }
  std::vector<TDateTime> saturations;
  if (TClassLimitationDemandeDePresence* limitation = parametres.LimitationPresence())
    for (const auto& e : limitation->Evenements()) saturations.push_back(e.HeureEvenement);
  Charger(std::move(postes), std::move(saturations));
}

int TAffichageSurveillanceSecurite::CleTriColonne(const QString& nomColonne) {
  if (nomColonne == ColonneHeure) return CleHeure;
  if (nomColonne == ColonneIP) return CleAdresse;
  if (nomColonne == ColonneEtat) return CleEtat;
  if (nomColonne == ColonneNbSusp) return CleSuspensions;
  return 0;
}

void TAffichageSurveillanceSecurite::SetCleTri(int cle) {
  // The range test relies on CleHeure being the lowest and CleSuspensions the highest of the four
  // keys.
  const int nouvelle = cle >= CleHeure && cle <= CleSuspensions ? cle : CleHeure;
  if (nouvelle == FCleTri) return;
  FCleTri = nouvelle;
  Trier();
}

// Example by suspensions: records 0, 1 and 2 with 3, 0 and 3 suspensions, and addresses differing
// only in their last number, 10, 1 and 9, give the order 2, 0, 1: most suspensions first, then the
// lower address.
void TAffichageSurveillanceSecurite::Trier() {
  FOrdre.resize(FPostes.size());
  for (size_t i = 0; i < FOrdre.size(); ++i) FOrdre[i] = i;
  const auto adresseMachine = [](const TPosteSurveille& a, const TPosteSurveille& b) {
    if (CleIPSurveillance(a) != CleIPSurveillance(b)) return CleIPSurveillance(a) < CleIPSurveillance(b);
    return a.IdentifiantMachine < b.IdentifiantMachine;
  };
  // The chosen key decides only when two records differ on it. Ties go to the address, then the
  // identifier, and last to the load order, which the stable sort keeps.
  const auto avant = [this, &adresseMachine](size_t i, size_t j) {
    const TPosteSurveille& a = FPostes[i];
    const TPosteSurveille& b = FPostes[j];
    switch (FCleTri) {
      case CleAdresse: break;
      case CleEtat:
        if (a.EnBlackListe != b.EnBlackListe) return a.EnBlackListe;
        break;
      case CleSuspensions:
        if (a.NombreSuspension != b.NombreSuspension) return a.NombreSuspension > b.NombreSuspension;
        break;
      default:
        if (a.Heure != b.Heure) return a.Heure < b.Heure;
        break;
    }
    return adresseMachine(a, b);
  };
  std::stable_sort(FOrdre.begin(), FOrdre.end(), avant);
}

int TAffichageSurveillanceSecurite::NombreDeLAdresse(const TPosteSurveille& poste) const {
  // The record counts itself, so 1 means that no other entry shares its address.
  return int(std::count_if(FPostes.begin(), FPostes.end(),
                           [&](const TPosteSurveille& p) { return CleIPSurveillance(p) == CleIPSurveillance(poste); }));
}

// Sorted by address, the entries of one address form a group. One without identifier comes first,
// as an empty string sorts before the others, and its bold address heads the indented italic lines
// of the machines. For an address A with an empty identifier and with PC1, the lines are "A" and "
// PC1 (A)"; under another sort the second reads "A - PC1".
TTexteAdresse TAffichageSurveillanceSecurite::TexteAdresse(int rang) const {
  const TPosteSurveille& p = Poste(rang);
  const QString adresse = Adresse(p);
  if (p.IdentifiantMachine.isEmpty())
    return {adresse, FCleTri == CleAdresse ? TStyleTexteAdresse::Gras : TStyleTexteAdresse::Normal};
  if (FCleTri != CleAdresse || NombreDeLAdresse(p) == 1)
    return {adresse + QStringLiteral(" - ") + p.IdentifiantMachine, TStyleTexteAdresse::Normal};
  return {QStringLiteral("   ") + p.IdentifiantMachine + QStringLiteral(" (") + adresse + QLatin1Char(')'),
          TStyleTexteAdresse::Italique};
}

QString TAffichageSurveillanceSecurite::Adresse(const TPosteSurveille& poste) {
  return QStringLiteral("%1.%2.%3.%4").arg(poste.IP_1).arg(poste.IP_2).arg(poste.IP_3).arg(poste.IP_4);
}

QString TAffichageSurveillanceSecurite::TexteHeure(TDateTime heure) {
  // In this format nn is the minutes; mm is the month, as in TexteDate.
  return FormatDateTime(QStringLiteral("hh:nn:ss"), heure);
}

QString TAffichageSurveillanceSecurite::TexteDate(TDateTime date) {
  return FormatDateTime(QStringLiteral("dd/mm/yyyy"), date);
}

// The form is strict: 9:05:00 is refused for its single digit. The result is a fraction of a day,
// so 18:00:00 gives 0.75.
std::optional<TDateTime> TAffichageSurveillanceSecurite::LireHeure(const QString& texte) {
  const QStringList champs = texte.split(QLatin1Char(':'));
  int h = 0, n = 0, s = 0;
  TDateTime resultat = 0;
  if (champs.size() != 3 || !LireDeuxChiffresSurveillance(champs[0], 23, h) ||
      !LireDeuxChiffresSurveillance(champs[1], 59, n) || !LireDeuxChiffresSurveillance(champs[2], 59, s) ||
      !TryEncodeTime(h, n, s, 0, resultat))
    return std::nullopt;
  return resultat;
}

// A date alone counts as midnight. A trailing space makes a second, empty part, which LireHeure
// refuses, and the whole text with it.
std::optional<TDateTime> TAffichageSurveillanceSecurite::LireDateHeure(const QString& texte) {
  const QStringList parties = texte.split(QLatin1Char(' '));
  if (parties.size() > 2) return std::nullopt;
  const QStringList champs = parties[0].split(QLatin1Char('/'));
  int j = 0, m = 0;
  TDateTime date = 0;
  // The limits 31 and 12 are a first sieve; TryEncodeDate refuses a day the month does not have,
  // such as 31/02.
  if (champs.size() != 3 || !LireDeuxChiffresSurveillance(champs[0], 31, j) ||
      !LireDeuxChiffresSurveillance(champs[1], 12, m) || champs[2].size() != 4 ||
      !std::all_of(champs[2].begin(), champs[2].end(), [](QChar c) { return c.isDigit(); }) ||
      !TryEncodeDate(champs[2].toInt(), m, j, date))
    return std::nullopt;
  if (parties.size() == 1) return date;
  const auto heure = LireHeure(parties[1]);
  if (!heure) return std::nullopt;
  return date + *heure;
}

// Pairs each level with its reminder and list title. The period shrinks as the level rises, 60,
// 30, 30, then 10 minutes, levels 2 and 3 sharing a title; a number outside 1 to 4 gives no value.
std::optional<TRappelNiveauSecurite> TAffichageSurveillanceSecurite::RappelNiveau(int niveau) {
  switch (niveau) {
    case 1:
      return TRappelNiveauSecurite{ChargerChaine(PanneauControleSecurite_RS_RappelDesactive),
                                   ChargerChaine(PanneauControleSecurite_RS_Titre60)};
    case 2:
      return TRappelNiveauSecurite{ChargerChaine(PanneauControleSecurite_RS_RappelFaible),
                                   ChargerChaine(PanneauControleSecurite_RS_Titre30)};
    case 3:
      return TRappelNiveauSecurite{ChargerChaine(PanneauControleSecurite_RS_RappelMoyen),
                                   ChargerChaine(PanneauControleSecurite_RS_Titre30)};
    case 4:
      return TRappelNiveauSecurite{ChargerChaine(PanneauControleSecurite_RS_RappelEleve),
                                   ChargerChaine(PanneauControleSecurite_RS_Titre10)};
    default: return std::nullopt;
  }
}
