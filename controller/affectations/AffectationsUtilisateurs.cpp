/*
 * Keeps the rows of two linked grids, the plannings that the logged-in administrator manages and
 * the groups with their users for the selected planning, and turns clicks and drags into
 * assignments. Rows hold idents and sort ranks, and cell texts are read from the base on demand. A
 * planning selection, a drag or a deletion ends in Actualiser, which rebuilds the left list, drops
 * a selection no longer in it, then rebuilds the right list. Writes to the base go through the two
 * functions in FOperations.
 */
#include "controller/affectations/AffectationsUtilisateurs.h"

#include <algorithm>

#include "foundation/noyau/ChainesRessource.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Nom, "Nom");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Code, "Code");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_TitreDroit, "Affectation des utilisateurs dans les profils");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Planning, "Planning");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_SelectionnezPlanning, "Sélectionnez un planning");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_AffectationImpossible, "Affectation impossible !");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_DoitEtreAdministrateur,
               "Un utilisateur doit être désigné comme administrateur (cf liste des utilisateurs) pour appartenir au "
               "profil d'utilisation");
RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Administration, "Administration");

namespace {

TBaseXiUtilisateurs* BaseAffectations() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

// Rang1 places the group and Rang2 the row inside it. A header (2, 1) comes before its users, who
// share Rang1 2 with a higher Rang2, and all of them come before the header (3, 1).
bool AvantAffichage(const TypeAffichageElement& a, const TypeAffichageElement& b) {
  return a.Rang1 != b.Rang1 ? a.Rang1 < b.Rang1 : a.Rang2 < b.Rang2;
}

const QString Retrait = QStringLiteral("     ");

}  // namespace

// The operations that act on the real base; the constructor accepts any other pair in their place.
TOperationsAffectation OperationsAffectationBase() {
  return {&AffecterUtilisateur, &SupprimerAffectationUtilisateur};
}

TAffectationsUtilisateurs::TAffectationsUtilisateurs(std::function<uint32_t()> connecte,
                                                     TOperationsAffectation operations)
    : FConnecte(std::move(connecte)), FOperations(std::move(operations)) {}

const std::vector<TColonneAffectations>& TAffectationsUtilisateurs::ColonnesPlannings() {
  // Built on the first call and then kept, so the captions stay as they were loaded that time.
  static const std::vector<TColonneAffectations> c = {{"00", ChargerChaine(EcrListesAffectationUtilisateurs_RS_Nom), 250}};
  return c;
}

const std::vector<TColonneAffectations>& TAffectationsUtilisateurs::ColonnesAffectations() {
  static const std::vector<TColonneAffectations> c = {
      {"00", ChargerChaine(EcrListesAffectationUtilisateurs_RS_Code), 150},
      {"01", ChargerChaine(EcrListesAffectationUtilisateurs_RS_Nom), 150}};
  return c;
}

QString TAffectationsUtilisateurs::TitreDroit() {
  return QStringLiteral(" ") + ChargerChaine(EcrListesAffectationUtilisateurs_RS_TitreDroit);
}

TBaseXiUtilisateurs* TAffectationsUtilisateurs::Base() { return BaseAffectations(); }

// FConnecte supplies an ident, while the tables are read by article number, hence the conversion.
// The result is 0 when the function is empty, nobody is logged in or there is no base.
uint32_t TAffectationsUtilisateurs::NumeroAdministrateur() const {
  TBaseXiUtilisateurs* base = Base();
  const uint32_t ident = FConnecte ? FConnecte() : 0;
  return base && ident ? base->Utilisateurs().NumeroParIdent(ident) : 0;
}

uint32_t TAffectationsUtilisateurs::NumeroPlanning() const {
  TBaseXiUtilisateurs* base = Base();
  return base && FPlanningSelectionne ? base->Profils().NumeroParIdent(FPlanningSelectionne) : 0;
}

