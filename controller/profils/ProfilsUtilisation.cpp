/*
 * Works out what the usage-profiles screen shows and what it may change, keeping only the current
 * profile number, the remembered category and whether the supervisor is logged in. Every answer is
 * read again from the user base through Base(), so a profile that has gone reads as "no profile"
 * and the texts come back empty. DefinirConnecte must run before the permission tests, because
 * Modifiable and RefusModification use its flag. A selection goes through SelectionnerProfil,
 * after which the methods without a row argument act on that profile. A click on a right goes
 * through CliquerDroit, which checks the rule table, adjusts the linked rights and writes the
 * whole set back.
 */
#include "controller/profils/ProfilsUtilisation.h"

#include "foundation/noyau/ChainesRessource.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Nom, "Nom");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Type, "Type");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Nouveau, "Nouveau");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Creation, "Cliquez ici pour créer un profil");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_TitreDefaut, "Autorisations de profil de modification");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_AutorisationsDuProfil, "Autorisations du profil");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GroupeExistant, "Groupe déjà existant");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_ImpossibleAdministration,
               "Il est impossible de modifier ou de supprimer le profil d'utilisation");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Administration, "Administration");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_ProfilAffecte,
               "Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés des "
               "utilisateurs pour au moins un planning !");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Confirmez, "Confirmez-vous cette modification ?");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_VraimentSupprimer, "Voulez-vous vraiment supprimer le profil d'utilisation");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_DesUtilisateursAffectes,
               "Des utilisateurs sont affectés dans le profil d'utilisation");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_ConfirmezSuppression, "Confirmez-vous cette suppression ?");
// LegendeDeconnexion cuts this text at "%d" with one space on each side, so a translation must
// keep both spaces or the caption is no longer split around the delay.
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Deconnexion,
               "Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à %d mn.");

namespace {

// These five rights are handled as a set: CliquerDroit refuses to clear the last one still on.
// EstGroupeTravail tests the same numbers as a range, so both must change together.
constexpr int DroitsGroupesTravail[] = {50, 51, 52, 53, 54};
constexpr int DroitAccesPlannings = 51;

bool EstGroupeTravail(int index) { return index >= 50 && index <= 54; }

}  // namespace

// The captions are loaded once, at the first call, and kept for the life of the program.
const std::vector<TColonneProfils>& TProfilsUtilisation::Colonnes() {
  static const std::vector<TColonneProfils> c = {{"00", ChargerChaine(EcrListeProfilsUtilisateurs_RS_Nom), 150},
                                                 {"01", ChargerChaine(EcrListeProfilsUtilisateurs_RS_Type), 60}};
  return c;
}

QString TProfilsUtilisation::TexteCreationCourt() { return ChargerChaine(EcrListeProfilsUtilisateurs_RS_Nouveau); }
QString TProfilsUtilisation::TexteCreationLong() { return ChargerChaine(EcrListeProfilsUtilisateurs_RS_Creation); }

// Any kind other than administration and modification reads as consultation, which is also how
// Categories and TitreCategorie split the kinds.
QString TProfilsUtilisation::TexteGenre(TypeGenreAutorisation genre) {
  switch (genre) {
    case TypeGenreAutorisation::GA_Admin:
      return QStringLiteral("ADMIN");
    case TypeGenreAutorisation::GA_Modif:
      return QStringLiteral("MODIF");
    default:
      return QStringLiteral("CONSULT");
  }
}

// The position in this list is the row on screen, while the value is the category number, and the
// two differ for consultation: its row 4 is category 5, since category 4 is left out. Code that
// stores a category must store the value, not the row.
std::vector<int> TProfilsUtilisation::Categories(TypeGenreAutorisation genre) {
  if (genre == TypeGenreAutorisation::GA_Admin || genre == TypeGenreAutorisation::GA_Modif)
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  return {0, 1, 2, 3, 5, 6, 9};
}

