/*
 * Keeps the rows offered by the selection window and turns the user's choice into assignments in
 * the user base. A filling method sets the mode, group and planning and builds FLignes; the text,
 * validation and assignment methods then rely on them. A row holds the user's Ident, not the
 * article number, and the number is resolved again at each use, so a user deleted meanwhile is
 * noticed.
 */
#include "controller/selection/SelectionUtilisateurs.h"

#include <algorithm>

#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "foundation/noyau/ChainesRessource.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcranSelection_RS_Titre, "Utilisateurs");
RESOURCESTRING(EcranSelection_RS_Valider, "Valider");
RESOURCESTRING(EcranSelection_RS_Fermer, "Fermer");
RESOURCESTRING(EcranSelection_RS_Code, "Code");
RESOURCESTRING(EcranSelection_RS_Nom, "Nom");
RESOURCESTRING(EcranSelection_RS_AffectationImpossible, "Affectation impossible !");
RESOURCESTRING(EcranSelection_RS_PasAdministrateur, "Pas d'administrateur disponible.");
RESOURCESTRING(EcranSelection_RS_PasUtilisateur, "Pas d'utilisateur disponible.");

namespace {

// The base is asked for at each use, not kept in a member; the answer is null when there is no
// manager.
TBaseXiUtilisateurs* BaseSelection() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

bool EstSuperviseurOuInvite(const TXiUtilisateur& t, uint32_t n) {
  return n == t.NumeroSuperviseur() || n == t.NumeroInvite();
}

}  // namespace

QString TSelectionUtilisateurs::Titre() { return ChargerChaine(EcranSelection_RS_Titre); }
QString TSelectionUtilisateurs::TitreValider() { return ChargerChaine(EcranSelection_RS_Valider); }
QString TSelectionUtilisateurs::TitreAnnuler() { return ChargerChaine(EcranSelection_RS_Fermer); }
QString TSelectionUtilisateurs::TitreAffectationImpossible() {
  return ChargerChaine(EcranSelection_RS_AffectationImpossible);
}

// FRangs must be filled first: a user with no entry there gets no row. The return stops at the
// first match, so one call adds at most one row.
void TSelectionUtilisateurs::Ajouter(uint32_t numero, bool coche) {
  for (const TRangLogin& r : FRangs)
    if (r.Numero == numero) return FLignes.push_back({r.Ident, r.Rang, coche});
}

void TSelectionUtilisateurs::Trier() {
  std::stable_sort(FLignes.begin(), FLignes.end(),
                   [](const TypeSelec& a, const TypeSelec& b) { return a.NoTri < b.NoTri; });
}

// Without a base or an administration group it fails with an empty message; only an empty list
// sets a text.
bool TSelectionUtilisateurs::RemplirAdministrateurs(uint32_t planning, TMessageEcran& message) {
  FMode = TModeSelection::Administrateurs;
  FPlanning = planning;
  FLignes.clear();
  message = {};
  TBaseXiUtilisateurs* base = BaseSelection();
  if (!base) return false;
  const uint32_t admin = base->Groupes().NumeroGroupeAdministration();
  if (!admin || !base->Groupes().ArticleExiste(admin)) return false;
  FGroupe = admin;
  TXiUtilisateur& t = base->Utilisateurs();
  FRangs = RangsParLogin(t);
  for (uint32_t n : t.ListeNumerosArticles()) {
    TypeUtilisateur u;
    if (!t.LireArticle(n, u) || !u.AdminPotentiel || EstSuperviseurOuInvite(t, n)) continue;
    TypeAffectationUtilisateur a;
    const bool affecte = base->Affectations().RechercherAffectation(n, planning, a);
    // Three cases: no assignment on the planning gives an unticked row, one with the
    // administration group a ticked row, one with another group no row.
    if (!affecte || a.NumeroGroupeUtilisateurs == admin) Ajouter(n, affecte);
  }
  Trier();
  FRangs.clear();
  if (FLignes.empty()) {
    message = {ChargerChaine(EcranSelection_RS_PasAdministrateur), TitreAffectationImpossible()};
    return false;
  }
  return true;
}

bool TSelectionUtilisateurs::RemplirUtilisateurs(uint32_t groupe, uint32_t planning, TMessageEcran& message) {
  FMode = TModeSelection::Utilisateurs;
  FGroupe = groupe;
  FPlanning = planning;
  FLignes.clear();
  message = {};
  TBaseXiUtilisateurs* base = BaseSelection();
  if (!base) return false;
  bool groupeAdmin = false;
  // An exception from the group table counts as a failed filling without a message.
  try {
    groupeAdmin = base->Groupes().EstGroupeAdministration(groupe);
  } catch (...) {
    return false;
  }
  TXiUtilisateur& t = base->Utilisateurs();
  FRangs = RangsParLogin(t);
  for (uint32_t n : t.ListeNumerosArticles()) {
    TypeUtilisateur u;
    if (!t.LireArticle(n, u) || EstSuperviseurOuInvite(t, n)) continue;
    if (groupeAdmin && !u.AdminPotentiel) continue;
    TypeAffectationUtilisateur a;
    // An assignment on this planning, whatever its group, keeps the user out of the list.
    if (!base->Affectations().RechercherAffectation(n, planning, a)) Ajouter(n, false);
  }
  Trier();
  FRangs.clear();
  if (FLignes.empty()) {
    message = {ChargerChaine(groupeAdmin ? EcranSelection_RS_PasAdministrateur : EcranSelection_RS_PasUtilisateur),
               TitreAffectationImpossible()};
    return false;
  }
  return true;
}

