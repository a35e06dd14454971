/*
 * Keeps the security rules in memory and converts them to and from the parameter text, with the
 * wording that describes a security level. Address ranges and the application filters read from a
 * text share FRegles, sorted by first kind; a range has Aucune as its second kind, a filter has
 * another kind there and no addresses. Filter states live in Filtres, from which Ecrire writes
 * them, so filter entries of FRegles are never written twice. Lire rebuilds the state from such a
 * text, while AjouterPlage and SupprimerPlage change single ranges, the latter by the rank that
 * Plages gives.
 */
#include "controller/parametressecurite/ReglesSecuriteClientServeur.h"

#include <algorithm>

#include "foundation/noyau/ChainesRessource.h"
#include "network/adresses/IPAddress.h"

// The texts below are looked up with ChargerChaine at the moment of use, not when the program
// starts.
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_AdresseInvalide, "Adresse invalide");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_PlageInversee,
               "La première adresse de la plage doit précéder la seconde");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_PlageExistante, "Cette plage d'adresses est déjà dans la liste");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Desactive, "Désactivé");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_NiveauFaible, "Niveau faible");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_NiveauMoyen, "Niveau moyen");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_NiveauEleve, "Niveau élevé");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_AucuneProtection,
               "Aucune protection des identifiants et mots de passe");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_AucuneJournalisation,
               "Aucune journalisation de la saturation du serveur");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_AucuneLimitation,
               "Aucune protection contre les tentatives de saturation du serveur (dénis de service)");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Protection,
               "Protection des identifiants et mots de passe des utilisateurs");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Blocage5Essais, "1 minute de blocage après 5 essais");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Blocage3Essais, "1 minute de blocage après 3 essais");
// Carries its own parentheses, unlike the two blocking texts above, which get theirs from
// lignesProtegees.
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_BlocageLong, "(5 minutes de blocage après 3 essais)");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Journalisation30,
               "Journalisation de la saturation du serveur et des dernières connexions toutes les 30 minutes");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Journalisation10,
               "Journalisation de la saturation du serveur et des dernières connexions toutes les 10 minutes");
RESOURCESTRING(FicheParametreSecuriteClientServeur_RS_Limitation,
               "Limitation du nombre de tentatives de connexion UDP par seconde");

namespace {

using TGenre = TypeParametreSecuriteClientServeur;
// As the second kind, this value marks an address range; Plages and SupprimerPlage skip rules that
// have another one.
constexpr uint32_t GenreAucune = uint32_t(TGenre::ParametreSecuriteClientServeur_Aucune);
constexpr uint32_t MasqueGenre = 0x7F;
const QString VersionTexteSecurite = QStringLiteral("version 1.0");

QString NomGenreRegle(uint32_t genre) { return NomParametreSecurite(TGenre(genre)); }

}  // namespace

// The pair identifies the filter in the text: Lire ticks a box only when both kinds match in this
// order. In these five pairs the smaller kind comes first.
std::pair<uint32_t, uint32_t> GenresFiltre(TFiltreApplication filtre) {
  switch (filtre) {
    case TFiltreApplication::KVNet: return {5, 6};
    case TFiltreApplication::Client: return {5, 9};
    case TFiltreApplication::ServiceWeb: return {5, 8};
    case TFiltreApplication::HttpClient: return {6, 9};
    case TFiltreApplication::ServiceWebClient: return {8, 9};
  }
  return {0, 0};
}

// A level outside 1 to 4 is brought to the nearest bound, so 0 is described as level 1 and 9 as
// level 4.
TDescriptionNiveauSecurite DescriptionNiveauSecurite(int niveau) {
  const QString tiret = QStringLiteral("- ");
  const QString protection = ChargerChaine(FicheParametreSecuriteClientServeur_RS_Protection) + QLatin1Char(' ');
  const QString limitation = ChargerChaine(FicheParametreSecuriteClientServeur_RS_Limitation);
  // Levels 2 and 3: the blocking in parentheses, the 30-minute journal and the UDP limit.
  const auto lignesProtegees = [&](const QString& blocage, int limite) {
    // For level 2 the first line ends in "(1 minute de blocage après 5 essais)" and the third in
    // "(200)".
    return QStringList{tiret + protection + QLatin1Char('(') + blocage + QLatin1Char(')'),
                       tiret + ChargerChaine(FicheParametreSecuriteClientServeur_RS_Journalisation30),
                       tiret + limitation + QStringLiteral(" (%1)").arg(limite)};
  };
  switch (std::clamp(niveau, TReglesSecuriteClientServeur::NiveauMin, TReglesSecuriteClientServeur::NiveauMax)) {
    case 1:
      return {ChargerChaine(FicheParametreSecuriteClientServeur_RS_Desactive),
              {tiret + ChargerChaine(FicheParametreSecuriteClientServeur_RS_AucuneProtection),
               tiret + ChargerChaine(FicheParametreSecuriteClientServeur_RS_AucuneJournalisation),
               tiret + ChargerChaine(FicheParametreSecuriteClientServeur_RS_AucuneLimitation)}};
    case 2:
      return {ChargerChaine(FicheParametreSecuriteClientServeur_RS_NiveauFaible),
              lignesProtegees(ChargerChaine(FicheParametreSecuriteClientServeur_RS_Blocage5Essais), 200)};
    case 3:
      return {ChargerChaine(FicheParametreSecuriteClientServeur_RS_NiveauMoyen),
              lignesProtegees(ChargerChaine(FicheParametreSecuriteClientServeur_RS_Blocage3Essais), 100)};
    // Level 4, the only value left after the clamp. It can't use lignesProtegees: its blocking
    // text already has parentheses and its journal is the 10-minute one.
    default:
      return {ChargerChaine(FicheParametreSecuriteClientServeur_RS_NiveauEleve),
              {tiret + protection + ChargerChaine(FicheParametreSecuriteClientServeur_RS_BlocageLong),
               tiret + ChargerChaine(FicheParametreSecuriteClientServeur_RS_Journalisation10),
               tiret + limitation + QStringLiteral(" (50)")}};
  }
}