void TAffectationsUtilisateurs::Actualiser() {
  FPlannings.clear();
  TBaseXiUtilisateurs* base = Base();
  if (base) {
    const uint32_t admin = NumeroAdministrateur();
    TXiProfilServeur& profils = base->Profils();
    // Only plannings that this user administers are listed. With nobody logged in the list stays
    // empty, which also clears the selection and the right grid below.
    for (uint32_t n : profils.ListeNumerosArticles())
      if (admin && base->Affectations().EstAdministrateurDuProfil(admin, n))
        FPlannings.push_back({profils.IdentParNumero(n), uint32_t(profils.IndexNom()->GetRang(n)), 0});
    std::stable_sort(FPlannings.begin(), FPlannings.end(), AvantAffichage);
  }
  // The selection is kept by ident, so it survives a change of order or of row. It is dropped when
  // the planning has been deleted or the user no longer administers it.
  const bool liste = std::any_of(FPlannings.begin(), FPlannings.end(), [this](const TypeAffichageElement& e) {
    return e.IdentElement == FPlanningSelectionne;
  });
  if (!liste) FPlanningSelectionne = 0;
  ConstruireAffectations();
}

void TAffectationsUtilisateurs::ConstruireAffectations() {
  FAffectations.clear();
  TBaseXiUtilisateurs* base = Base();
  if (!base || !NumeroPlanning()) return;
  TXiGroupeUtilisateurs& groupes = base->Groupes();
  // Each group gets a header row, even one without users, so that users can be dropped on it.
  // Rang2 equal to 1 is what marks a row as a header throughout this class.
  for (uint32_t n : groupes.ListeNumerosArticles())
    FAffectations.push_back({groupes.IdentParNumero(n), uint32_t(groupes.IndexNom()->GetRang(n)), 1});
  AjouterUtilisateursAffectes();
}

void TAffectationsUtilisateurs::AjouterUtilisateursAffectes() {
  // Removes the user rows and keeps the headers, so the users can be filled in again without
  // duplicates.
  FAffectations.erase(std::remove_if(FAffectations.begin(), FAffectations.end(),
                                     [](const TypeAffichageElement& e) { return e.Rang2 != 1; }),
                      FAffectations.end());
  TBaseXiUtilisateurs* base = Base();
  const uint32_t planning = NumeroPlanning();
  if (base && planning) {
    // The users' ranks in login order (the login index keeps its own order, not the texts').
    std::vector<std::pair<QString, uint32_t>> logins;
    for (uint32_t n : base->Utilisateurs().ListeNumerosArticles()) {
      TypeUtilisateur u;
      // Case is folded so that the order ignores it, and equal logins fall back on the article
      // number. With "Bob" and "alice", alice gets rank 1 and Bob rank 2.
      if (base->Utilisateurs().LireArticle(n, u)) logins.emplace_back(u.LoginUtilisateur.GetValeur().toCaseFolded(), n);
    }
    std::sort(logins.begin(), logins.end());
    auto rangLogin = [&](uint32_t n) {
      for (std::size_t i = 0; i < logins.size(); ++i)
        if (logins[i].second == n) return uint32_t(i + 1);
      return uint32_t(0);
    };
    for (uint32_t a : base->Affectations().ListerAffectationsDuProfil(planning)) {
      TypeAffectationUtilisateur affectation;
      TypeUtilisateur u;
      TypeGroupeUtilisateurs g;
      // An assignment is shown only if its own record, its user and its group can all be read.
      if (!base->Affectations().LireArticle(a, affectation) ||
          !base->Utilisateurs().LireArticle(affectation.NumeroUtilisateur, u) ||
          !base->Groupes().LireArticle(affectation.NumeroGroupeUtilisateurs, g))
        continue;
      // Super users and guests get no row, so they cannot be dragged or removed from this grid.
      if (u.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur ||
          u.GenreUtilisateur == TypeGenreUtilisateur::GU_Invite)
        continue;
      const auto entete = std::find_if(FAffectations.begin(), FAffectations.end(), [&](const TypeAffichageElement& e) {
        return e.Rang2 == 1 && e.IdentElement == g.Ident;
      });
      if (entete == FAffectations.end()) continue;
      // RangUtilisateurs sets users apart from the header value: without an offset, the first
      // login would have Rang2 1 and pass for a header. The header's Rang1 is copied before
      // push_back can reallocate the vector, after which entete must not be used.
      FAffectations.push_back({u.Ident, entete->Rang1, rangLogin(affectation.NumeroUtilisateur) + RangUtilisateurs});
    }
  }
  // Users were appended after all the headers; the sort moves each one under its own group.
  std::stable_sort(FAffectations.begin(), FAffectations.end(), AvantAffichage);
}

