#pragma once
// The skeleton of a base file: its two headers and the place (start and
// size) of its parameter section, of each data section and of the run of
// command records, found without reading any content. With it whole
// sections are copied byte for byte into another stream, for example a
// base without some of its tables; a cutter supplied by the caller may cut
// each parameter and data section into fingerprinted pieces.
// Main thread only.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/format/NetFormatter.h"

enum class TypeGenreElementSquelette : uint8_t {
  GES_EnteteNetFichier,
  GES_EnteteNetBase,
  GES_ParametresBase,
  GES_NetDonnee,
  GES_Commandes,
};
using TypeGenresElementSquelette = QList<TypeGenreElementSquelette>;

struct TypeInfosDonneesBrute {
  int32_t Ordre = 0;
  QByteArray Empreinte;
  int64_t Debut = 0;
  int64_t Taille = 0;
};

struct IDecoupeurDonneesBrutes : IInterface {
  static constexpr TGUID IID = "{D1423AF5-8F23-4BE3-A396-CF9C674EF442}"_guid;
  using Parent = IInterface;
  virtual int32_t GetTailleEmpreinte() = 0;
  virtual void Decouper(TypeGenreElementSquelette genre, const QByteArray& donnees,
                        QList<TypeInfosDonneesBrute>& infos) = 0;

 protected:
  ~IDecoupeurDonneesBrutes() = default;
};

class TElementSquelette {
 public:
  TElementSquelette(QString nom, TypeGenreElementSquelette genre, int64_t debut, int64_t taille)
      : FNom(std::move(nom)), FGenre(genre), FDebut(debut), FTaille(taille) {}
  const QString& Nom() const { return FNom; }
  TypeGenreElementSquelette Genre() const { return FGenre; }
  int64_t Debut() const { return FDebut; }
  int64_t Taille() const { return FTaille; }
  void Allonger(int64_t octets) { FTaille += octets; }
  const QList<TypeInfosDonneesBrute>& InfosDonneesBrute() const { return FInfos; }
  QList<TypeInfosDonneesBrute>& InfosDonneesBrute() { return FInfos; }
  int32_t GetNombreEmpreintes() const { return int32_t(FInfos.size()); }

 private:
  QString FNom;
  TypeGenreElementSquelette FGenre;
  int64_t FDebut;
  int64_t FTaille;
  QList<TypeInfosDonneesBrute> FInfos;
};

class TSqueletteNetFichier {
 public:
  TypeEnteteNetFichier EnteteNetFichier;
  bool GestionEnteteNetBase = false;
  TypeEnteteNetBase EnteteNetBase;
  // The raw bytes of the two headers, as read.
  QByteArray OctetsEnteteFichier;
  QByteArray OctetsEnteteBase;
  int32_t TailleEmpreinte = 0;

  void AjouterElement(std::unique_ptr<TElementSquelette> element) { FElements.push_back(std::move(element)); }
  TElementSquelette* GetElement(int32_t position) const { return FElements.at(std::size_t(position)).get(); }
  // Every element for the empty set, else those of the kinds given.
  int32_t GetNombreElements(const TypeGenresElementSquelette& genres = {}) const;

 private:
  std::vector<std::unique_ptr<TElementSquelette>> FElements;  // file order
};

// Builds the skeleton of the base file in `source` (a single-file layout of
// `classe`); the position is kept. The checks of a read apply (sizes within
// the stream, the count of data sections); a failure raises and builds nothing.
std::unique_ptr<TSqueletteNetFichier> ConstruireSquelette(QIODevice* source, const TClasseNetDatabaseFormatter& classe,
                                                          IDecoupeurDonneesBrutes* decoupeur = nullptr);

// Copies the chosen kinds of elements (every kind for the empty set) from
// `source` into the stream of `cible`, except the data sections named in
// `exclus`; the base header counts the data sections copied. A failed or
// short copy raises EExceptionEcritureFichier. The position of `source` is kept.
void CopierElements(const TSqueletteNetFichier& squelette, QIODevice* source, IBinaryFormatter* cible,
                    const QStringList& exclus = {}, const TypeGenresElementSquelette& genres = {});