// The array is indexed by category number, not by row, so it must keep the order of the numbers in
// Categories. It does not check that the kind offers the category; only a number outside 0 to 9
// gives an empty title.
QString TProfilsUtilisation::TitreCategorie(int categorie, TypeGenreAutorisation genre) {
  static const char* const titres[] = {"Généralités", "Matières", "Enseignants", "Promotions/TD/Options",
                                       "Etudiants/Parents", "Salles", "Cours", "Cursus/modules",
                                       "Calendriers", "Groupes de travail"};
  if (categorie < 0 || categorie > 9) return QString();
  const bool complet = genre == TypeGenreAutorisation::GA_Admin || genre == TypeGenreAutorisation::GA_Modif;
  if (categorie == 3 && !complet) return QStringLiteral("Promotions");
  return QString::fromUtf8(titres[categorie]);
}

// Each entry gives the right a check box depends on (-1 for none) and the rights cleared along
// with it. The two columns mirror each other: 6 and 9 depend on 5, and 5 clears 6 and 9. A new
// dependency has to be entered on both sides, or a dependent right could stay on after its parent
// is cleared. Numbers with no entry, such as 1 and 55, are refused by BoiteActive and so cannot be
// clicked.
const std::vector<TRegleDroit>& TProfilsUtilisation::Regles() {
  static const std::vector<TRegleDroit> r = [] {
    struct L {
      int Index;
      const char* Libelle;
      int DependDe;
      std::vector<int> Efface;
    };
    // The first number is also the position in CorrespondancesDroits() that Entree and SetEntree
    // use, so entries are looked up by it and may have gaps, but must not be renumbered.
    const L l[] = {
        {0, " Activer le mode Usage Exclusif", -1, {33, 34}},
        {2, " Réserver des salles en créant des cours", -1, {}},
        {3, " Rechercher des salles pour les cours existants", -1, {}},
        {4, " Gérer les salles pour les cours dont l'accès est limité (*)", -1, {}},
        {5, " Consulter les enseignants (liste, emplois du temps...)", -1, {6, 9}},
        {6, " Accéder à leur occupation", 5, {}},
        {7, " Consulter les cours", -1, {}},
        {8, " Consulter les décomptes horaires des matières", -1, {}},
        {9, " Consulter les décomptes horaires des enseignants", 5, {}},
        {10, " Consulter les décomptes horaires des promotions", -1, {}},
        {11, " Consulter les décomptes horaires des salles", -1, {}},
        {12, " Créer des matières", -1, {}},
        {13, " Supprimer des matières", -1, {}},
        {14, " Modifier des matières", -1, {}},
        {15, " Créer des enseignants", -1, {}},
        {16, " Supprimer des enseignants", -1, {}},
        {17, " Modifier des enseignants (*)", -1, {}},
        {18, " Créer des promotions", -1, {}},
        {19, " Supprimer des promotions", -1, {}},
        {20, " Modifier des promotions (*)", -1, {}},
        {21, " Créer des TD et options", -1, {}},
        {22, " Supprimer des TD et options", -1, {}},
        {23, " Modifier des TD et options", -1, {}},
        {24, " Créer des étudiants", -1, {}},
        {25, " Supprimer des étudiants", -1, {}},
        {26, " Modifier des étudiants", -1, {}},
        {27, " Créer des salles", -1, {}},
        {28, " Supprimer des salles", -1, {}},
        {29, " Modifier des salles (*)", -1, {}},
        {30, " Créer des cours (*)", -1, {}},
        {31, " Supprimer des cours (*)", -1, {}},
        {32, " Modifier des cours (sauf les salles) (*)", -1, {}},
        {33, " Lancer le placement automatique", 0, {}},
        {34, " Répartir les cours dans les salles", 0, {}},
        {35, " Utiliser le Service web", -1, {}},
        {36, " Simuler une recherche et une réservation de salles", -1, {}},
        {37, " Autoriser l'envoi d'e-mail", -1, {}},
        {38, " Créer des cursus/modules", -1, {}},
        {39, " Supprimer des cursus/modules", -1, {}},
        {40, " Modifier des cursus/modules", -1, {}},
        {41, " Autoriser les impressions", -1, {}},
        {42, " Autoriser la génération de fichier PDF", -1, {}},
        {43, " Autoriser l'export des emplois du temps au format iCal", -1, {}},
        {44, " Autoriser l'édition des lettres et SMS types", -1, {}},
        {45, " Autoriser l'envoi de SMS", -1, {}},
        {46, " Autoriser la génération de pages HTML", -1, {}},
        {47, "Créer des calendriers", -1, {}},
        {48, "Modifier des calendriers", -1, {}},
        {49, "Supprimer des calendriers", -1, {}},
        {50, "Accéder aux absences (*)", -1, {}},
        {51, "Accéder aux plannings (*)", -1, {}},
        {52, "Accéder aux états récapitulatifs", -1, {}},
        {53, "Accéder aux courriers et SMS", -1, {}},
        {54, "Accéder aux stages", -1, {}},
        {56, "Permettre les demandes de réservation pour les salles dont l'accès est limité (*)", -1, {57}},
        {57, "Même si les salles sont occupées", 56, {}},
        {58, " Créer des parents", -1, {}},
        {59, " Supprimer des parents", -1, {}},
        {60, " Modifier des parents", -1, {}},
        {61, " Consulter les coûts horaires", -1, {}},
        {62, " Consulter/Modifier les coûts horaires", -1, {}},
    };
    std::vector<TRegleDroit> v;
    for (const L& e : l) v.push_back({e.Index, QString::fromUtf8(e.Libelle), e.DependDe, e.Efface});
    return v;
  }();
  return r;
}