QString TAffectationsUtilisateurs::TitreGauche() const {
  TBaseXiUtilisateurs* base = Base();
  TypeProfilServeur p;
  const uint32_t n = NumeroPlanning();
  // A non-zero n implies a base, since NumeroPlanning returns 0 without one.
  if (n && base->Profils().LireArticle(n, p))
    return QStringLiteral(" ") + ChargerChaine(EcrListesAffectationUtilisateurs_RS_Planning) + QLatin1Char(' ') + p.Nom;
  return QStringLiteral(" ") + ChargerChaine(EcrListesAffectationUtilisateurs_RS_SelectionnezPlanning);
}

void TAffectationsUtilisateurs::SelectionnerPlannings(const std::vector<int>& rows) {
  // The group selection belongs to the planning shown before, so it goes too. Selecting no row or
  // several rows leaves no planning selected.
  FProfilSelectionne = 0;
  FPlanningSelectionne = 0;
  if (rows.size() == 1) {
    // Grid rows count the fixed rows first: with one fixed row, grid row 3 would be element 2. The
    // element's ident is kept rather than its index because Actualiser rebuilds the list.
    const int r = rows.front() - FixedRows;
    if (r >= 0 && r < int(FPlannings.size())) FPlanningSelectionne = FPlannings[std::size_t(r)].IdentElement;
  }
  Actualiser();
}

QString TAffectationsUtilisateurs::TextePlanning(int row) const {
  const int r = row - FixedRows;
  TBaseXiUtilisateurs* base = Base();
  if (!base || r < 0 || r >= int(FPlannings.size())) return QString();
  TypeProfilServeur p;
  return base->Profils().LireArticle(base->Profils().NumeroParIdent(FPlannings[std::size_t(r)].IdentElement), p)
             ? p.Nom
             : QString();
}

// Returns null outside the list. The pointer goes into FAffectations, so it is valid only until
// the next rebuild.
const TypeAffichageElement* TAffectationsUtilisateurs::Element(int row) const {
  const int r = row - FixedRows;
  return r >= 0 && r < int(FAffectations.size()) ? &FAffectations[std::size_t(r)] : nullptr;
}

bool TAffectationsUtilisateurs::EstEntete(int row) const {
  const TypeAffichageElement* e = Element(row);
  return e && e->Rang2 == 1;
}

// Returns 0 for a header, a row outside the list or a missing base, so callers use it as the test
// for a user row.
uint32_t TAffectationsUtilisateurs::UtilisateurDeLigne(int row) const {
  const TypeAffichageElement* e = Element(row);
  TBaseXiUtilisateurs* base = Base();
  return e && e->Rang2 != 1 && base ? base->Utilisateurs().NumeroParIdent(e->IdentElement) : 0;
}

void TAffectationsUtilisateurs::SelectionnerAffectations(const std::vector<int>& rows) {
  // Holds the ident of a group, and is set only when exactly one header row is selected; selecting
  // a user row clears it.
  FProfilSelectionne = 0;
  if (rows.size() != 1 || !EstEntete(rows.front())) return;
  TBaseXiUtilisateurs* base = Base();
  const uint32_t ident = Element(rows.front())->IdentElement;
  if (base && base->Groupes().NumeroParIdent(ident)) FProfilSelectionne = ident;
}

