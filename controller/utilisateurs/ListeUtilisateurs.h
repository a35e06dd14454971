#pragma once
// The users screen's rules without widgets: the display table (one row per
// user but the guest, in login order), the columns, which cells are light,
// what each cell shows, the edits of the creation row and of existing rows,
// the two toggles, the deletion, the next cell after an edit and the
// recovery of a previous version's users file.
//
// The screen reads the user table of the process's user base
// (GetGestionBaseUtilisateurs, fetched at each call: a recovery replaces the
// base) and writes only through the user service. An answer that carries a
// message leaves the showing of it to the caller. Rows are the list's rows:
// 0 the titles, 1 the creation row, data from 2. Main thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/crypto/Cryptage.h"

class TBaseXiUtilisateurs;
class TXiUtilisateur;

// A user with its rank (from 1) in the order of the logins' texts. The
// login index orders by digests, not by text: the screens sort the logins
// they show themselves.
struct TRangLogin {
  uint32_t Numero = 0;
  uint32_t Ident = 0;
  uint32_t Rang = 0;
};
std::vector<TRangLogin> RangsParLogin(const TXiUtilisateur& table);

// One row of the display table: the user's Ident and its rank in the login index.
struct TypeAffUtilisateur {
  uint32_t IdentUtil = 0;
  uint32_t Rang = 0;
};
static_assert(sizeof(TypeAffUtilisateur) == 8);

struct TColonneUtilisateurs {
  const char* Nom;
  QString Titre;
  int Largeur;
  QString Hint;
};

// A message for the administrator; nothing to show when Texte is empty.
struct TMessageEcran {
  QString Texte;
  QString Titre;
  bool Vide() const { return Texte.isEmpty(); }
};

// How an edit opens: no editor when Ouvrir is false (Refus tells why, or the row has no user).
struct TOuvertureEdition {
  bool Ouvrir = false;
  int LongueurMax = 0;
  bool Obligatoire = false;
  bool MotDePasse = false;
  QString Initial;
  TMessageEcran Refus;
};

// The outcome of a validated edit: Valide false keeps the editor open (the
// cell is refused); the list is refreshed when Actualiser.
struct TResultatEdition {
  bool Valide = true;
  bool Actualiser = false;
  TMessageEcran Message;
};

// What the recovery needs of the main window's server and lock.
struct TServeurRecuperation {
  std::function<bool()> EstTcpActif;
  // Stops the UDP and TCP transports unforced; false when one refused.
  std::function<bool()> Desactiver;
  std::function<void()> Activer;
  // Clears the window's logged-in administrator (the lock).
  std::function<void()> Verrouiller;
  // Replaces the base's file and gives the new base its services (none: the
  // process's IGestionNetBaseUtilisateurs replaces it alone).
  std::function<bool(const QString& fichier)> Remplacer;
};

class TListeUtilisateurs {
 public:
  static constexpr int FixedRows = 2;
  static constexpr int HauteurLigne = 19;
  static constexpr int ColonneAdmin = 4;
  static constexpr int ColonneMotDePasse = 5;
  static constexpr int ColonneVerrou = 6;
  static constexpr int ColonneLDAP = 10;
  // The mask drawn for a password that is set (the password is never decrypted to be drawn).
  static QString MasqueMotDePasse() { return QStringLiteral("******"); }

  static const std::vector<TColonneUtilisateurs>& Colonnes();
  static QString LibelleCreation();
  // " 2012" down to " 2006"; the second entry is the one selected at start.
  static QStringList LibellesVersions();
  // `dossier` + "/DudEruRA" + version + ".Profils".
  static QString NomFichierPropose(const QString& dossier, const QString& version);
  static QString FiltreRecuperation();
  static QString TitreRecuperation();
  // The question for `fichier` (its name without folder is shown).
  static QString QuestionRecuperation(const QString& fichier, bool enService);

  bool EstSuperviseurConnecte() const { return FSuperviseurConnecte; }
  void SetSuperviseurConnecte(bool oui) { FSuperviseurConnecte = oui; }
  // From the Ident of the window's logged-in administrator (0: nobody).
  void DefinirConnecte(uint32_t ident);

  // Rebuilds the display table from the user table.
  void Construire();
  int NombreLignesDonnees() const { return int(FAffichage.size()); }
  const std::vector<TypeAffUtilisateur>& Affichage() const { return FAffichage; }
  // The user's article number on a list row; 0 when the row has none.
  uint32_t UtilisateurDeLigne(int row) const;

  bool CelluleLegere(int col, int row) const;
  // The text a cell shows (the pictures' columns: empty).
  QString TexteCellule(int col, int row) const;
  // Whether the picture of column 4 (potential administrator) or 6 (password locked) is drawn.
  bool ImageCellule(int col, int row) const;
  // The creation row's cell while it is edited: the login, then the name.
  QString TexteCreation(int col) const;
  QString InfoFantome(int row) const;

  TOuvertureEdition OuvrirEdition(int col, int row, bool creation) const;
  TResultatEdition ValiderEdition(int col, int row, bool creation, const QString& texte);
  // The name edit of the creation row ended without moving on.
  void AbandonnerNomCreation() { FNomEnCreation.clear(); }
  bool CreationEnCours() const { return FAvecLoginEnCreation; }

  // A click on column 4 or 6 of an existing row; Actualiser when it changed something.
  TResultatEdition Basculer(int col, int row);

  TMessageEcran RefusSuppression(int row) const;
  QString QuestionSuppression(int row) const;
  bool Supprimer(int row);

  // After an edit on an existing row validated with Enter from an empty
  // cell: the row offset to the next row down whose user lacks the value
  // (login, name or password columns), else one past the last row.
  int DecalageSuivant(int col, int row) const;
  bool CelluleVide(int col, int row) const;

  // Replaces the base by `fichier`; false when it did not happen (the
  // message says why in `message`).
  static bool Recuperer(const QString& fichier, const TServeurRecuperation& serveur, TMessageEcran& message);
  // The process's IGestionNetBaseUtilisateurs replaces its file; raises without one.
  static bool RemplacerFichierBase(const QString& fichier);

 private:
  static TBaseXiUtilisateurs* Base();
  bool EstSuperviseur(uint32_t numero) const;

  std::vector<TypeAffUtilisateur> FAffichage;
  bool FSuperviseurConnecte = false;
  TypeLoginCrypte FLoginEnCreation;
  bool FAvecLoginEnCreation = false;
  QString FNomEnCreation;
};
