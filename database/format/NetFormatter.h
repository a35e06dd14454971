#pragma once
// The net formatters: binary formatters over the stream of a base's open
// file that know the layout of one kind of base file
// (docs/formats/fichier-base.md).
//
// A formatter class (TClasseNetFormatter, one constant object per class)
// answers the class-wide questions - does it accept a file's first word,
// its format code, its encoding - and makes formatters. TNetDatabaseFormatter
// is the single-file layout: a 276-byte file header, a 44-byte base header,
// "PARAM", one "DATA" per datum, appended "CMD" records.
//
// Reading bounds every size by the bytes left: a size that cannot fit is
// "Fichier invalide". Formatters are made and freed by their user; they
// never own the stream. Main thread only.

#include <cstddef>
#include <cstdint>

#include "database/format/InterfacesFichierBase.h"
#include "serialisation/chainescourtes/NetVersion.h"
#include "serialisation/formatters/BinaryFormatter.h"

// --- Headers ---------------------------------------------------------------------

struct TypeEnteteNetFichier {
  uint16_t Signature = 0;
  uint8_t VersionFichier = 0;
  uint8_t SousVersionFichier = 0;
  TypeNetVersion VersionBase;
};
static_assert(sizeof(TypeEnteteNetFichier) == 276 && offsetof(TypeEnteteNetFichier, VersionBase) == 4);

struct TypeEnteteNetBase {
  int32_t NombreNetDonnees = 0;
  TypeChaineCourteAnsi<38> IdentifiantBase;
  uint8_t Reserve = 0;
};
static_assert(sizeof(TypeEnteteNetBase) == 44);

struct TypeEnteteNetDonnee {
  QString NomDonnee;
  QString NomDeLaClasse;
};

namespace CodageEnteteNet {
inline constexpr int TailleEnteteFichier = 276;
inline constexpr int TailleEnteteBase = 44;
inline constexpr int TailleEnteteBaseV10 = 4;
void Coder(const TypeEnteteNetFichier& entete, uint8_t* octets);
TypeEnteteNetFichier DecoderFichier(const uint8_t* octets);
void Coder(const TypeEnteteNetBase& entete, uint8_t* octets);
// Raises EReadError "Fichier invalide" for an identifier length above 38.
TypeEnteteNetBase DecoderBase(const uint8_t* octets);
// Layout 1.0 keeps only the count in the base header.
inline bool EstDisposition10(const TypeEnteteNetFichier& e) {
  return e.VersionFichier == 1 && e.SousVersionFichier == 0;
}
}  // namespace CodageEnteteNet

// --- Formatter classes -----------------------------------------------------------

class TClasseNetFormatter {
 public:
  virtual ~TClasseNetFormatter() = default;
  virtual const char* Nom() const = 0;
  virtual const TEncodage* GetEncodage() const { return TEncodage::UTF8().get(); }
  virtual bool AccepteSignature(uint16_t /*mot*/, const QString& /*extension*/, IBinaryFormatter* /*formatter*/) const {
    return false;
  }
  virtual int32_t GetOptionClasseEcriture() const { return 0; }
  virtual uint8_t GetCodeFormat() const = 0;

  // A formatter over the stream of the file object's open file (whose
  // formatter takes this class's encoding), errors raised.
  TNetFormatter* CreateSurFichier(IFichierNetBase* fichier) const;
  // A formatter over another formatter's stream, with its encoding (the probe).
  TNetFormatter* CreateSurFormatter(IBinaryFormatter* formatter) const;

 protected:
  virtual TNetFormatter* CreerFormatter(QIODevice* flux, const TEncodage* encodage, IFichierNetBase* fichier) const = 0;
};

class TNetFormatter : public TImplemente<TBinaryFormatter, INetTranslateurNomNetDonnee> {
 public:
  TNetFormatter(const TClasseNetFormatter* classe, IFichierNetBase* fichier, QIODevice* flux,
                const TEncodage* encodage);

  const char* ClassName() const override { return FClasse->Nom(); }
  const TClasseNetFormatter* Classe() const { return FClasse; }
  IFichierNetBase* Fichier() const { return FFichier; }

