#pragma once
// The assignments screen's rules without widgets: the plannings the
// logged-in administrator administers (left), and for the selected one a
// header row per usage profile followed by the users assigned to it there
// (right); the click on a selected header, the drag of a user row onto
// another row, the deletion of a user row and the tooltips.
//
// The rules read the tables of the process's user base
// (GetGestionBaseUtilisateurs, fetched at each call) and change assignments
// through `TOperationsAffectation`, whose failures show as the stored state
// after the refresh. The logged-in administrator is asked of `connecte` at
// each refresh. Rows are the lists' rows: 0 the titles, data from 1; the
// widget gives the rows under the pointer from its own geometry. Main
// thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TBaseXiUtilisateurs;

// One display row: a server profile, a usage profile or a user, by Ident, and its sort keys.
struct TypeAffichageElement {
  uint32_t IdentElement = 0;
  uint32_t Rang1 = 0;
  uint32_t Rang2 = 0;
};
static_assert(sizeof(TypeAffichageElement) == 12);

struct TColonneAffectations {
  const char* Nom;
  QString Titre;
  int Largeur;
};

// The changes the screen makes (user, group and server profile by article number).
struct TOperationsAffectation {
  std::function<bool(uint32_t utilisateur, uint32_t groupe, uint32_t planning)> Affecter;
  std::function<bool(uint32_t affectation)> Supprimer;
};
// The user-base treatments' AffecterUtilisateur and SupprimerAffectationUtilisateur.
TOperationsAffectation OperationsAffectationBase();

// What a mouse release asks of the widget.
struct TActionRelache {
  // Show the user selection window for that profile and planning (article numbers).
  bool OuvrirSelection = false;
  uint32_t Groupe = 0;
  uint32_t Planning = 0;
  // A refusal to show (title and text).
  QString TitreMessage;
  QString Message;
};

class TAffectationsUtilisateurs {
 public:
  static constexpr int FixedRows = 1;
  static constexpr int HauteurLigne = 19;
  static constexpr int RangUtilisateurs = 10;

  TAffectationsUtilisateurs(std::function<uint32_t()> connecte, TOperationsAffectation operations);

  static const std::vector<TColonneAffectations>& ColonnesPlannings();
  static const std::vector<TColonneAffectations>& ColonnesAffectations();
  // " Affectation des utilisateurs dans les profils".
  static QString TitreDroit();

  // Rebuilds both display tables.
  void Actualiser();
  // " Planning <name>" or " Sélectionnez un planning".
  QString TitreGauche() const;

  const std::vector<TypeAffichageElement>& Plannings() const { return FPlannings; }
  const std::vector<TypeAffichageElement>& Affectations() const { return FAffectations; }
  // The left list's selection changed (its data rows).
  void SelectionnerPlannings(const std::vector<int>& rows);
  uint32_t PlanningSelectionne() const { return FPlanningSelectionne; }
  QString TextePlanning(int row) const;

  // The right list's selection changed.
  void SelectionnerAffectations(const std::vector<int>& rows);
  uint32_t ProfilSelectionne() const { return FProfilSelectionne; }
  bool EstEntete(int row) const;
  QString TexteCellule(int col, int row) const;
  QString InfoFantome(int row) const;

  // A button went down on `ligneAppui` and up on `ligneRelache` (the rows
  // under the pointer); `saisieEnCours` when an in-place edit was ended by it.
  TActionRelache Relacher(int ligneAppui, int ligneRelache, bool saisieEnCours);
  bool RequeteSuppression(int row) const { return !EstEntete(row) && Element(row) != nullptr; }
  void Supprimer(int row);

 private:
  static TBaseXiUtilisateurs* Base();
  const TypeAffichageElement* Element(int row) const;
  uint32_t NumeroAdministrateur() const;
  void ConstruireAffectations();
  void AjouterUtilisateursAffectes();
  // The user's article number on a user row, 0 otherwise.
  uint32_t UtilisateurDeLigne(int row) const;
  uint32_t NumeroPlanning() const;

  std::function<uint32_t()> FConnecte;
  TOperationsAffectation FOperations;
  std::vector<TypeAffichageElement> FPlannings;
  std::vector<TypeAffichageElement> FAffectations;
  uint32_t FPlanningSelectionne = 0;
  uint32_t FProfilSelectionne = 0;
};
