#pragma once
// The error results of the operations of a base on its articles. They carry
// the name of the network table concerned (not written); the ones with index
// information (the text of the unique index that refused the change) count
// as cancellations, and with the library option "debug" their message ends
// with ": <index> (<table>)". Serialised form of TResultatBaseInfosIndex:
// the TErreur_ form, then String index information.

#include <QString>

#include "serialisation/objets/Resultat.h"

struct IBaseArticleInexistant : IInterface {
  static constexpr TGUID IID = "{9FB55C4A-5A37-429F-B84B-40BDEACD8CC8}"_guid;
  using Parent = IInterface;

 protected:
  ~IBaseArticleInexistant() = default;
};

class TResultatBase : public TSerialisableDerive<TResultatBase, TErreur_> {
 public:
  static constexpr const char* NomClasse = "TResultatBase";
  using TSerialisableDerive::TSerialisableDerive;
};

class TResultatBaseOperationTable : public TSerialisableDerive<TResultatBaseOperationTable, TResultatBase> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseOperationTable";
  using TSerialisableDerive::TSerialisableDerive;
  // Auto-free, for the network table of that name.
  explicit TResultatBaseOperationTable(const QString& nomTable) : TSerialisableDerive(TLiberationAuto{true}) {
    FNomTable = nomTable;
  }
  const QString& NomTable() const { return FNomTable; }
  void SetNomTable(const QString& nom) { FNomTable = nom; }

 private:
  QString FNomTable;
};

class TResultatBaseArticleInexistant
    : public TSerialisableDerive<TResultatBaseArticleInexistant, TResultatBaseOperationTable, IBaseArticleInexistant> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseArticleInexistant";
  using TSerialisableDerive::TSerialisableDerive;
  QString GetMessage() override;
};

class TResultatBaseInfosIndex : public TSerialisableDerive<TResultatBaseInfosIndex, TResultatBaseOperationTable> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseInfosIndex";
  using TSerialisableDerive::TSerialisableDerive;
  const QString& InfosIndex() const { return FInfosIndex; }
  void SetInfosIndex(const QString& infos) { FInfosIndex = infos; }
  // A unique index refused the change.
  bool EstAnnulation() override { return !FInfosIndex.isEmpty(); }
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 protected:
  // `texte`, then ": %s (%s)" with the index and the table under "debug".
  QString AvecInfosIndex(const QString& texte) const;

 private:
  QString FInfosIndex;
};

class TResultatBaseCreationImpossible
    : public TSerialisableDerive<TResultatBaseCreationImpossible, TResultatBaseInfosIndex> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseCreationImpossible";
  using TSerialisableDerive::TSerialisableDerive;
  QString GetMessage() override;
};

class TResultatBaseModificationImpossible
    : public TSerialisableDerive<TResultatBaseModificationImpossible, TResultatBaseInfosIndex> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseModificationImpossible";
  using TSerialisableDerive::TSerialisableDerive;
  QString GetMessage() override;
};

class TResultatBaseSuppressionImpossible
    : public TSerialisableDerive<TResultatBaseSuppressionImpossible, TResultatBaseOperationTable> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseSuppressionImpossible";
  using TSerialisableDerive::TSerialisableDerive;
  QString GetMessage() override;
};

class TResultatBaseArticleParDefaut
    : public TSerialisableDerive<TResultatBaseArticleParDefaut, TResultatBaseOperationTable> {
 public:
  static constexpr const char* NomClasse = "TResultatBaseArticleParDefaut";
  using TSerialisableDerive::TSerialisableDerive;
  QString GetMessage() override;
};

// Declares the five results that peers exchange (meta-information).
void DeclarerResultatsBase();
