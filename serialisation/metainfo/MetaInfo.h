#pragma once
// The meta-information registry: one entry per class that travels in a
// stream and per value type that typed parameters declare. An entry gives
// the name under which the class or type is written, finds it again from that
// name when a stream is read, carries a GUID on request, and takes extensions
// under interface GUIDs (above all an instanciator, IInstanciateur, which
// makes an instance while a stream is read).
//
// Names are kept upper-cased (one character for one character) and found
// whatever their case. A look-up by name never adds anything. Entries live
// until TSingletonMetaInfo::Finaliser (run by the finaliser list at exit).
//
// Lock: the registry operations do not lock. Callers hold TVerrouMetaInfo
// (the process-wide shared critical section, re-entrant) around look-ups and
// declarations that may run outside start-up; formatters take it around
// class names and the creation of instances.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/reflexion/MetaClasse.h"

struct IMetaInfoClasse;

struct IMetaInfo : IInterfaceExtensible {
  static constexpr TGUID IID = "{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}"_guid;
  using Parent = IInterfaceExtensible;
  virtual QString GetNom() = 0;

 protected:
  ~IMetaInfo() = default;
};

struct IMetaInfoClasse : IMetaInfo {
  static constexpr TGUID IID = "{1032C9E9-1AF3-4EB9-BB34-476839E930CA}"_guid;
  using Parent = IMetaInfo;
  virtual TClass GetClasse() = 0;
  // The parent class's entry; null for the root class.
  virtual IPtr<IMetaInfoClasse> GetMetaInfoParent() = 0;

 protected:
  ~IMetaInfoClasse() = default;
};

struct IAvecMetaInfoClasse : IInterface {
  static constexpr TGUID IID = "{754F21B9-99BF-4CA4-99E3-26A933E11CAA}"_guid;
  using Parent = IInterface;
  // The entry of the object's own class, declared on first use.
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasse() = 0;

 protected:
  ~IAvecMetaInfoClasse() = default;
};

struct ICacheGuid : IInterface {
  static constexpr TGUID IID = "{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}"_guid;
  using Parent = IInterface;
  virtual TGUID GetGuid() = 0;
  virtual void SetGuid(const TGUID& guid) = 0;
  virtual bool GetGuidConnu() = 0;
  virtual void SetGuidConnu(bool connu) = 0;

 protected:
  ~ICacheGuid() = default;
};

struct IInstanciateur : IInterface {
  static constexpr TGUID IID = "{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}"_guid;
  using Parent = IInterface;
  // A new instance as its IInterface, not counted (the caller takes the
  // object), or null.
  virtual IInterface* CreerInstance() = 0;
  // The same as a counted interface, or null.
  virtual IPtr<IInterface> Instancier() = 0;

 protected:
  ~IInstanciateur() = default;
};

// One entry: a value type (with a fixed GUID) or, through TMetaInfoClasse, a class.
class TMetaInfo : public TImplemente<TObjetInterfacableExtensible, ICacheGuid, IAvecMetaInfoClasse, IMetaInfo> {
 public:
  static constexpr const char* NomClasse = "TMetaInfo";
  static TClass ClasseStatique();

  // Created auto-free: it lives as long as an interface holds it.
  TMetaInfo(QString nom, const TGUID& guid, bool guidConnu);

  QString GetNom() override { return FNom; }
  bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) override;
  TGUID GetGuid() override { return FGuid; }
  void SetGuid(const TGUID& guid) override { FGuid = guid; }
  bool GetGuidConnu() override { return FGuidConnu; }
  void SetGuidConnu(bool connu) override { FGuidConnu = connu; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;

 protected:
  virtual TClass ClassType() const { return ClasseStatique(); }

 private:
  TGUID FGuid;
  bool FGuidConnu;
  QString FNom;
};

class TMetaInfoClasse : public TImplemente<TMetaInfo, IMetaInfoClasse> {
 public:
  static constexpr const char* NomClasse = "TMetaInfoClasse";
  static TClass ClasseStatique();

  TMetaInfoClasse(TClass classe, IPtr<IMetaInfoClasse> parent);