  virtual void LireEnteteFichier(IPtr<IResultat>&) {}
  virtual bool NetDonneeSuivante() { return false; }
  virtual void LireNetDonnee(TCustomNetDonnee*& donnee, IPtr<IResultat>&) { donnee = nullptr; }
  virtual bool CommandeSuivante() { return false; }
  virtual void LireCommande(TObjetPossede<TCommandeModification>& commande, IPtr<IResultat>&) { commande.reset(); }
  virtual void EcrireEnteteFichier(IPtr<IResultat>&) {}
  virtual void EcrireNetDonnee(TCustomNetDonnee*, IPtr<IResultat>&) {}
  virtual void EcrireCommande(TCommandeModification*, IPtr<IResultat>&) {}
  void TraduireNomDonnee(const QString& nom, const TypeVersion&, QString& nomTraduit) override { nomTraduit = nom; }
  // The writer's version from the file header at position 0 (the position
  // is kept): 1 with the version and the class's format code, -1 when the
  // header cannot be read.
  virtual int32_t LireVersion(TypeVersion& version, uint8_t& code) = 0;

 private:
  const TClasseNetFormatter* FClasse;
  IFichierNetBase* FFichier;  // may be null (the probe)
};

class TClasseNetDatabaseFormatter : public TClasseNetFormatter {
 public:
  static const TClasseNetDatabaseFormatter& Instance();
  const char* Nom() const override { return "TNetDatabaseFormatter"; }
  bool AccepteSignature(uint16_t mot, const QString&, IBinaryFormatter*) const override {
    return mot == GetSignature();
  }
  uint8_t GetCodeFormat() const override { return 0; }
  virtual bool GestionEnteteNetBase() const { return true; }
  virtual uint16_t GetSignature() const { return 0; }
  virtual TypeClasseFormatSerialisation GetFormatCommandes() const;

 protected:
  TNetFormatter* CreerFormatter(QIODevice* flux, const TEncodage* encodage, IFichierNetBase* fichier) const override;
};

class TNetDatabaseFormatter : public TNetFormatter {
 public:
  TNetDatabaseFormatter(const TClasseNetDatabaseFormatter* classe, IFichierNetBase* fichier, QIODevice* flux,
                        const TEncodage* encodage);

  void LireEnteteFichier(IPtr<IResultat>& erreur) override;
  bool NetDonneeSuivante() override;
  void LireNetDonnee(TCustomNetDonnee*& donnee, IPtr<IResultat>& erreur) override;
  // A "CMD" whose size field is missing or runs past the end of the stream
  // (a record torn by a crash) is no command: the stream goes back before it.
  bool CommandeSuivante() override;
  void LireCommande(TObjetPossede<TCommandeModification>& commande, IPtr<IResultat>& erreur) override;
  void EcrireEnteteFichier(IPtr<IResultat>& erreur) override;
  void EcrireNetDonnee(TCustomNetDonnee* donnee, IPtr<IResultat>& erreur) override;
  void EcrireCommande(TCommandeModification* commande, IPtr<IResultat>& erreur) override;
  int32_t LireVersion(TypeVersion& version, uint8_t& code) override;

  // Command classes travel under their alias.
  int32_t EcrireMetaInfo(IMetaInfo* metaInfo) override;
  int32_t LireMetaInfo(IPtr<IMetaInfo>& metaInfo) override;

  const TypeEnteteNetFichier& EnteteFichier() const { return FEnteteFichier; }
  const TypeEnteteNetBase& EnteteBase() const { return FEnteteBase; }
  int32_t NombreDonneesLues() const { return FNombreDonneesLues; }
  const TypeEnteteNetDonnee& EnteteDonnee() const { return FEnteteDonnee; }

 protected:
  const TClasseNetDatabaseFormatter* ClasseBase() const { return FClasseBase; }
  // An int32 0, the content, then the size patched in: the bytes between
  // the end of the size field and the end of the content.
  void EcrireAvecTaille(const std::function<void()>& contenu);
  // Reads an int32 size that must fit in the bytes left.
  int64_t LireTaille();
  QString NomFichier() const;

 private:
  bool SectionSuivante(const QString& marque);
  const TClasseNetDatabaseFormatter* FClasseBase;
  TypeEnteteNetFichier FEnteteFichier;
  TypeEnteteNetBase FEnteteBase;
  TypeEnteteNetDonnee FEnteteDonnee;
  int32_t FNombreDonneesLues = 0;
};