// Splits the sentence into the text before and after the delay field. The four characters of the
// marker, spaces included, are dropped: "plus de %d mn." gives "plus de" and "mn.". Without a
// marker the whole text comes first and the second part is empty, so there are two parts either
// way.
QStringList TProfilsUtilisation::LegendeDeconnexion(const QString& texte) {
  const qsizetype i = texte.indexOf(QStringLiteral(" %d "));
  if (i < 0) return {texte, QString()};
  return {texte.left(i), texte.mid(i + 4)};
}

QStringList TProfilsUtilisation::LegendeDeconnexion() {
  return LegendeDeconnexion(ChargerChaine(EcrListeProfilsUtilisateurs_RS_Deconnexion));
}

// Null when there is no user base manager, and possibly when it has no base, so callers test it or
// rely on a check that already did.
TBaseXiUtilisateurs* TProfilsUtilisation::Base() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

void TProfilsUtilisation::DefinirConnecte(uint32_t ident) {
  TBaseXiUtilisateurs* base = Base();
  // The identifier is first turned into an article number, and 0 is ruled out before the
  // comparison, so an unknown user cannot match a supervisor number that is itself 0. The result
  // is a snapshot that holds until the next call.
  FSuperviseurConnecte = base && ident && base->Utilisateurs().NumeroParIdent(ident) != 0 &&
                         base->Utilisateurs().NumeroParIdent(ident) == base->Utilisateurs().NumeroSuperviseur();
}

int TProfilsUtilisation::NombreLignesDonnees() const {
  TBaseXiUtilisateurs* base = Base();
  return base ? int(base->Groupes().NombreArticles()) : 0;
}

uint32_t TProfilsUtilisation::ProfilDeLigne(int row) const {
  TBaseXiUtilisateurs* base = Base();
  if (!base || row < FixedRows) return 0;
  // Positions in the name index start at 1, hence the + 1: the first row after the fixed ones is
  // position 1. Rows therefore follow the name order, and a rename or creation can move a profile
  // to another row.
  return base->Groupes().IndexNom()->GetNumero(row - FixedRows + 1);
}

QString TProfilsUtilisation::TexteCellule(int col, int row) const {
  TypeGroupeUtilisateurs g;
  const uint32_t n = ProfilDeLigne(row);
  // A non-zero number proves that Base() was not null, which is why it is used here without
  // another test. The other row methods rely on the same thing.
  if (!n || !Base()->Groupes().LireArticle(n, g)) return QString();
  return col == 0 ? g.Nom : TexteGenre(g.Autorisations);
}

bool TProfilsUtilisation::LigneLegere(int row) const {
  TypeGroupeUtilisateurs g;
  const uint32_t n = ProfilDeLigne(row);
  return n && Base()->Groupes().LireArticle(n, g) && g.Autorisations == TypeGenreAutorisation::GA_Admin;
}

QString TProfilsUtilisation::InfoFantome(int row) const { return TexteCellule(0, row); }

