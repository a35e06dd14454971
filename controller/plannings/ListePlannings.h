#pragma once
// The plannings screen's rules without widgets: one row per server profile
// in name order, the columns, the light cells and italic rows, the texts and
// hints of each cell, the edits (rename, port, detach from the host, the
// administrators' choice) with their refusals and messages, and the details
// of the selected planning's connected data server.
//
// The rules read the tables of the process's user base
// (GetGestionBaseUtilisateurs, fetched at each call) and write through the
// server-profile service; a service failure is swallowed and the list shows
// the stored state. The logged-in administrator is asked of `connecte` at
// each check, never kept. Rows are the list's rows: 0 and 1 the titles, data
// from 2. A message is left to the caller to show. Main thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/noyau/Version.h"

class TBaseXiUtilisateurs;
struct TypeProfilServeur;
struct TypeClientIP;

struct TColonnePlanning {
  const char* Nom;
  QString Titre;
  int Largeur;
  QString Hint;
};

// A message for the administrator; nothing to show when Texte is empty.
// Question: Yes and No, else a Close button.
struct TMessagePlanning {
  QString Texte;
  QString Titre;
  bool Question = false;
  bool Vide() const { return Texte.isEmpty(); }
};

enum class TEditionPlanning { Aucune, Nom, Port, Detacher, Administrateurs };

// How an edit opens: Genre Aucune with Message (maybe empty) when it does not.
struct TOuverturePlanning {
  TEditionPlanning Genre = TEditionPlanning::Aucune;
  QString Initial;
  int LongueurMax = 0;
  // Shown before anything: a refusal, a notice, or the detach question.
  TMessagePlanning Message;
};

// The details panel of the selected planning's connected data server.
struct TDetailsPlanning {
  bool Visible = false;
  QString Titre;
  QString Version;
  QString Adresse;
  QString HeureConnexion;
};

class TListePlannings {
 public:
  static constexpr int FixedRows = 2;
  // The columns, in display order: "00", "01", "02", "03", "04", "09".
  enum Colonne { ColEtat, ColNom, ColBase, ColPoste, ColAdmin, ColPort };

  // `connecte`: the Ident of the administrator logged in to the main window (0: nobody).
  explicit TListePlannings(std::function<uint32_t()> connecte);

  static const std::vector<TColonnePlanning>& Colonnes();
  // " Liste des plannings".
  static QString TitreListe();
  // The text shown in place of an empty list.
  static QString TexteAucunPlanning();
  // The details panel's titles: application, version format, host, address format, connection.
  static QStringList TitresDetails();

  int NombreLignesDonnees() const;
  // The server profile's article number on a list row; 0 when the row has none.
  uint32_t PlanningDeLigne(int row) const;

  bool Italique(int row) const;
  bool CelluleLegere(int col, int row) const;
  // "PlanningPublie", "PlanningCharge" or empty for column "00".
  QString ImageEtat(int row) const;
  QString TexteCellule(int col, int row) const;
  QString Hint(int col, int row) const;
  QString InfoFantome(int row) const;

  // "%s (%d.%d.%d.%d)" of PosteHote and AdresseHote; empty when the address is zero.
  static QString TexteHote(const TypeProfilServeur& profil);
  // The text after the last "\" or ":".
  static QString NomFichierBase(const QString& base);
  // The logins of those who administer the planning, the supervisor left out, joined by ", ".
  QString TexteAdministrateurs(uint32_t planning) const;
  // A version written with four numbers and no name.
  static QString TexteVersion(const TypeVersion& version);

  // Refusal when the logged-in administrator may not edit the row; empty otherwise.
  TMessagePlanning RefusEdition(int col, int row) const;
  TOuverturePlanning OuvrirEdition(int col, int row) const;
  // The validated texts; a message to show when refused. The caller refreshes after.
  TMessagePlanning ValiderNom(int row, const QString& texte);
  TMessagePlanning ValiderPort(int row, const QString& texte);
  // The answer Yes to the detach question.
  void Detacher(int row);

  // For the selected rows (the panel shows only for exactly one), with the
  // server's connected clients looked up by `client` (kind data server and
  // the planning's Ident); false when none.
  TDetailsPlanning Details(const std::vector<int>& selection,
                           const std::function<bool(uint32_t identPlanning, TypeClientIP& client)>& client) const;

 private:
  static TBaseXiUtilisateurs* Base();
  bool LirePlanning(int row, TypeProfilServeur& profil) const;
  // The logged-in administrator's article number, 0 when none.
  uint32_t NumeroConnecte() const;

  std::function<uint32_t()> FConnecte;
};
