#pragma once
// The registry store on files: one XML file per hive ("Registre.xml", format
// in docs/formats/registre.md), beside its lock file ("Registre.xml.lock").
//
// Where the hives are (CreerDepuisEnvironnement):
// - KV_REGISTRE_RACINE set (tests): <racine>/utilisateur and <racine>/machine;
// - otherwise the user hive in $XDG_CONFIG_HOME/Brenmoor (~/.config/Brenmoor)
//   and the machine hive in KV_REGISTRE_MACHINE, or /etc/xdg/Brenmoor.
//
// A write takes the hive's lock (flock), reads the file afresh, changes the
// tree, writes a temporary file in the same folder, flushes it and renames it
// over the old one: a concurrent writer in another process loses nothing and
// a reader sees the old file or the new one, never a part. Reads take no lock
// and reuse the parsed tree while the file is unchanged. A hive file that
// cannot be read makes every operation on that hive fail with
// CodeRegistre::RucheEndommagee and is never overwritten; the reason goes to
// the program's warnings. The user hive is private (0600), the machine hive
// readable by all (0644). Thread-safe.

#include <QString>
#include <memory>

#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/registre/MagasinRegistre.h"

class TMagasinRegistreFichier final : public IMagasinRegistre {
 public:
  TMagasinRegistreFichier(const QString& dossierUtilisateur, const QString& dossierMachine);
  ~TMagasinRegistreFichier() override;

  static std::unique_ptr<TMagasinRegistreFichier> CreerDepuisEnvironnement();
  static QString NomFichierRuche() { return QStringLiteral("Registre.xml"); }

  QString FichierRuche(TypeRuche ruche) const;

  int OuvrirCle(TypeRuche ruche, const QString& chemin) override;
  int CreerCle(TypeRuche ruche, const QString& chemin) override;
  int LireValeur(TypeRuche ruche, const QString& chemin, const QString& nom, TValeurRegistre& valeur) override;
  int EcrireValeur(TypeRuche ruche, const QString& chemin, const QString& nom, const TValeurRegistre& valeur) override;
  int SupprimerValeur(TypeRuche ruche, const QString& chemin, const QString& nom) override;
  int SupprimerCle(TypeRuche ruche, const QString& chemin) override;
  int EnumererSousCles(TypeRuche ruche, const QString& chemin, QStringList& noms) override;
  int EnumererValeurs(TypeRuche ruche, const QString& chemin, QStringList& noms) override;
  bool PeutEcrire(TypeRuche ruche) override;

 private:
  struct TRuche;
  TRuche& Ruche(TypeRuche ruche) const KV_REQUIRES(FVerrou);
  // Calls `lire(cle)` on the key of the path, as the file is now.
  template <class F>
  int Consulter(TypeRuche ruche, const QString& chemin, F&& lire);

  mutable TMutex FVerrou;
  std::unique_ptr<TRuche> FUtilisateur KV_PT_GUARDED_BY(FVerrou);
  std::unique_ptr<TRuche> FMachine KV_PT_GUARDED_BY(FVerrou);
};

// Installs the store of the environment as the program's registry store
// until the answer goes (then none is installed).
class TInstallationMagasinRegistre {
 public:
  TInstallationMagasinRegistre();
  ~TInstallationMagasinRegistre();
  TInstallationMagasinRegistre(const TInstallationMagasinRegistre&) = delete;
  TInstallationMagasinRegistre& operator=(const TInstallationMagasinRegistre&) = delete;
  TMagasinRegistreFichier& Magasin() { return *FMagasin; }

 private:
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
};
