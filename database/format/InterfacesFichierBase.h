#pragma once
// The interfaces between a network base, its file object and the formatter
// classes that know the layouts of its file (docs/formats/fichier-base.md).
//
// AErreur, throughout: nothing on success, an error result otherwise.
// Main thread only.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "database/fichiers/FichierReseau.h"
#include "database/persistance/NetDonnee.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/Progression.h"
#include "foundation/noyau/Version.h"

class TClasseNetFormatter;
class TNetFormatter;
struct IFichierNetBase;

// Gives a datum's name as the current program knows it, from a name read in
// a file of the version given.
struct INetTranslateurNomNetDonnee : IInterface {
  static constexpr TGUID IID = "{AB69B256-2F5A-4B71-80F4-A321DA8A1CF4}"_guid;
  using Parent = IInterface;
  virtual void TraduireNomDonnee(const QString& nom, const TypeVersion& version, QString& nomTraduit) = 0;

 protected:
  ~INetTranslateurNomNetDonnee() = default;
};

// The formatter classes of one kind of base: the class that writes, and the
// classes that recognise a file by its first 16-bit word, in order.
struct IListeNetFormatterClass : IInterface {
  static constexpr TGUID IID = "{2010B855-F1C3-4C45-8AEF-4FFC27F847D0}"_guid;
  using Parent = IInterface;
  // The writer class, or null.
  virtual const TClasseNetFormatter* GetClasseEcriture() = 0;
  // GetClasse on the file object's open file, with its extension.
  virtual const TClasseNetFormatter* GetClasseFichier(IFichierNetBase* fichier) = 0;
  // The first class that accepts the stream's first word (0 for a stream of
  // fewer than 2 bytes), or null. The stream's position is kept.
  virtual const TClasseNetFormatter* GetClasse(IBinaryFormatter* formatter, const QString& extension) = 0;
  // 1 with the class, the writer's version and the format code; -1 no class
  // or no readable header; -2 the file cannot be opened for reading; -3 no file.
  virtual int32_t SonderFichier(const QString& nom, const TClasseNetFormatter*& classe, TypeVersion& version,
                                uint8_t& code) = 0;
  virtual int32_t SonderFormatter(IBinaryFormatter* formatter, const QString& extension,
                                  const TClasseNetFormatter*& classe, TypeVersion& version, uint8_t& code) = 0;

 protected:
  ~IListeNetFormatterClass() = default;
};

// What the file object and its formatters need of their base.
struct INetBaseFichier : IInfosNetBase {
  static constexpr TGUID IID = "{5B0E7A61-3C94-4F2D-9E18-A7C6D20B4F35}"_guid;
  using Parent = IInfosNetBase;
  virtual QString GetIdentifiant() = 0;
  virtual void SetIdentifiant(const QString& identifiant) = 0;
  // The version read from a file: current, and initial too when asked.
  virtual void AffecterVersion(const TypeVersion& version, bool initiale) = 0;
  // With option 0x800: the format code of the class that reads the file,
  // and the tables of the version read.
  virtual void EnregistrerCodeFormat(uint8_t code) = 0;
  virtual void PreparerTables() = 0;
  virtual int32_t NombreNetTables() = 0;
  // The datum of that name (through the name translator when one is set), or null.
  virtual TCustomNetDonnee* GetNetDonneeParNom(const QString& nom) = 0;
  // Set for the duration of a read (null drops it).
  virtual void SetTraducteurNom(INetTranslateurNomNetDonnee* traducteur) = 0;
  virtual TypeModeOuvertureFichier GetModeOuverture() = 0;
  virtual IPtr<IListeNetFormatterClass> GetListeFormatterClass() = 0;
  // The context the base's formatters are given (its data by name).
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;

 protected:
  ~INetBaseFichier() = default;
};

// The file of a network base.
struct IFichierNetBase : IInterface {
  static constexpr TGUID IID = "{2383A4CD-9EA5-4F6E-8BBD-B02975A063AF}"_guid;
  using Parent = IInterface;
  virtual void SetExtension(const QString& extension) = 0;
  virtual QString GetExtension() = 0;
  virtual QString GetNomFichier() = 0;
  virtual void SetNomFichier(const QString& nom, bool prendreExtension, IPtr<IResultat>& erreur) = 0;
  virtual bool FichierValide() = 0;
  virtual bool Existe() = 0;
  virtual bool Supprimer() = 0;
  virtual TFichierReseau* GetFichierReseau() = 0;
  virtual void SetFichierReseau(TFichierReseau* fichier) = 0;
  virtual INetBaseFichier* GetNetBase() = 0;
  virtual void ViderFichier(const QString& nom, IPtr<IResultat>& erreur) = 0;
  virtual void CopierVers(const QString& nom, bool depuisDisque, IPtr<IResultat>& erreur) = 0;
  virtual void EcrireDansFlux(IBinaryFormatter* cible) = 0;
  // Hands the consumer the file name and the open stream when the file
  // exists and is open.
  virtual bool FournirFluxOuvert(const std::function<void(const QString&, QIODevice*, bool)>& consommateur) = 0;
  virtual void Creer(TypeModeOuvertureFichier mode, IPtr<IResultat>& erreur) = 0;
  virtual void Ouvrir(TypeModeOuvertureFichier mode, bool attendre, IPtr<IResultat>& erreur) = 0;
  virtual void Fermer() = 0;
  virtual void Flush() = 0;
  virtual int64_t GetTaille() = 0;
  virtual int32_t GetOptionClasseEcriture() = 0;
  virtual void VerifierFichierOuvert(bool reouvrir) = 0;
  virtual void AjouterNetDonnee(TCustomNetDonnee* donnee) = 0;
  virtual bool GetAFlusher() = 0;
  virtual void EcrireCommandes(const QList<TCommandeModification*>& commandes, IPtr<IResultat>& erreur) = 0;
  // The events manager of the base (not owned).
  virtual void SetGestionnaireEvenements(TMulticastEventsManager* gestionnaire) = 0;
  virtual void Lire(QStringList* nomsLus, IProgression* indicateur, IPtr<IResultat>& erreur) = 0;
  virtual void Ecrire(IBinaryFormatter* cible, IProgression* indicateur, bool reessayer, IPtr<IResultat>& erreur) = 0;
  virtual void LireParametres(TNetFormatter* formatter, IPtr<IResultat>& erreur) = 0;
  virtual void EcrireParametres(TNetFormatter* formatter, IPtr<IResultat>& erreur) = 0;
  // The number of data the file object writes.
  virtual int32_t GetNombreNetDonnees() = 0;

 protected:
  ~IFichierNetBase() = default;
};