// Common entry test of the methods working on the current profile: false without a base, without a
// selection, or when the article can no longer be read.
bool TProfilsUtilisation::LireCourant(TypeGroupeUtilisateurs& groupe) const {
  TBaseXiUtilisateurs* base = Base();
  return base && FProfilCourant && base->Groupes().LireArticle(FProfilCourant, groupe);
}

// Returns the row to select in the category list, or -1 when the profile cannot be read, in which
// case the remembered category is kept. The category is carried from one profile to the next by
// number: 6 is row 6 for a modification profile but row 5 for a consultation one. If the new kind
// lacks it, as with 7 for consultation, the memory falls back to category 0.
int TProfilsUtilisation::SelectionnerProfil(uint32_t profil) {
  FProfilCourant = profil;
  TypeGroupeUtilisateurs g;
  if (!LireCourant(g)) return -1;
  const std::vector<int> c = Categories(g.Autorisations);
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] == FCategorieMemorisee) return int(i);
  FCategorieMemorisee = 0;
  return 0;
}

void TProfilsUtilisation::SelectionnerCategorie(int rangCategorie) {
  TypeGroupeUtilisateurs g;
  if (!LireCourant(g)) return;
  const std::vector<int> c = Categories(g.Autorisations);
  // Stores the category number found at that row, because rows shift between kinds. A row out of
  // range leaves the memory as it was.
  if (rangCategorie >= 0 && rangCategorie < int(c.size())) FCategorieMemorisee = c[std::size_t(rangCategorie)];
}

QString TProfilsUtilisation::TitreAutorisations() const {
  TypeGroupeUtilisateurs g;
  if (!LireCourant(g)) return QStringLiteral(" ") + ChargerChaine(EcrListeProfilsUtilisateurs_RS_TitreDefaut);
  return QStringLiteral(" ") + ChargerChaine(EcrListeProfilsUtilisateurs_RS_AutorisationsDuProfil) +
         QStringLiteral(" \"") + g.Nom + QStringLiteral("\" - ") + ChargerChaine(EcrListeProfilsUtilisateurs_RS_Type) +
         QLatin1Char(' ') + TexteGenre(g.Autorisations);
}

TypeDroitsFonctionnels TProfilsUtilisation::Droits() const {
  TypeDroitsFonctionnels d;
  TypeGroupeUtilisateurs g;
  if (!LireCourant(g)) return d;
  try {
    GetDroitsEffectifsGroupe(FProfilCourant, d);
  } catch (...) {
    // The call may have filled part of the rights before failing, so they are reset to their
    // defaults rather than shown half read.
    d = {};
  }
  return d;
}

// The table holds pointers to members, so a right is reached by its number. A number outside the
// table reads as false here and is ignored by SetEntree.
bool TProfilsUtilisation::Entree(const TypeDroitsFonctionnels& droits, int index) {
  const auto& c = CorrespondancesDroits();
  return index >= 0 && index < int(c.size()) && droits.*(c[std::size_t(index)].Champ);
}

void TProfilsUtilisation::SetEntree(TypeDroitsFonctionnels& droits, int index, bool valeur) {
  const auto& c = CorrespondancesDroits();
  if (index >= 0 && index < int(c.size())) droits.*(c[std::size_t(index)].Champ) = valeur;
}

bool TProfilsUtilisation::Modifiable(uint32_t groupe) const {
  TBaseXiUtilisateurs* base = Base();
  TypeGroupeUtilisateurs g;
  if (!base || !groupe || !base->Groupes().LireArticle(groupe, g)) return false;
  // Administration profiles are closed to everyone, the supervisor included. For the other kinds,
  // the supervisor may change a profile in use, while anyone else needs it to have no assignment.
  // RefusModification applies the same conditions with messages, so the two must stay in step.
  return g.Autorisations != TypeGenreAutorisation::GA_Admin &&
         (FSuperviseurConnecte || base->Affectations().EstGroupeInutilise(groupe));
}

// With avecDependance the parent right must also be on: right 6 is active only while 5 is. Without
// it, only the profile and the presence of the right in the table count.
bool TProfilsUtilisation::BoiteActive(int index, bool avecDependance) const {
  if (!Modifiable(FProfilCourant)) return false;
  for (const TRegleDroit& r : Regles())
    if (r.Index == index) return !avecDependance || r.DependDe < 0 || Entree(Droits(), r.DependDe);
  return false;
}