// Changing GererParInterdiction changes which ranges count as controlled, but moves none: those of
// the other kind stay in FRegles and are still written by Ecrire.
uint32_t TReglesSecuriteClientServeur::GenreControle() const {
  return uint32_t(GererParInterdiction ? TGenre::ParametreSecuriteClientServeur_AdresseInderdite
                                       : TGenre::ParametreSecuriteClientServeur_AdresseControlee);
}

// Returns copies in stored order. A row's position in this result is the rank SupprimerPlage
// expects, so both must keep the same test.
QList<TypeEnregistrementParametreSecuriteClientServeur> TReglesSecuriteClientServeur::Plages(uint32_t genre) const {
  QList<TypeEnregistrementParametreSecuriteClientServeur> plages;
  for (const auto& r : FRegles)
    if (r.TypeAdresse == genre && r.Interdiction == GenreAucune) plages.append(r);
  return plages;
}

// Default values without rules give "version
// 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:0;;".
QString TReglesSecuriteClientServeur::Ecrire() const {
  QString t = VersionTexteSecurite + QLatin1Char(';');
  t += QStringLiteral("NiveauSecurite:") + QString::number(Niveau) + QLatin1Char(';');
  t += QStringLiteral("BOOLEAN:GererParInterdiction:") + (GererParInterdiction ? QLatin1Char('1') : QLatin1Char('0')) +
       QLatin1Char(';');
  t += QStringLiteral("BOOLEAN:FiltrageDesApplications:") + (Filtrage() ? QLatin1Char('1') : QLatin1Char('0')) +
       QLatin1Char(';');
  // Rules lacking an address are left out here; the filters among them are written from Filtres
  // below.
  for (const auto& r : FRegles)
    if (!r.IP1.isEmpty() && !r.IP2.isEmpty())
      t += QStringLiteral("IP:") + r.IP1 + QLatin1Char(':') + r.IP2 + QLatin1Char(':') + NomGenreRegle(r.TypeAdresse) +
           QLatin1Char(':') + NomGenreRegle(r.Interdiction) + QLatin1Char(';');
  // A ticked filter is written even when Filtrage() is false, so the boxes keep their state while
  // filtering is off. Its two address fields are empty, hence the three colons in a row.
  for (int i = 0; i < NombreFiltresApplication; ++i)
    if (Filtres[i]) {
      const auto [premier, second] = GenresFiltre(TFiltreApplication(i));
      t += QStringLiteral("IP:::") + NomGenreRegle(premier) + QLatin1Char(':') + NomGenreRegle(second) +
           QLatin1Char(';');
    }
  // The extra semicolon makes an empty last item, which is where Lire stops.
  return t + QLatin1Char(';');
}

