#pragma once
// Parameter descriptions of invocable methods, their serialisers' interface
// and the value containers of one invocation.
//
// A serialiser knows one value type: it copies, clears, writes and reads a
// value and gives its size in the original 32-bit layout (GetTaille, which
// the argument places are computed from). Values live in memory in their C++
// form (QString, std::vector, IPtr...): a serialiser built from type
// information also knows that form (TailleNative > 0). One read back from a
// peer describes the peer's method and carries no local form: it is written,
// traced and compared, never used on memory (CreerConteneur raises).
//
// Containers hold the values of one invocation in zero-filled blocks: the
// zero bytes are the empty value of every C++ type a serialiser supports
// (an empty QString, QList or std::vector, a null pointer, a zero number), as
// they were in the original. A container is emptied through its serialiser
// before its block goes.
//
// Complete form of a description: Nom (string), NomComplet (string), Offset
// (Integer), Mode (Byte), then the serialiser as an object with its class.
// Of a list: Integer count, then each description.
// Main thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/objets/ObjetSerialisable.h"
#include "serialisation/ordres/ProxiesServices.h"

class TConteneurParametre;
class TGestionnaireConteneurs;
class TInfoParametreServiceInvocable;
class TInfosParametresParNomComplet;

// Mode bits of a description.
inline constexpr uint8_t ModeEnvoye = 1;
inline constexpr uint8_t ModeRetourne = 2;
inline constexpr uint8_t ModeParReference = 4;

struct ISerialisateurParametre : IInterface {
  static constexpr TGUID IID = "{BAC53061-D6D5-4963-857D-48129418906F}"_guid;
  using Parent = IInterface;
  // The description of a member (possibly dotted name); null here.
  virtual TInfoParametreServiceInvocable* GetInfoParametre(const QString& nom) = 0;
  virtual void AjouterInfosParNomComplet(TInfosParametresParNomComplet& infos) = 0;
  // Called once a method description has been read back.
  virtual void ApresLectureInfos(TInfosParametresParNomComplet& infos) = 0;
  virtual TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) = 0;
  virtual void ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) = 0;
  virtual void PreparerEnvoi(TConteneurParametre* conteneur) = 0;
  virtual void TerminerReception(TConteneurParametre* conteneur) = 0;
  virtual void CopierValeur(const void* source, void* destination, bool libererObjets) = 0;
  virtual void ViderValeur(void* adresse, bool libererObjets) = 0;
  // entreeSortie: an in/out value sent back (objects: their content only).
  virtual void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) = 0;
  virtual void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) = 0;
  virtual int32_t GetTaille() = 0;
  // Bytes of the C++ value; 0 for a serialiser read from a peer.
  virtual std::size_t TailleNative() = 0;

 protected:
  ~ISerialisateurParametre() = default;
};

// The value of one parameter or member during one invocation.
class TConteneurParametre {
 public:
  TConteneurParametre(const QString& nom, std::size_t tailleNative);
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;

  QString FNom;
  void* FAdresseValeur;
  // The fields of a record, or the one element of an array (owned by the manager).
  std::vector<TConteneurParametre*> FConteneursMembres;
  // Open arrays: the elements read, `FNombreStocke` of them.
  std::unique_ptr<std::max_align_t[]> FStockage;
  qsizetype FNombreStocke = 0;

 private:
  std::unique_ptr<std::max_align_t[]> FValeur;
};

// Reads a count of items taking at least `tailleMinimale` bytes each, refused
// (EReadError) when negative or past the bytes left.
int32_t LireNombreBorne(IFormatter* formatter, int32_t tailleMinimale);

// A zero-filled block of at least `taille` bytes, aligned for any value.
std::unique_ptr<std::max_align_t[]> BlocZero(std::size_t taille);

class TInfoParametreServiceInvocable : public TImplemente<TObjetInterfacable, IFSComplet, IFSTraceInfoInvocation> {
 public:
  static constexpr const char* NomClasse = "TInfoParametreServiceInvocable";
  TInfoParametreServiceInvocable() : TImplemente(false) {}

  QString Nom;
  QString NomComplet;
  int32_t Offset = 0;  // place in the argument image, or the field's offset in its record
  uint8_t Mode = 0;
  IPtr<ISerialisateurParametre> Serialisateur;
  // Of a record field: its place in the C++ record (not written).
  std::size_t OffsetNatif = 0;

