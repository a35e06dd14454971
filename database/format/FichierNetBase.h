#pragma once
// TFichierNetBase: the file of a network base (docs/formats/fichier-base.md).
// It owns the open file (TFichierReseau) and drives the formatters: a full
// write rebuilds the file, a commit appends its commands, a read rebuilds
// the data from the sections and replays the appended commands.
//
// Crash safety:
// - a full write is built in memory, written to a temporary file that is
//   synced, renamed over the file (the folder synced too), then the new file
//   is opened again in the base's mode: a crash leaves the old or the new file;
// - an append is built in memory, written at the end and synced before
//   EcrireCommandes returns, or, while a group is open
//   (database/fichiers/SynchronisationGroupee.h), synced with the group's
//   other appends before what depends on it runs; a failed append cuts the
//   file back to its size before it; the records of one append are whole
//   together after a crash of the process (its first byte goes last), not
//   after a power loss, where the disk may keep a prefix of them;
// - a read stops at the end of the last complete record; the bytes after it
//   (a record torn by a crash) are journalled once and cut off before the
//   next append.
// Partial failures are collected as details of one error result (AErreur);
// exceptions are those of the net family. Main thread only.

#include <QList>
#include <utility>

#include "database/format/NetFormatter.h"

class TFichierNetBase : public TImplemente<TObjetInterfacable, IFichierNetBase, INetEnvoiPartiel> {
 public:
  static constexpr const char* NomClasse = "TFichierNetBase";
  // `base` is not counted (it owns the file object); `classeFormatter` is
  // the class of binary formatter over the open file.
  TFichierNetBase(INetBaseFichier* base, const TClasseFormatterBinaire* classeFormatter, QString extension);
  ~TFichierNetBase() override;

  void SetExtension(const QString& extension) override;
  QString GetExtension() override { return FExtension; }
  QString GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(const QString& nom, bool prendreExtension, IPtr<IResultat>& erreur) override;
  bool FichierValide() override;
  bool Existe() override;
  bool Supprimer() override;
  TFichierReseau* GetFichierReseau() override { return FFichier; }
  // Takes the object (freeing the one it held).
  void SetFichierReseau(TFichierReseau* fichier) override;
  // Takes the object and hands back the one it held (the caller's to free):
  // a base reads through a memory copy, then puts the file back.
  TFichierReseau* EchangerFichierReseau(TFichierReseau* fichier) { return std::exchange(FFichier, fichier); }
  INetBaseFichier* GetNetBase() override { return FBase; }
  void ViderFichier(const QString& nom, IPtr<IResultat>& erreur) override;
  void CopierVers(const QString& nom, bool depuisDisque, IPtr<IResultat>& erreur) override;
  void EcrireDansFlux(IBinaryFormatter* cible) override;
  bool FournirFluxOuvert(const std::function<void(const QString&, QIODevice*, bool)>& consommateur) override;
  void Creer(TypeModeOuvertureFichier mode, IPtr<IResultat>& erreur) override;
  void Ouvrir(TypeModeOuvertureFichier mode, bool attendre, IPtr<IResultat>& erreur) override;
  void Fermer() override;
  void Flush() override;
  int64_t GetTaille() override;
  int32_t GetOptionClasseEcriture() override;
  void VerifierFichierOuvert(bool reouvrir) override;
  void AjouterNetDonnee(TCustomNetDonnee* donnee) override;
  bool GetAFlusher() override { return FAFlusher; }
  void EcrireCommandes(const QList<TCommandeModification*>& commandes, IPtr<IResultat>& erreur) override;
  void SetGestionnaireEvenements(TMulticastEventsManager* gestionnaire) override { FGestionnaire = gestionnaire; }
  TMulticastEventsManager* GestionnaireEvenements() const { return FGestionnaire; }
  void Lire(QStringList* nomsLus, IProgression* indicateur, IPtr<IResultat>& erreur) override;
  void Ecrire(IBinaryFormatter* cible, IProgression* indicateur, bool reessayer, IPtr<IResultat>& erreur) override;
  void LireParametres(TNetFormatter* formatter, IPtr<IResultat>& erreur) override;
  void EcrireParametres(TNetFormatter* formatter, IPtr<IResultat>& erreur) override;
  int32_t GetNombreNetDonnees() override { return int32_t(FDonnees.size()); }

  void DebutEnvoiPartiel() override;
  void FinEnvoiPartiel() override;
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool actif) override;

  const QList<TCustomNetDonnee*>& Donnees() const { return FDonnees; }
  // Where the last read stopped before the end of the file (-1: it read to the end).
  qint64 FinLue() const { return FFinLue; }

 protected:
  virtual void LireEnTete(IPtr<IResultat>& erreur);
  virtual void LireDonnees(QStringList* nomsLus, IProgression* indicateur, IPtr<IResultat>& erreur);
  virtual void LireCommandes(IPtr<IResultat>& erreur);
  virtual void EcrireEnTete(IPtr<IResultat>& erreur);
  virtual void EcrireDonnees(IProgression* indicateur, IPtr<IResultat>& erreur);

 private:
  void EcrireUneFois(IBinaryFormatter* cible, IProgression* indicateur, IPtr<IResultat>& erreur);
  void RemplacerContenu(const QByteArray& contenu);
  void AjouterEnFin(const QByteArray& contenu, bool plusieursEnregistrements);
  void SurDestructionDonnee(TCustomNetDonnee* donnee);
  TNetFormatter* NouveauFormatter(const TClasseNetFormatter* classe);

  INetBaseFichier* FBase;
  TMulticastEventsManager* FGestionnaire = nullptr;  // the base's
  const TClasseFormatterBinaire* FClasseFormatter;
  QString FExtension;
  QString FNomFichier;
  bool FEnvoiPartiel = false;
  bool FAFlusher = false;
  qint64 FFinLue = -1;
  // The file's end after the last append, trusted while the stream still stands there.
  qint64 FFinAjout = -1;
  QList<TCustomNetDonnee*> FDonnees;  // not owned
  TNetFormatter* FFormatterLecture = nullptr;
  TNetFormatter* FFormatterEcriture = nullptr;
  TFichierReseau* FFichier = nullptr;  // owned
};
