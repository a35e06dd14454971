#pragma once
// The selection window's rules without widgets: the selection table filled
// from the user, group and assignment tables of the process's user base, the
// rows' texts, the check marks, the validation through the assignment
// routines, and where the window goes beside the list it serves.
//
// Two uses: the administrators of a planning (potential administrators
// without an assignment there or with the administration group, checked
// when assigned; validating gives the checked ones the administration group
// and removes only the administration assignments of the others), and the
// users to assign to a planning with a group (those without an assignment
// there). A row whose user vanished meanwhile (a peer deleted it while the
// window was open) shows nothing and is skipped. Main thread only.

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "controller/utilisateurs/ListeUtilisateurs.h"

struct TypeSelec {
  uint32_t NoElement = 0;  // the user's Ident
  uint32_t NoTri = 0;      // its rank in the login index
  bool EstCoche = false;
};
static_assert(sizeof(TypeSelec) == 12);

enum class TModeSelection : uint8_t { Administrateurs, Utilisateurs };

struct TColonneSelection {
  const char* Nom;
  int Largeur;
  QString Titre;
};

class TSelectionUtilisateurs {
 public:
  static QString Titre();
  static QString TitreValider();
  static QString TitreAnnuler();
  static QString TitreAffectationImpossible();
  static constexpr int HauteurLigne = 17;

  // False and the message when no row could be added (or no administration group).
  bool RemplirAdministrateurs(uint32_t planning, TMessageEcran& message);
  bool RemplirUtilisateurs(uint32_t groupe, uint32_t planning, TMessageEcran& message);

  TModeSelection Mode() const { return FMode; }
  const std::vector<TColonneSelection>& Colonnes() const;
  int NombreLignes() const { return int(FLignes.size()); }
  // Data row r (from 0), in display order.
  const TypeSelec& Ligne(int r) const { return FLignes[std::size_t(r)]; }
  // The user's article number; 0 when it no longer exists.
  uint32_t UtilisateurDeLigne(int r) const;
  QString TexteCellule(int col, int r) const;
  bool Coche(int r) const { return r >= 0 && r < NombreLignes() && FLignes[std::size_t(r)].EstCoche; }
  void Inverser(int r);

  // Administrators: gives or removes the administration group; false without that group.
  bool ValiderAdministrateurs();
  // Users: gives the group on the planning to the users of these data rows.
  void AffecterSelection(const std::vector<int>& lignes);

  // The window's rectangle beside `rectangle` (the list, in screen
  // coordinates) on a screen of `ecran`: right of it when it fits, else left
  // of it, else centred; 12 px above its top, centred when it would pass the
  // screen's bottom. A rectangle at left 0 keeps the window's left.
  static QRect Placer(const QRect& rectangle, const QRect& fenetre, const QRect& ecran);

 private:
  void Ajouter(uint32_t numero, bool coche);
  std::vector<TRangLogin> FRangs;
  void Trier();

  TModeSelection FMode = TModeSelection::Administrateurs;
  uint32_t FGroupe = 0;
  uint32_t FPlanning = 0;
  std::vector<TypeSelec> FLignes;
};