  QString GetNom() override { return TMetaInfo::GetNom(); }
  bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) override {
    return TMetaInfo::AjouterExtension(guid, extension);
  }
  TClass GetClasse() override { return FClasse; }
  IPtr<IMetaInfoClasse> GetMetaInfoParent() override { return FMetaInfoParent; }

 protected:
  TClass ClassType() const override { return ClasseStatique(); }

 private:
  TClass FClasse;
  IPtr<IMetaInfoClasse> FMetaInfoParent;
};

// The registry's content.
class TListeMetaInfo {
 public:
  IPtr<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms);
  IPtr<IMetaInfoClasse> GetMetaInfoClasse(TClass classe);
  IPtr<IMetaInfo> GetMetaInfoParNom(const QString& nom) const;
  TGUID GetGuidMetaInfo(IMetaInfo* metaInfo);
  qsizetype NombreNoms() const { return FAssocStringInterface.size(); }
  IInterface* ExtensionRetenue(TClass classe, const TGUID& guid) const;
  void RetenirExtension(TClass classe, const TGUID& guid, IInterface* extension);

 private:
  QList<IPtr<IMetaInfo>>& ListeParNom(const QString& nom);
  void OublierExtensionsRetenues() { FExtensionsRetenues.clear(); }

  QHash<QString, QList<IPtr<IMetaInfo>>> FAssocStringInterface;  // upper-cased name -> entries
  QHash<TGUID, IPtr<IMetaInfo>> FAssocGuidInterface;
  // The class entries of the lists above, and extensions of theirs: not counted.
  QHash<TClass, IMetaInfoClasse*> FAssocClasseInterface;
  QHash<std::pair<TClass, TGUID>, IInterface*> FExtensionsRetenues;
};

class TSingletonMetaInfo : public TClasseFinalisable<TSingletonMetaInfo> {
 public:
  static void EntrerSectionCritique();
  static void SortirSectionCritique();
  static void FinaliserSectionCritique();

  // The entry of a value type, declared on first use; an entry already
  // registered under `guid` is returned as it is.
  static IPtr<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms = {});
  // The entry of a class (and of its ancestors), created on first use; null for no class.
  static IPtr<IMetaInfoClasse> GetMetaInfoClasse(TClass classe);
  // The one entry registered under `nom`; null when there is none or several.
  static IPtr<IMetaInfo> GetMetaInfoParNom(const QString& nom);
  // The entry's GUID, a new random one on first request for a class.
  static TGUID GetGuidMetaInfo(IMetaInfo* metaInfo);
  // How many names the registry knows (look-ups must not add any).
  static qsizetype NombreNoms();
  // The extension `guid` of `classe`'s entry that a caller found and kept
  // with RetenirExtension, as a plain pointer valid while the lock is held
  // (the entry holds it); null when none was kept since the registry last
  // added an entry or was freed.
  static IInterface* ExtensionRetenue(TClass classe, const TGUID& guid);
  static void RetenirExtension(TClass classe, const TGUID& guid, IInterface* extension);

  static void Finaliser();

 private:
  static TListeMetaInfo& Liste();
};

// Holds the registry lock for its lifetime.
class TVerrouMetaInfo {
 public:
  TVerrouMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TVerrouMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TVerrouMetaInfo(const TVerrouMetaInfo&) = delete;
  TVerrouMetaInfo& operator=(const TVerrouMetaInfo&) = delete;
};

// The base of instanciators: makes instances of one class. Created auto-free;
// attached to an entry, it lives as long as the entry.
class TCustomInstanciateur : public TImplemente<TObjetInterfacable, IInstanciateur> {
 public:
  explicit TCustomInstanciateur(TClass classe);
  TClass Classe() const { return FClasse; }
  IPtr<IInterface> Instancier() override;

 private:
  TClass FClasse;
};

// Attaches `extension` to `entree` under `guid`; an entry that already has
// one keeps it (the new one is then freed). Answers whether it was attached.
bool AttacherExtension(IMetaInfo* entree, const TGUID& guid, TObjetInterfacable* extension);

// The registry's form of a name: upper-cased one character for one character.
QString NomMetaInfo(const QString& nom);
