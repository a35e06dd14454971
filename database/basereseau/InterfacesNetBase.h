#pragma once
// The interfaces around a network base (TNetBase): what it offers to its
// controllers (IBaseDeDonnees comes with the invocation orders), and what
// it is given from outside (its customisation, the handler of its open
// attempts, the supplier of the stream it reads, the handler of older files
// that hold commands).
// Main thread only.

#include <QString>
#include <cstdint>

#include "database/fichiers/FichierReseau.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Progression.h"
#include "foundation/noyau/Version.h"
#include "serialisation/invocation/OrdresInvocation.h"

class TNetBase;
class TBaseXi;
class TNetFormatter;
struct IFichierNetBase;
struct IListeNetFormatterClass;
struct IResultat;

// Two marks the base keeps for its controllers (both false at creation).
struct IControleBase : IInterface {
  static constexpr TGUID IID = "{1CD102C6-5150-4AA3-910F-4811F606704D}"_guid;
  using Parent = IInterface;
  virtual bool GetMarque() = 0;
  virtual void SetMarque(bool valeur) = 0;
  virtual bool GetMarqueModification() = 0;
  virtual void SetMarqueModification(bool valeur) = 0;

 protected:
  ~IControleBase() = default;
};

// Told of each open attempt of a base file.
struct IGestionResultatVerrouillageFichier : IInterface {
  static constexpr TGUID IID = "{7C2E4A19-5B83-4D6F-9E07-A1C3F5D28B64}"_guid;
  using Parent = IInterface;
  // `suivant`: the next mode to be tried, GOF_Aucun after the last.
  virtual void EchecOuverture(TNetBase* base, TypeModeOuvertureFichier mode, TypeModeOuvertureFichier suivant,
                              IFichierNetBase* fichier) = 0;
  virtual void OuvertureReussie(TNetBase* base, TypeModeOuvertureFichier mode) = 0;

 protected:
  ~IGestionResultatVerrouillageFichier() = default;
};

// Hands the file object the stream to read, and restores it after.
struct IFournisseurFluxLecture : IInterface {
  static constexpr TGUID IID = "{9D8C2F1C-8C9D-4605-9FC1-1A874942EE6A}"_guid;
  using Parent = IInterface;
  virtual void Preparer(IFichierNetBase* fichier) = 0;
  virtual void Restituer(IFichierNetBase* fichier) = 0;

 protected:
  ~IFournisseurFluxLecture() = default;
};

// Asked when an older file holds commands: true when it made the file
// readable (the open is then run once more).
struct ICompactageNetBase : IInterface {
  static constexpr TGUID IID = "{A6008EB0-EE06-45D2-81F9-82B29ADEDB32}"_guid;
  using Parent = IInterface;
  virtual bool Compacter(const QString& nomFichier, uint8_t codeFormat, const TypeVersion& version,
                         IProgression* indicateur) = 0;

 protected:
  ~ICompactageNetBase() = default;
};

// Runs after a successful read; refuses the base by raising
// EExceptionControlePostLecture.
struct IControleurPostLecture : IInterface {
  static constexpr TGUID IID = "{88B25841-16C4-4B25-97F2-4F844B9AF5A0}"_guid;
  using Parent = IInterface;
  virtual void Controler(TNetBase* base) = 0;

 protected:
  ~IControleurPostLecture() = default;
};

// A correcting patch run after each read; its result is collected.
struct IPatcheurNetBase : IInterface {
  static constexpr TGUID IID = "{E4B17C30-2A9F-4D58-B6E1-93C0F7A25D48}"_guid;
  using Parent = IInterface;
  virtual IPtr<IResultat> Patcher(TNetBase* base, const TypeVersion& versionInitiale, bool versionAncienne) = 0;

 protected:
  ~IPatcheurNetBase() = default;
};
using TListePatcheursNetBase = QList<IPtr<IPatcheurNetBase>>;

// Checks a base of tables after a read (the checker of the customisation).
struct IVerificateurNetBase : IInterface {
  static constexpr TGUID IID = "{5F90A2D6-C1E8-4B37-8A4D-E26B0C913F75}"_guid;
  using Parent = IInterface;
  virtual IPtr<IResultat> Verifier(TBaseXi* base) = 0;

 protected:
  ~IVerificateurNetBase() = default;
};

// What a kind of base gives its network bases.
struct IPersonnalisationNetBase : IInterface {
  static constexpr TGUID IID = "{45DFB8A5-6756-4C53-9ECA-E6CB874A16B4}"_guid;
  using Parent = IInterface;
  // The file object of the base (owned by the base).
  virtual IFichierNetBase* CreerFichier(TNetBase* base) = 0;
  // The work session (null: none).
  virtual IPtr<IInterface> CreerSessionTravail(TMulticastEventsManager* evenements, TNetBase* base,
                                               IControleBase* controle) = 0;
  virtual TListePatcheursNetBase GetPatcheurs(TNetBase* base) = 0;
  virtual IPtr<IVerificateurNetBase> GetVerificateur(TNetBase* base) = 0;
  virtual void ApresInstanciation(TNetBase* base) = 0;
  // After a read: the main base (number 0) is published.
  virtual void ApresChargement(TNetBase* base) = 0;
  // Before the base is closed or detached: its publication is withdrawn.
  virtual void AvantFermeture(TNetBase* base) = 0;
  virtual void AvantDetachement(TNetBase* base) = 0;
  virtual IPtr<IListeNetFormatterClass> GetListeFormatterClass() = 0;
  virtual bool EstActif() = 0;

 protected:
  ~IPersonnalisationNetBase() = default;
};

enum class TypeEvenementNetBase : uint8_t {
  evt_NomBaseChange,
  evt_ChargementBaseChange,
  evt_FinLectureDonnees,
  evt_FinLectureBase,
  evt_FinLectureParametresUtilisateurs,
  evt_DestructionBase,
};

// The events of a base, in its own events manager.
struct TEvenementNetBase : TTypeEvenement<TNetBase*, TypeEvenementNetBase> {};
