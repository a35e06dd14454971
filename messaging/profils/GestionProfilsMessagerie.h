#pragma once
// The messaging profiles, kept in the section "PROFILSMESSAGERIE" of the
// application settings file (docs/formats/profils-messagerie.md).
//
// TGestionProfilsMessagerie holds them in memory by identifier (compared
// exactly); names are unique without regard to case (French collation).
// Every change rewrites the section and saves the file before it returns:
// a save that fails raises EInOutError naming the file, and the change is
// undone in memory, so that memory and file agree. A profile is stored
// with its key as its own identifier. Loading never raises: an unreadable
// password gives an empty one, a damaged file no profile. The store is kept
// (a counted reference) for the manager's life; without one nothing is read
// or written. Passwords are written only under the program's scrambler and
// never journalled. Main thread only.

#include <QMap>

#include "foundation/noyau/ObjetInterfacable.h"
#include "messaging/parametres/ParametresInternet.h"

struct IPersistanceParametresApplicatif;

struct IGestionProfilsMessagerie : IInterface {
  static constexpr TGUID IID = "{D09363FC-8294-4D66-A265-3EEFB0E4EA25}"_guid;
  using Parent = IInterface;
  // Reads the section into memory: a profile of the same identifier is
  // replaced (the file's last one wins), the others stay.
  virtual void ChargerProfils() = 0;
  virtual TArrayProfilMessagerie RecupererListe() = 0;
  // Under a new identifier, whatever the profile's.
  virtual void AjouterProfil(const TypeProfilMessagerie& AProfil) = 0;
  // Replaces the profile of that identifier, or adds it under it.
  virtual void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) = 0;
  // Rewrites the section even when no profile has that identifier.
  virtual void SupprimerProfil(const QString& AIdentifiant) = 0;

 protected:
  ~IGestionProfilsMessagerie() = default;
};

class TGestionProfilsMessagerie : public TImplemente<TObjetInterfacable, IGestionProfilsMessagerie> {
 public:
  static constexpr const char* NomClasse = "TGestionProfilsMessagerie";
  static inline const QString NomSection = QStringLiteral("PROFILSMESSAGERIE");
  static constexpr int VersionSection = 1;

  // Auto-free; loads at once.
  explicit TGestionProfilsMessagerie(IPersistanceParametresApplicatif* parametres);

  void ChargerProfils() override;
  TArrayProfilMessagerie RecupererListe() override;
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override;
  void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override;
  void SupprimerProfil(const QString& AIdentifiant) override;

  // The text of a password in the file: upper-case hexadecimal of its
  // scrambled form; empty when the text cannot be read back.
  static QString CrypterMotDePasse(const QString& motDePasse);
  static QString DecrypterMotDePasse(const QString& texte);

 private:
  // Raises "Un profil de messagerie existe déjà avec ce nom (%s)".
  void VerifierNomUnique(const QString& ANom, const QString& AIdentifiant) const;
  void EcrireSection();
  // Writes the section and saves; on failure sets `avant` back and raises.
  void EnregistrerProfils(const QMap<QString, TypeProfilMessagerie>& avant);

  IPtr<IPersistanceParametresApplicatif> FParametres;
  QMap<QString, TypeProfilMessagerie> FProfils;
};

// The manager registered under IGestionProfilsMessagerie, or null.
IPtr<IGestionProfilsMessagerie> GetGestionProfilsMessagerie();