  void SetSerialisateur(ISerialisateurParametre* s) { Serialisateur = s; }
  bool EstEntreeSortie() const { return Mode == (ModeEnvoye | ModeRetourne); }
  TInfoParametreServiceInvocable* GetInfoMembre(const QString& nom);
  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs);
  // Itself under NomComplet, then its serialiser's members.
  void EnregistrerParNomComplet(TInfosParametresParNomComplet& infos);
  int32_t TailleValeur();
  // Rounded up to a multiple of 4.
  int32_t TailleValeurPile();

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  ISerialisateurParametre* Exige();
};

class TListeInfoParametresServiceInvocable
    : public TImplemente<TObjetInterfacable, IFSComplet, IFSTraceInfoInvocation> {
 public:
  static constexpr const char* NomClasse = "TListeInfoParametresServiceInvocable";
  TListeInfoParametresServiceInvocable() : TImplemente(false) {}

  int32_t NombreParametres() const { return int32_t(FParametres.size()); }
  void SetNombreParametres(int32_t nombre);
  TInfoParametreServiceInvocable* GetIemeParametre(int32_t indice) const {
    return FParametres.at(std::size_t(indice)).get();
  }
  // The part before the first "." among the names (case ignored); the rest
  // asked of that description's serialiser; null when not found.
  TInfoParametreServiceInvocable* GetParametre(const QString& nom) const;
  void EnregistrerParametres(TInfosParametresParNomComplet& infos);

  // The count is bounded by the bytes left before anything is made.
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  std::vector<TObjetPossede<TInfoParametreServiceInvocable>> FParametres;
};

// Descriptions by full name; a second one under a name raises EListError.
class TInfosParametresParNomComplet {
 public:
  void EnregistrerParametre(TInfoParametreServiceInvocable* info);
  TInfoParametreServiceInvocable* Trouver(const QString& nomComplet) const { return FInfos.value(nomComplet); }
  const QList<TInfoParametreServiceInvocable*>& DansLOrdre() const { return FOrdre; }

 private:
  QHash<QString, TInfoParametreServiceInvocable*> FInfos;
  QList<TInfoParametreServiceInvocable*> FOrdre;
};

// The containers of one invocation, by description; owns them.
class TGestionnaireConteneurs {
 public:
  TGestionnaireConteneurs() = default;
  TGestionnaireConteneurs(const TGestionnaireConteneurs&) = delete;
  TGestionnaireConteneurs& operator=(const TGestionnaireConteneurs&) = delete;
  TConteneurParametre* GetOrCreate(TInfoParametreServiceInvocable* info);

 private:
  QHash<TInfoParametreServiceInvocable*, TConteneurParametre*> FParInfo;
  std::vector<std::unique_ptr<TConteneurParametre>> FConteneurs;
};

// The base of serialisers: auto-free, written with its class.
class TSerialisateurParametre : public TSerialisableDerive<TSerialisateurParametre, TObjetSerialisable,
                                                           ISerialisateurParametre, IFSTraceInfoInvocation> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametre";
  explicit TSerialisateurParametre(TLiberationAuto = {}) : TSerialisableDerive(TLiberationAuto{true}) {}

  TInfoParametreServiceInvocable* GetInfoParametre(const QString&) override { return nullptr; }
  void AjouterInfosParNomComplet(TInfosParametresParNomComplet&) override {}
  void ApresLectureInfos(TInfosParametresParNomComplet&) override {}
  void ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) override;
  void PreparerEnvoi(TConteneurParametre*) override {}
  void TerminerReception(TConteneurParametre*) override {}
  std::size_t TailleNative() override { return FTailleNative; }
  // An element "Classe" with the class name.
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

  void SetTailleNative(std::size_t taille) { FTailleNative = taille; }

 protected:
  // Raises for a serialiser that carries no local form.
  void ExigerNatif();
  // A container of the value's local size.
  TConteneurParametre* NouveauConteneur(const QString& nom);
  // Trace helpers: an element holding one value.
  static void ElementEntier(IFormatter* formatter, const QString& nom, int32_t valeur);

 private:
  std::size_t FTailleNative = 0;
};