// Returns false with nothing written when the click is refused, so the caller can put the box back
// to its stored state. All changes are made on a local copy and written in one call at the end, so
// linked rights change together.
bool TProfilsUtilisation::CliquerDroit(int index, bool coche, bool avecDependance) {
  if (!BoiteActive(index, avecDependance)) return false;
  TypeDroitsFonctionnels d = Droits();
  // Clearing one of the rights 50 to 54 needs another of them to be on. With only 52 on, clearing
  // 52 is refused; with 51 and 52 on, it is accepted.
  if (EstGroupeTravail(index) && !coche) {
    bool autre = false;
    for (int i : DroitsGroupesTravail) autre = autre || (i != index && Entree(d, i));
    if (!autre) return false;
  }
  SetEntree(d, index, coche);
  // Right 61 follows 62 both ways, since 62 covers consulting as well as modifying. A click on 61
  // leaves 62 alone.
  if (index == 62) SetEntree(d, 61, coche);
  // Only clearing spreads: clearing 5 also clears 6 and 9, but checking 5 again does not bring
  // them back. One level is enough, as none of the rights cleared this way has a list of its own.
  if (!coche)
    for (const TRegleDroit& r : Regles())
      if (r.Index == index)
        for (int e : r.EffaceAussi) SetEntree(d, e, false);
  if (EstGroupeTravail(index)) {
    bool un = false;
    for (int i : DroitsGroupesTravail) un = un || Entree(d, i);
    if (!un && BoiteActive(DroitAccesPlannings)) SetEntree(d, DroitAccesPlannings, true);
  }
  ModifierDroitsGroupeUtilisateurs(FProfilCourant, d);
  return true;
}

// An empty text means no objection, but it is also returned for a row without a profile, so
// callers must test the row separately before acting on it. The administration case comes first
// because it also applies to the supervisor.
QString TProfilsUtilisation::RefusModification(int row) const {
  TBaseXiUtilisateurs* base = Base();
  const uint32_t n = ProfilDeLigne(row);
  TypeGroupeUtilisateurs g;
  if (!n || !base->Groupes().LireArticle(n, g)) return QString();
  if (g.Autorisations == TypeGenreAutorisation::GA_Admin)
    return ChargerChaine(EcrListeProfilsUtilisateurs_RS_ImpossibleAdministration) + QStringLiteral(" \"") +
           ChargerChaine(EcrListeProfilsUtilisateurs_RS_Administration) + QStringLiteral("\".");
  if (!FSuperviseurConnecte && !base->Affectations().EstGroupeInutilise(n))
    return ChargerChaine(EcrListeProfilsUtilisateurs_RS_ProfilAffecte);
  return QString();
}

// Returns only the message to show. An empty text does not prove that something was written: an
// empty name, a missing base or a profile closed to changes also end this way.
QString TProfilsUtilisation::ValiderNom(int row, bool creation, const QString& nom) {
  TBaseXiUtilisateurs* base = Base();
  if (!base || nom.isEmpty()) return QString();
  // On creation the number is 0, so any profile already bearing the name is a duplicate. On a
  // rename, finding the edited profile itself is accepted.
  const uint32_t n = creation ? 0 : ProfilDeLigne(row);
  if (!creation && (!n || !RefusModification(row).isEmpty())) return QString();
  const uint32_t existant = base->Groupes().RechercherParNom(nom);
  if (existant && existant != n) return ChargerChaine(EcrListeProfilsUtilisateurs_RS_GroupeExistant);
  if (creation) {
    uint32_t cree = 0;
    // A new profile starts as a modification profile with that kind's default rights.
    CreerGroupeUtilisateurs(nom, TypeGenreAutorisation::GA_Modif,
                            EnsembleDroitsVersTableau(DroitsParDefaut(TypeGenreAutorisation::GA_Modif)), {}, cree);
  } else {
    ModifierNomGroupeUtilisateurs(n, nom);
  }
  return QString();
}

