#pragma once
// The order table of a transport: the codes it accepts on the wire, each
// with its display name, the bounds of its payload size and its handler.
//
// DeclarerOrdre lowers any bound above CodesOrdres::TailleMaxOrdre to it (a
// maximum of uint32_t(-1) becomes the limit); codes are unique (a second
// declaration of a code is refused). AppelerTraitement runs the handler of
// an entry: no handler answers false, and so does a handler that raises an
// Exception (swallowed). The table belongs to its transport. Main thread only.

#include <netinet/in.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "database/xi/IndexComparaison.h"
#include "database/xi/Xi.h"
#include "network/ordres/InfosEchange.h"

// True: read the next frame of the buffer; false: stop this round.
using TypeTraitementOrdre = std::function<bool(const sockaddr_in& adresseDistant, const TypeInfosEchange& infosEchange,
                                               uint32_t ordreId, const void* parametre, uint32_t taille)>;

struct TypeOrdreReseau {
  uint32_t OrdreID = 0;
  QString Nom;
  uint32_t TailleMin = 0;
  uint32_t TailleMax = 0;
  TypeTraitementOrdre TraitementOrdre;  // may be empty
  static const TTypeInfo* InfoType();

  bool TailleAcceptee(uint32_t taille) const { return TailleMin <= taille && taille <= TailleMax; }
};

class TXiOrdreReseau : public TXiTypee<TypeOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TXiOrdreReseau";
  TXiOrdreReseau();
  const char* ClassName() const override { return NomClasse; }

  // False when the code is already declared.
  bool DeclarerOrdre(uint32_t code, const QString& nom, uint32_t tailleMin, uint32_t tailleMax,
                     TypeTraitementOrdre traitement);
  bool ChercherOrdre(uint32_t code, TypeOrdreReseau& ordre) const;
  // The declared name, or the code in lower-case hexadecimal ("70003").
  QString GetNomOrdre(uint32_t code) const;
  // The largest TailleMax declared (0 for an empty table).
  uint32_t TailleMaxDeclaree() const { return FTailleMaxDeclaree; }

  static bool AppelerTraitement(const TypeOrdreReseau& ordre, const sockaddr_in& adresse,
                                const TypeInfosEchange& infosEchange, const void* parametre, uint32_t taille);

 private:
  uint32_t Chercher(uint32_t code) const;
  TIndexComparaison_* FParCode = nullptr;  // owned by the table
  uint32_t FTailleMaxDeclaree = 0;
};
