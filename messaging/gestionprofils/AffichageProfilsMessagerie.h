#pragma once
// What the messaging-profiles form holds, without widgets: a local copy of
// the profiles with what changed in each (TAffichageProfilMessagerie, rows
// ranked by name, no two alike without regard to case, as the profile
// manager compares them), the identifiers deleted while the form is open,
// and the sending of the changes to IServiceProfilsMessagerie once
// validated. Nothing is sent before Envoyer. Passwords stay in the records:
// no text made here holds one. Main thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "messaging/ecrans/SaisieParametresSmtp.h"
#include "messaging/parametres/ParametresInternet.h"

struct IServiceProfilsMessagerie;

enum class TypeStatutModificationProfil : uint8_t { SMP_NonModifie, SMP_Cree, SMP_Modifie };

struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil;
  TypeStatutModificationProfil Statut = TypeStatutModificationProfil::SMP_NonModifie;
};

// The rows in article order (the order they were added) and their ranks by name.
class TAffichageProfilMessagerie {
 public:
  int Nombre() const { return int(FArticles.size()); }
  // By rank of name, from 0.
  const TypeAffProfilMessagerie& Ligne(int rang) const { return FArticles[FIndex[rang]]; }
  // Article order, as the changes are sent.
  const QList<TypeAffProfilMessagerie>& Articles() const { return FArticles; }
  // The rank of that name (without regard to case), -1 when absent.
  int RangDuNom(const QString& nom) const;
  // False, nothing changed, when another row holds the name; else the row's new rank.
  bool Ajouter(const TypeAffProfilMessagerie& ligne, int& rang);
  bool Ecrire(int rangActuel, const TypeAffProfilMessagerie& ligne, int& rang);
  void Supprimer(int rang);
  void Vider();

 private:
  void Indexer();
  QList<TypeAffProfilMessagerie> FArticles;
  QList<int> FIndex;  // article numbers by name
};

// The form's state: the rows, the selected one (-1: none) and the deletions.
class TSaisieProfilsMessagerie {
 public:
  static constexpr int LongueurNomMax = 100;

  // Every profile unchanged; nothing selected, nothing deleted.
  void Remplir(const TArrayProfilMessagerie& profils);
  const TAffichageProfilMessagerie& Affichage() const { return FAffichage; }
  const QStringList& IdentifiantsSupprimes() const { return FIdentifiantsSupprimes; }
  int Selection() const { return FSelection; }
  // -1 or out of range: none.
  void Selectionner(int rang);
  const TypeAffProfilMessagerie* LigneSelectionnee() const;

  // The frame's server values (name, port, authentication, account,
  // password, implicit TLS, STARTTLS ignored, time-out) into the selected
  // row, whose other fields stay; marked changed only when one differs.
  void ReporterParametresCadre(const TypeParametresSmtp& cadre);
  // The frame as typed: false, nothing changed, on a port the frame refuses;
  // a frame that still shows the row as it was shown changes nothing (a
  // time-out outside the slider's range stays as stored).
  bool ReporterSaisieCadre(const TSaisieCadreSmtp& cadre);

  // A name typed on the creation row (rank -1) or on a row: an empty name
  // does nothing (true); a name another row holds gives false and
  // MessageNomExistant(). A created row gets the default settings and
  // becomes the selection; a renamed one stays selected at its new rank.
  bool AppliquerNom(int rang, const QString& nom);
  static QString MessageNomExistant();

  // The selected row goes (its identifier kept for deletion unless created
  // here); nothing is selected after.
  void SupprimerSelection();

  // Deletions in order (the first failure ends them), then additions and
  // changes in article order (each failure counted, the next row follows).
  // Only failures of the class Exception are caught. The summary
  // "%d échec(s)" with a line per failure, or empty when all went through.
  QString Envoyer(IServiceProfilsMessagerie& service) const;

 private:
  TAffichageProfilMessagerie FAffichage;
  QStringList FIdentifiantsSupprimes;
  int FSelection = -1;
};
