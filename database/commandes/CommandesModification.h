#pragma once
// The modification commands of a network base: "MA" for a change of an
// article of a net table, "MP" for a change of a set of base parameters
// (docs/formats/commandes-modification.md).
//
//   "MP" := common part, String set name, Integer Numero, Integer count,
//           count x (String name, the parameter object in TFSElements)
//   "MA" := common part, Integer operation (0 creation, 1 modification,
//           2 deletion), the article as a byte block (int32 N, N bytes)
//   article := Boolean False, Cardinal ident, Integer record size (read
//              and ignored), the record's values in the table's form
// The two older file forms carry the article inline, without the block.
//
// A read "MA" keeps its block and decodes the article the first time its
// ident or values are asked for. A read "MP" accepts only parameter
// classes, and no more parameters than the bytes left can hold.
// Commands are created without auto-free and freed by their owner.
// Main thread only.

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "database/commandes/InterfacesCommandes.h"
#include "serialisation/ordres/CommandeModification.h"
#include "serialisation/parametres/DictionnaireParametres.h"

namespace GuidsCommandesModification {
inline constexpr TGUID Parametre = "{D3580BD0-AD6B-4EFC-9406-D80C72135C16}"_guid;
inline constexpr TGUID Article = "{51FE3DCF-49BA-482C-843B-55AB0950D83A}"_guid;
}  // namespace GuidsCommandesModification

// One article of a net table as a command carries it: its ident and its
// record's values, kept in the table's serialised form.
class TArticleNetXiSerialise {
 public:
  // Number 0 leaves it empty (to be read).
  TArticleNetXiSerialise(ICodageArticlesNet* table, uint32_t numero);
  uint32_t Ident() const { return FIdent; }
  const QByteArray& Valeurs() const { return FValeurs; }
  void Serialiser(IFormatter* formatter);
  void Deserialiser(IFormatter* formatter);

 private:
  ICodageArticlesNet* FTable;
  uint32_t FIdent = 0;
  QByteArray FValeurs;
};

// A command whose request and current file form are the common part, then
// the same content (EcrireContenu, LireContenu).
template <class Derived>
class TCommandeModificationAvecContenu : public TCommandeModificationDerive<Derived> {
 public:
  using TCommandeModificationDerive<Derived>::TCommandeModificationDerive;
  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override {
    TCommandeModification::SerialiserRequete(formatter, format);
    EcrireContenu(formatter);
  }
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override {
    TCommandeModification::DeserialiserRequete(formatter, format);
    LireContenu(formatter);
  }
  void SerialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation format) override {
    TCommandeModification::SerialiserFichierCommandes(formatter, format);
    EcrireContenu(formatter);
  }
  void DeserialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation format) override {
    TCommandeModification::DeserialiserFichierCommandes(formatter, format);
    LireContenu(formatter);
  }

 protected:
  virtual void EcrireContenu(IFormatter* formatter) = 0;
  virtual void LireContenu(IFormatter* formatter) = 0;
};

class TCommandeModificationArticle : public TCommandeModificationAvecContenu<TCommandeModificationArticle> {
 public:
  static constexpr const char* NomClasse = "TCommandeModificationArticle";
  using TCommandeModificationAvecContenu::TCommandeModificationAvecContenu;
  // Takes the article's ident and record at once; `table` gives its
  // articles through ICodageArticlesNet.
  TCommandeModificationArticle(INetDonneeCommandes* table, uint32_t numero, int32_t operation);
  static IPtr<IMetaInfo> GetMetaInfoAlias();

  int32_t Operation() const { return FOperation; }
  // Decodes the kept bytes on first use.
  TArticleNetXiSerialise& Article();
  bool ArticleDecode() const { return FArticle != nullptr; }
  ICodageArticlesNet* Table() const;

  void DeserialiserFichierCommandesPlusFormat(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserFichierCommandesAvantArticleNetXiSerialise(IFormatter* formatter,
                                                              TypeClasseFormatSerialisation format) override;

 protected:
  void EcrireContenu(IFormatter* formatter) override;
  void LireContenu(IFormatter* formatter) override;

 private:
  void LireContenuAncien(IFormatter* formatter);
  int32_t LireOperation(IFormatter* formatter);

  int32_t FOperation = 0;
  std::unique_ptr<TArticleNetXiSerialise> FArticle;
  QByteArray FOctets;  // the block read, until decoded
  const TEncodage* FEncodage = nullptr;
  bool FOctetsLus = false;
};

class TCommandeModificationParametreBase : public TCommandeModificationAvecContenu<TCommandeModificationParametreBase> {
 public:
  static constexpr const char* NomClasse = "TCommandeModificationParametreBase";
  using TCommandeModificationAvecContenu::TCommandeModificationAvecContenu;
  TCommandeModificationParametreBase(INetDonneeCommandes* donnee, const ICustomParametres& parametres, int32_t numero,
                                     const QString& nomParametres);
  static IPtr<IMetaInfo> GetMetaInfoAlias();

  const QString& NomParametres() const { return FNomParametres; }
  int32_t Numero() const { return FNumero; }
  // In the order written.
  const ICustomParametres& Parametres() const { return FParametres; }
  TDictionnaireParametres Dictionnaire() const;

 protected:
  void EcrireContenu(IFormatter* formatter) override;
  void LireContenu(IFormatter* formatter) override;

 private:
  QString FNomParametres;
  int32_t FNumero = 0;
  ICustomParametres FParametres;
};

// Declares the two command classes and their aliases (under the lock).
void DeclarerCommandesModification();