// Ranges already in FRegles are not cleared: those read are added to them, without the checks of
// AjouterPlage.
void TReglesSecuriteClientServeur::Lire(const QString& texte) {
  Filtres.fill(false);
  const QStringList elements = texte.split(QLatin1Char(';'));
  // Only the filters have changed at this point; the level, the options and the ranges keep their
  // values.
  if (elements.value(0) != VersionTexteSecurite) return;
  for (qsizetype i = 1; i < elements.size() && !elements[i].isEmpty(); ++i) {
    const QString& e = elements[i];
    // Only the first colon separates the key, since the rest may hold more of them. An item
    // without a colon is all key, and an unknown key is skipped.
    const qsizetype deuxPoints = e.indexOf(QLatin1Char(':'));
    const QString cle = deuxPoints < 0 ? e : e.left(deuxPoints);
    const QString reste = deuxPoints < 0 ? QString() : e.mid(deuxPoints + 1);
    if (cle == QLatin1String("BOOLEAN")) {
      const qsizetype p = reste.indexOf(QLatin1Char(':'));
      const QString nom = p < 0 ? reste : reste.left(p);
      const bool vrai = p >= 0 && reste.mid(p + 1) == QLatin1String("1");
      if (nom == QLatin1String("FiltrageDesApplications")) {
        FiltrageServeur = vrai;
        // The text has a single filtering flag for both groups, so the KV.net box follows it only
        // when its group is shown.
        FiltrageKVNet = vrai && GroupeKVNetVisible;
      } else if (nom == QLatin1String("GererParInterdiction")) {
        GererParInterdiction = vrai;
      }
    } else if (cle == QLatin1String("IP")) {
      // "IP:::" followed by two names splits into two empty addresses and the two kinds. value()
      // gives an empty string for a field that is absent.
      const QStringList champs = reste.split(QLatin1Char(':'));
      TypeEnregistrementParametreSecuriteClientServeur r;
      r.IP1 = champs.value(0);
      r.IP2 = champs.value(1);
      // Only the low seven bits of the kind are kept, so 0x85 would become 5.
      r.TypeAdresse = uint32_t(ParametreSecuriteDepuisNom(champs.value(2))) & MasqueGenre;
      r.Interdiction = uint32_t(ParametreSecuriteDepuisNom(champs.value(3))) & MasqueGenre;
      Ajouter(r);
      if (r.IP1.isEmpty() && r.IP2.isEmpty())
        for (int f = 0; f < NombreFiltresApplication; ++f)
          if (GenresFiltre(TFiltreApplication(f)) == std::pair(r.TypeAdresse, r.Interdiction)) Filtres[f] = true;
    } else if (cle == QLatin1String("NiveauSecurite")) {
      bool ok = false;
      const int n = reste.toInt(&ok);
      // A level of 7 becomes 4; one that is not a number leaves the level as it was.
      if (ok) Niveau = std::clamp(n, NiveauMin, NiveauMax);
    }
  }
}

std::optional<QString> TReglesSecuriteClientServeur::VerifierAdresse(const QString& adresse) {
  if (adresse.size() <= LongueurAdresseMax && EstAdresseIPValide(adresse)) return std::nullopt;
  return ChargerChaine(FicheParametreSecuriteClientServeur_RS_AdresseInvalide);
}

std::optional<QString> TReglesSecuriteClientServeur::AjouterPlage(uint32_t genre, const QString& ip1,
                                                                  const QString& ip2) {
  if (auto refus = VerifierAdresse(ip1)) return refus;
  if (auto refus = VerifierAdresse(ip2)) return refus;
  if (DecomposerAdresseIP(ip2) < DecomposerAdresseIP(ip1))
    return ChargerChaine(FicheParametreSecuriteClientServeur_RS_PlageInversee);
  const TypeEnregistrementParametreSecuriteClientServeur r{ip1, ip2, genre, GenreAucune};
  // Only the same two ends within the same kind are refused; overlapping ranges, or the same range
  // under another kind, are accepted.
  for (const auto& autre : Plages(genre))
    if (DecomposerAdresseIP(autre.IP1) == DecomposerAdresseIP(ip1) &&
        DecomposerAdresseIP(autre.IP2) == DecomposerAdresseIP(ip2))
      return ChargerChaine(FicheParametreSecuriteClientServeur_RS_PlageExistante);
  Ajouter(r);
  return std::nullopt;
}

// The rank counts only the ranges of this kind. If FRegles holds kinds 2, 4, 4, then kind 4 with
// rank 1 removes index 2. A negative or too large rank removes nothing.
bool TReglesSecuriteClientServeur::SupprimerPlage(uint32_t genre, int rang) {
  int n = 0;
  for (qsizetype i = 0; i < FRegles.size(); ++i) {
    const auto& r = FRegles[i];
    if (r.TypeAdresse != genre || r.Interdiction != GenreAucune) continue;
    if (n++ == rang) {
      FRegles.removeAt(i);
      return true;
    }
  }
  return false;
}

// FRegles must stay sorted by kind for upper_bound to work, so insertions have to go through here.
// Adding kind 2 to kinds 2, 2, 5 puts it at index 2, after its equals.
void TReglesSecuriteClientServeur::Ajouter(const TypeEnregistrementParametreSecuriteClientServeur& regle) {
  // After the last rule of its kind or below: the kind order, then the order of addition.
  auto position = std::upper_bound(FRegles.begin(), FRegles.end(), regle.TypeAdresse,
                                   [](uint32_t genre, const auto& r) { return genre < r.TypeAdresse; });
  FRegles.insert(position, regle);
}