QString TAffectationsUtilisateurs::TexteCellule(int col, int row) const {
  const TypeAffichageElement* e = Element(row);
  TBaseXiUtilisateurs* base = Base();
  if (!e || !base) return QString();
  // A header shows its group name in the first column only. User rows are indented in both
  // columns, with the login first and then the label.
  if (e->Rang2 == 1) {
    TypeGroupeUtilisateurs g;
    return col == 0 && base->Groupes().LireArticle(base->Groupes().NumeroParIdent(e->IdentElement), g) ? g.Nom
                                                                                                        : QString();
  }
  const uint32_t u = UtilisateurDeLigne(row);
  TypeUtilisateur utilisateur;
  if (!u || !base->Utilisateurs().LireArticle(u, utilisateur)) return QString();
  return Retrait + (col == 0 ? utilisateur.LoginUtilisateur.GetValeur() : base->Utilisateurs().GetLibelleUtilisateur(u));
}

QString TAffectationsUtilisateurs::InfoFantome(int row) const {
  const uint32_t u = UtilisateurDeLigne(row);
  return u ? Base()->Utilisateurs().GetLibelleUtilisateur(u) : QString();
}

// Pressing and releasing on the same row counts as a click, and on different rows as a drag. The
// outcome to display, a selection to open or a message, is returned in the action for the caller
// to carry out.
TActionRelache TAffectationsUtilisateurs::Relacher(int ligneAppui, int ligneRelache, bool saisieEnCours) {
  TActionRelache action;
  TBaseXiUtilisateurs* base = Base();
  const uint32_t planning = NumeroPlanning();
  if (!base || !planning) return action;
  if (ligneAppui == ligneRelache) {
    // A click counts only on a selected group with no edit under way, and it leaves the lists as
    // they are.
    if (saisieEnCours || !FProfilSelectionne) return action;
    action.OuvrirSelection = true;
    action.Groupe = base->Groupes().NumeroParIdent(FProfilSelectionne);
    action.Planning = planning;
    return action;
  }
  // A drag that starts on a header gives 0 here, so it assigns nothing and only refreshes the
  // lists.
  const uint32_t utilisateur = UtilisateurDeLigne(ligneAppui);
  if (utilisateur) {
    uint32_t cible = 0;
    if (EstEntete(ligneRelache)) {
      cible = base->Groupes().NumeroParIdent(Element(ligneRelache)->IdentElement);
    } else if (const uint32_t autre = UtilisateurDeLigne(ligneRelache)) {
      TypeAffectationUtilisateur a;
      // Dropping on a user means joining that user's group in this planning: if user 30 is
      // assigned to group 4, a user dropped on that row goes to group 4.
      if (base->Affectations().RechercherAffectation(autre, planning, a)) cible = a.NumeroGroupeUtilisateurs;
    }
    TypeGroupeUtilisateurs g;
    if (cible && base->Groupes().LireArticle(cible, g)) {
      // A group with administration rights takes only potential administrators; other groups take
      // any user. On refusal nothing is written and the reason is put in the action.
      if (g.Autorisations != TypeGenreAutorisation::GA_Admin || base->Utilisateurs().EstAdminPotentiel(utilisateur)) {
        if (FOperations.Affecter) FOperations.Affecter(utilisateur, cible, planning);
      } else {
        action.TitreMessage = ChargerChaine(EcrListesAffectationUtilisateurs_RS_AffectationImpossible);
        action.Message = ChargerChaine(EcrListesAffectationUtilisateurs_RS_DoitEtreAdministrateur) +
                         QStringLiteral(" \"") + ChargerChaine(EcrListesAffectationUtilisateurs_RS_Administration) +
                         QLatin1Char('"');
      }
    }
  }
  Actualiser();
  return action;
}

// Removes the user's assignment to the selected planning, not the user. A header row gives user 0,
// so a group cannot be deleted this way. The lists are refreshed even when nothing was removed.
void TAffectationsUtilisateurs::Supprimer(int row) {
  const uint32_t utilisateur = UtilisateurDeLigne(row);
  TBaseXiUtilisateurs* base = Base();
  const uint32_t planning = NumeroPlanning();
  TypeAffectationUtilisateur a;
  if (utilisateur && base && planning && base->Affectations().RechercherAffectation(utilisateur, planning, a) &&
      FOperations.Supprimer)
    FOperations.Supprimer(base->Affectations().NumeroParIdent(a.Ident));
  Actualiser();
}