// The lists are static, so the returned reference stays valid and the captions are loaded once, at
// the first call. User mode has no title row, hence its empty titles.
const std::vector<TColonneSelection>& TSelectionUtilisateurs::Colonnes() const {
  static const std::vector<TColonneSelection> administrateurs = {
      {"1", 45, QString()},
      {"2", 150, ChargerChaine(EcranSelection_RS_Code)},
      {"3", 150, ChargerChaine(EcranSelection_RS_Nom)},
  };
  static const std::vector<TColonneSelection> utilisateurs = {{"1", 150, QString()}, {"2", 150, QString()}};
  return FMode == TModeSelection::Administrateurs ? administrateurs : utilisateurs;
}

uint32_t TSelectionUtilisateurs::UtilisateurDeLigne(int r) const {
  TBaseXiUtilisateurs* base = BaseSelection();
  if (!base || r < 0 || r >= NombreLignes()) return 0;
  return base->Utilisateurs().NumeroParIdent(FLignes[std::size_t(r)].NoElement);
}

QString TSelectionUtilisateurs::TexteCellule(int col, int r) const {
  TBaseXiUtilisateurs* base = BaseSelection();
  const uint32_t n = UtilisateurDeLigne(r);
  TypeUtilisateur u;
  // The base needs no test of its own here: without one, UtilisateurDeLigne has already answered
  // 0.
  if (!n || !base->Utilisateurs().LireArticle(n, u)) return QString();
  if (FMode == TModeSelection::Administrateurs) {
    if (col == 1) return u.LoginUtilisateur.GetValeur();
    if (col == 2) return u.Nom;
    return QString();
  }
  if (col == 0) return u.LoginUtilisateur.GetValeur();
  if (col == 1) return base->Utilisateurs().GetLibelleUtilisateur(n);
  return QString();
}

void TSelectionUtilisateurs::Inverser(int r) {
  if (r >= 0 && r < NombreLignes()) FLignes[std::size_t(r)].EstCoche = !FLignes[std::size_t(r)].EstCoche;
}

bool TSelectionUtilisateurs::ValiderAdministrateurs() {
  TBaseXiUtilisateurs* base = BaseSelection();
  if (!base) return false;
  const uint32_t admin = base->Groupes().NumeroGroupeAdministration();
  if (!admin || !base->Groupes().ArticleExiste(admin)) return false;
  // A sorted copy is walked, so the writes go in Ident order while FLignes keeps the display order
  // of the window still open.
  std::vector<TypeSelec> parElement = FLignes;
  std::stable_sort(parElement.begin(), parElement.end(),
                   [](const TypeSelec& a, const TypeSelec& b) { return a.NoElement < b.NoElement; });
  for (const TypeSelec& s : parElement) {
    // Base and user are looked up again at every turn. A false from here leaves the changes of the
    // earlier rows in place.
    TBaseXiUtilisateurs* b = BaseSelection();
    if (!b) return false;
    const uint32_t n = b->Utilisateurs().NumeroParIdent(s.NoElement);
    if (!n) continue;
    if (s.EstCoche) {
      (void)AffecterUtilisateur(n, admin, FPlanning);
      continue;
    }
    TypeAffectationUtilisateur a;
    // The assignment is read afresh: an unticked user moved to another group since the filling
    // keeps that assignment.
    if (b->Affectations().RechercherAffectation(n, FPlanning, a) && a.NumeroGroupeUtilisateurs == admin)
      (void)SupprimerAffectationUtilisateur(b->Affectations().NumeroParIdent(a.Ident));
  }
  return true;
}

void TSelectionUtilisateurs::AffecterSelection(const std::vector<int>& lignes) {
  for (int r : lignes) {
    const uint32_t n = UtilisateurDeLigne(r);
    if (n) (void)AffecterUtilisateur(n, FGroupe, FPlanning);
  }
}

// Example on a 1920 x 1080 screen at 0,0 with a window 370 wide: a list at left 100, width 300,
// ends at 400, and 400 + 370 < 1920 puts the window at 400. With the list at left 1500, 1800 + 370
// passes 1920, so the window goes to 1500 - 370 = 1130. On a screen 1024 wide, a list at left 300,
// width 400, leaves room on neither side, and the window is centred.
QRect TSelectionUtilisateurs::Placer(const QRect& rectangle, const QRect& fenetre, const QRect& ecran) {
  QRect f = fenetre;
  // Centring moves both axes, so centring for lack of width also drops the top set before. After
  // centring for lack of height, a side placement still changes the left.
  const auto centrer = [&] { f.moveCenter(ecran.center()); };
  if (rectangle.top() > 0) {
    f.moveTop(rectangle.top() - 12);
    if (f.bottom() > ecran.bottom()) centrer();
  }
  if (rectangle.left() != 0) {
    const int droite = rectangle.left() + rectangle.width();
    if (droite + f.width() < ecran.width())
      f.moveLeft(droite);
    else if (rectangle.left() - f.width() <= 0)
      centrer();
    else
      f.moveLeft(rectangle.left() - f.width());
  }
  return f;
}
