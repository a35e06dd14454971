#pragma once
// TGestionBaseUtilisateurs: the process's user base - the base of tables and
// its network base - and the file that holds it ("DudEruRA2012.profils"
// beside the executable). It opens or creates the file, writes it, replaces
// it by another user-base file, copies the base to and from a stream for
// the peers and merges another base into it.
//
// Writing: every change reaches the file as a command appended (and synced)
// at the outermost commit of its transaction; a rollback or a simulation
// writes nothing. The whole file is written at OuvrirBase(True), Enregistrer
// and after a stream is read into the base (replaced or merged: no command
// holds that); a base open read-only is never written. RemplacerFichierBase writes the copy
// into a temporary file beside the target, synced, then renamed over it: on
// failure the old file stays.
//
// TGestionnaireResultatVerrouillageFichierUTI turns the last failed open
// mode into EExceptionVerrouillageFichier: "Le fichier %s est en lecture
// seule.", "... est en cours d'utilisation.", or "Vous ne possédez pas les
// droits permettant d'écrire le fichier %s" (%s: the name after the last "/").
// Main thread only.

#include <QString>

#include "database/basereseau/NetBase.h"
#include "foundation/noyau/ObjetPossede.h"
#include "userbase/gestion/InterfacesGestionBaseUtilisateurs.h"

class TNetBaseUtilisateurs;
class TBinaryFormatterWithSize;

struct IGestionNetBaseUtilisateurs : IGestionBaseUtilisateurs {
  static constexpr TGUID IID = "{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}"_guid;
  using Parent = IGestionBaseUtilisateurs;
  virtual TNetBaseUtilisateurs* GetNetBase() = 0;
  virtual QString GetNomFichier() = 0;
  virtual void SetNomFichier(const QString& nom) = 0;
  virtual void CreerBase() = 0;
  virtual void LibererBase() = 0;
  // A separate pair, freed by the caller (the network base first).
  virtual void InstancierBase(TBaseXiUtilisateurs*& base, TNetBaseUtilisateurs*& netBase) = 0;
  virtual bool OuvrirBase(bool enregistrer) = 0;
  virtual void EcrireDansFlux(QIODevice* flux, bool partiel) = 0;
  virtual void LireDepuisFlux(QIODevice* flux, bool remplacer) = 0;
  virtual bool RemplacerFichierBase(const QString& nom) = 0;
  virtual bool Enregistrer() = 0;
  virtual void FusionnerDepuisFormatter(TBinaryFormatterWithSize* formatter) = 0;
  // The open file's stream; null without network base, file or formatter.
  virtual QIODevice* GetFluxFichier() = 0;

 protected:
  ~IGestionNetBaseUtilisateurs() = default;
};

class TGestionnaireResultatVerrouillageFichierUTI
    : public TImplemente<TObjetInterfacable, IGestionResultatVerrouillageFichier> {
 public:
  TGestionnaireResultatVerrouillageFichierUTI() : TImplemente(true) {}
  void EchecOuverture(TNetBase* base, TypeModeOuvertureFichier mode, TypeModeOuvertureFichier suivant,
                      IFichierNetBase* fichier) override;
  void OuvertureReussie(TNetBase*, TypeModeOuvertureFichier) override {}
};

class TGestionBaseUtilisateurs : public TImplemente<TObjetInterfacable, IGestionNetBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TGestionBaseUtilisateurs";
  // `nomFichier` is joined to the executable's folder (empty stays empty).
  // `personnalisation`: the kind's customisation (formatters, file object).
  TGestionBaseUtilisateurs(IPersonnalisationNetBase* personnalisation, const QString& nomFichier,
                           TMulticastEventsManager* evenements);
  ~TGestionBaseUtilisateurs() override;

  TBaseXiUtilisateurs* GetBaseXi() override { return FBaseXi; }
  TNetBaseUtilisateurs* GetNetBase() override { return FNetBase; }
  QString GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(const QString& nom) override { FNomFichier = nom; }
  void CreerBase() override;
  void LibererBase() override;
  void InstancierBase(TBaseXiUtilisateurs*& base, TNetBaseUtilisateurs*& netBase) override;
  bool OuvrirBase(bool enregistrer) override;
  void EcrireDansFlux(QIODevice* flux, bool partiel) override;
  void LireDepuisFlux(QIODevice* flux, bool remplacer) override;
  bool RemplacerFichierBase(const QString& nom) override;
  bool Enregistrer() override;
  void FusionnerDepuisFormatter(TBinaryFormatterWithSize* formatter) override;
  QIODevice* GetFluxFichier() override;

  // The message of the last failed OuvrirBase (also shown to the administrator).
  QString DernierMessage() const { return FDernierMessage; }
  // The kind of the bases it makes (GenresBaseUtilisateurs): the controller's
  // (1) unless a peer's copy is wanted (2).
  void SetGenreBase(int32_t genre) { FGenreBase = genre; }

 private:
  // Merges the base the formatter holds into this one, leaving the file to the caller.
  void FusionnerSansEnregistrer(TBinaryFormatterWithSize* formatter);
  bool LireFichier(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, QString& message);

  IPtr<IPersonnalisationNetBase> FPersonnalisation;
  QString FNomFichier;
  TBaseXiUtilisateurs* FBaseXi = nullptr;    // owned
  TNetBaseUtilisateurs* FNetBase = nullptr;  // owned
  TMulticastEventsManager* FEvenements;
  QString FDernierMessage;
  int32_t FGenreBase = 1;
};

// The customisation of the user base: its formatter classes and the file
// extension ".profils".
IPersonnalisationNetBase* CreerPersonnalisationBaseUtilisateurs();

// Reads a user-base stream from its start into `netBase` (a separate pair
// made by InstancierBase); raises when it cannot be read. The formatter it
// gives reads what the stream holds after the base.
TObjetPossede<TBinaryFormatterWithSize> LireBaseSepareeDepuisFlux(TNetBaseUtilisateurs& netBase, QIODevice& flux);
