// libFuzzer target of the typed parameters, the objects with declared
// parameters and the serialisable arrays: whatever the bytes, reading gives
// values or a clear error (an Exception), never a crash, a leak or a huge
// allocation. The first byte chooses the formatter and what is read.

#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"
#include "serialisation/fuzz/LectureFormateurFuzz.h"
#include "serialisation/parametres/EnregistrementParametres.h"
#include "serialisation/parametres/Serializable.h"
#include "serialisation/parametres/Tableaux.h"

namespace {

const TTypeInfo* InfoIResultat() {
  static const TTypeInfo info = TDeclarationInterface<IResultat>(QStringLiteral("IResultat")).Terminer();
  return &info;
}

// An object with a parameter of most kinds, a class-kind and an interface-kind one.
class TOrdreFuzz : public TSerializableDerive<TOrdreFuzz, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreFuzz";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {
        {QStringLiteral("Resultat"), InfoIResultat(), 0},   {QStringLiteral("Ident"), TypesBase::Cardinal(), 1},
        {QStringLiteral("Texte"), TypesBase::String(), 2},  {QStringLiteral("Reel"), TypesBase::Double(), 3},
        {QStringLiteral("Date"), TypesBase::DateTime(), 4}, {QStringLiteral("Noms"), TypeInfoDe<TArrayOfString*>(), 5},
        {QStringLiteral("Grand"), TypesBase::Int64(), 6},   {QStringLiteral("Drapeau"), TypesBase::Boolean(), 7}};
  }
};

void Lire(IFormatter* f, uint8_t choix) {
  switch (choix % 5) {
    case 0: {  // any object by class name: parameters, arrays, orders
      IPtr<IInterface> objet = f->LireObjet(TFSComplet::Classe());
      LibererObjetLu(objet);
      break;
    }
    case 1: {  // the value-only form
      IPtr<IInterface> objet = f->LireObjet(TFSElements::Classe());
      LibererObjetLu(objet);
      break;
    }
    case 2: {  // an order read in place
      TObjetPossede<TOrdreFuzz> ordre = CreerPossede<TOrdreFuzz>();
      ordre->Deserialiser(f, TFSComplet::Classe());
      break;
    }
    case 3: {  // an array read in place
      TObjetPossede<TArrayOfString> tableau = CreerPossede<TArrayOfString>(0, 100);
      tableau->Deserialiser(f, TFSComplet::Classe());
      break;
    }
    default: {  // an array by class name
      IInterface* objet = f->LireObjetClasse(TFSComplet::Classe(), TCustomArray::ClasseStatique());
      IPtr<IInterface> tenu(objet);
      LibererObjetLu(tenu);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool enregistre = [] {
    EnregistrerClassesSerialisation();
    EnregistrerClassesParametres();
    TOrdreFuzz::DeclarerMetaInfoClasse();
    return true;
  }();
  (void)enregistre;
  LireAvecFormateurFuzz(data, size, 3, Lire);
  return 0;
}