// An empty text means the toggle is not allowed, and Basculer uses it as its own guard, so the
// conditions are tested again even after the user has answered.
QString TProfilsUtilisation::QuestionBascule(int row) const {
  const uint32_t n = ProfilDeLigne(row);
  TypeGroupeUtilisateurs g;
  if (!n || !Base()->Groupes().LireArticle(n, g) || g.Autorisations == TypeGenreAutorisation::GA_Admin ||
      !RefusModification(row).isEmpty())
    return QString();
  return ChargerChaine(EcrListeProfilsUtilisateurs_RS_Confirmez);
}

void TProfilsUtilisation::Basculer(int row) {
  if (QuestionBascule(row).isEmpty()) return;
  const uint32_t n = ProfilDeLigne(row);
  const TypeGroupeUtilisateurs g = Base()->Groupes().LireArticleExistant(n);
  if (g.Autorisations == TypeGenreAutorisation::GA_Modif)
    ModifierAutorisationsGroupeUtilisateurs(n, TypeGenreAutorisation::GA_Consult);
  else if (g.Autorisations == TypeGenreAutorisation::GA_Consult)
    ModifierAutorisationsGroupeUtilisateurs(n, TypeGenreAutorisation::GA_Modif);
  else
    return;
  // The kinds do not offer the same categories: 4, 7 and 8 disappear on the way to consultation.
  // The memory goes back to category 0, which both have.
  FCategorieMemorisee = 0;
}

// Assigned users do not prevent the question here; they only change its wording to a stronger
// warning. It is empty only when there is no readable current profile.
QString TProfilsUtilisation::QuestionSuppression() const {
  TypeGroupeUtilisateurs g;
  if (!LireCourant(g)) return QString();
  if (Base()->Affectations().ListerAffectationsDuGroupe(FProfilCourant).empty())
    return ChargerChaine(EcrListeProfilsUtilisateurs_RS_VraimentSupprimer) + QStringLiteral(" '") + g.Nom +
           QStringLiteral("'?");
  return ChargerChaine(EcrListeProfilsUtilisateurs_RS_DesUtilisateursAffectes) + QStringLiteral(" '") + g.Nom +
         QStringLiteral("'.\r\n") + ChargerChaine(EcrListeProfilsUtilisateurs_RS_ConfirmezSuppression);
}

void TProfilsUtilisation::SupprimerCourant() {
  TypeGroupeUtilisateurs g;
  if (!LireCourant(g)) return;
  SupprimerGroupeUtilisateurs(FProfilCourant, false);
  // With the selection cleared, LireCourant fails and the title, rights and delay fall back to
  // their "no profile" values until another profile is selected.
  FProfilCourant = 0;
}

bool TProfilsUtilisation::DeconnexionAuto() const {
  TypeGroupeUtilisateurs g;
  return LireCourant(g) && g.DeconnexionAuto;
}

int TProfilsUtilisation::DelaiMinutes() const {
  TypeGroupeUtilisateurs g;
  // The delay is stored in seconds and the division drops the remainder, so 90 seconds shows as 1
  // minute.
  return LireCourant(g) ? int(g.DelaiDeconnexion / 60) : 0;
}

void TProfilsUtilisation::SetDeconnexionAuto(bool active) {
  TypeGroupeUtilisateurs g;
  // The base call takes the switch and the delay together, so the stored delay is passed back
  // unchanged, in seconds, to survive switching off and on.
  if (LireCourant(g)) ModifierOptionsDeconnexionGroupeUtilisateurs(FProfilCourant, active, int32_t(g.DelaiDeconnexion));
}

bool TProfilsUtilisation::SetDelaiMinutes(int minutes) {
  TypeGroupeUtilisateurs g;
  // Out-of-range values are refused, not clamped, and the false result lets the caller restore the
  // old one. Both 0 and DelaiMaxMinutes are accepted.
  if (!LireCourant(g) || minutes < 0 || minutes > DelaiMaxMinutes) return false;
  // Minutes go back to seconds, 15 becoming 900, and the current on/off state is passed along so
  // that editing the delay does not change it.
  ModifierOptionsDeconnexionGroupeUtilisateurs(FProfilCourant, g.DeconnexionAuto, minutes * 60);
  return true;
}
