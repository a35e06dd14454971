#pragma once
// The usage-profiles screen's rules without widgets: one row per group in
// name order with its kind, the categories a kind lists, the 63 rights and
// the rules of their boxes (enabled, side effects, the work-group rule), the
// name edit and the creation row, the kind toggle, the requests before an
// edit or a deletion, the deletion and the automatic disconnection.
//
// The rules read the tables of the process's user base
// (GetGestionBaseUtilisateurs, fetched at each call) and write through the
// group wrappers of the user base, whose failures show as the stored state.
// Rows are the list's rows: 0 and 1 the titles (row 1 also the creation
// row), data from 2. Messages and questions are left to the caller. Main
// thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "userbase/articles/ArticlesBaseUtilisateurs.h"
#include "userbase/droits/DroitsFonctionnels.h"

class TBaseXiUtilisateurs;

struct TColonneProfils {
  const char* Nom;
  QString Titre;
  int Largeur;
};

// One right's box: its caption, the entry it depends on (-1: none) and the
// entries cleared with it when it is unchecked.
struct TRegleDroit {
  int Index;
  QString Libelle;
  int DependDe;
  std::vector<int> EffaceAussi;
};

class TProfilsUtilisation {
 public:
  static constexpr int FixedRows = 2;
  static constexpr int NombreDroits = 63;
  static constexpr int DelaiMaxMinutes = 9999;

  static const std::vector<TColonneProfils>& Colonnes();
  static QString TexteCreationCourt();
  static QString TexteCreationLong();
  // "ADMIN", "MODIF" or "CONSULT".
  static QString TexteGenre(TypeGenreAutorisation genre);
  // The categories a kind lists, in the list's order.
  static std::vector<int> Categories(TypeGenreAutorisation genre);
  static QString TitreCategorie(int categorie, TypeGenreAutorisation genre);
  // The rights boxes, one per entry shown (entries 1 and 55 have none).
  static const std::vector<TRegleDroit>& Regles();
  // The disconnection caption split at " %d ": the box's part and the label's part.
  static QStringList LegendeDeconnexion(const QString& texte);
  static QStringList LegendeDeconnexion();

  // From the Ident of the window's logged-in administrator (0: nobody).
  void DefinirConnecte(uint32_t ident);
  bool EstSuperviseurConnecte() const { return FSuperviseurConnecte; }

  int NombreLignesDonnees() const;
  uint32_t ProfilDeLigne(int row) const;
  QString TexteCellule(int col, int row) const;
  bool LigneLegere(int row) const;
  QString InfoFantome(int row) const;

  // The profile shown on the right (0: none).
  uint32_t ProfilCourant() const { return FProfilCourant; }
  // Selects a profile (0 for none); answers the category row to select (0-based in the list of its kind).
  int SelectionnerProfil(uint32_t profil);
  // The category of that row of the current profile's category list becomes the remembered one.
  void SelectionnerCategorie(int rangCategorie);
  int CategorieMemorisee() const { return FCategorieMemorisee; }
  // " Autorisations du profil "<Nom>" - Type <kind>", or the default title.
  QString TitreAutorisations() const;

  // The current profile's rights as stored.
  TypeDroitsFonctionnels Droits() const;
  static bool Entree(const TypeDroitsFonctionnels& droits, int index);
  static void SetEntree(TypeDroitsFonctionnels& droits, int index, bool valeur);
  // `avecDependance` false: a box of the entry that does not follow the entry
  // it depends on (the teachers' count in the modification box).
  bool BoiteActive(int index, bool avecDependance = true) const;
  // A click that left box `index` in state `coche`; writes the rights. False
  // when nothing was taken (the box shows the stored state again).
  bool CliquerDroit(int index, bool coche, bool avecDependance = true);

  // Requests before an edit or a deletion of a row: the refusal, empty when allowed.
  QString RefusModification(int row) const;
  // The name edit of the creation row (`creation`) or of a row; the message when refused.
  QString ValiderNom(int row, bool creation, const QString& nom);
  // The question before the kind toggle; empty when the row cannot be toggled.
  QString QuestionBascule(int row) const;
  void Basculer(int row);
  QString QuestionSuppression() const;
  void SupprimerCourant();

  bool DeconnexionAuto() const;
  // The delay shown, in minutes.
  int DelaiMinutes() const;
  void SetDeconnexionAuto(bool active);
  // False when out of bounds (nothing stored).
  bool SetDelaiMinutes(int minutes);

 private:
  static TBaseXiUtilisateurs* Base();
  bool LireCourant(TypeGroupeUtilisateurs& groupe) const;
  bool Modifiable(uint32_t groupe) const;

  bool FSuperviseurConnecte = false;
  uint32_t FProfilCourant = 0;
  int FCategorieMemorisee = 0;
};
