// libFuzzer target of the binary readers: whatever the bytes, reading gives
// values or a clear error (an Exception), never a crash, a leak or a huge
// allocation. The first byte chooses the formatter and what is read.

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"
#include "serialisation/fuzz/LectureFormateurFuzz.h"
#include "serialisation/objets/ExceptionSerialisable.h"
#include "serialisation/objets/Resultat.h"

namespace {

void Lire(IFormatter* f, uint8_t choix) {
  switch (choix % 6) {
    case 0: {
      IPtr<IInterface> objet = f->LireObjet(TFSComplet::Classe());
      LibererObjetLu(objet);
      break;
    }
    case 1: LireException(f, TFSComplet::Classe()); break;
    case 2: {
      QString s;
      f->LireString(s);
      TGUID g;
      f->LireGUID(g);
      long double e = 0;
      f->LireExtended(e);
      break;
    }
    case 3: {
      std::vector<QString> textes;
      f->Read(&textes, TypeInfoDe<std::vector<QString>>());
      QList<int32_t> entiers;
      f->Read(&entiers, TypeInfoDe<QList<int32_t>>());
      break;
    }
    case 4: {
      f->DebutLectureElement(QStringLiteral("E"));
      uint32_t c = 0;
      f->LireCardinal(c);
      IPtr<IInterface> objet = f->LireObjet(TFSModeRequete::Classe(), TResultat::ClasseStatique());
      LibererObjetLu(objet);
      f->FinLectureElement();
      break;
    }
    default: {
      TClass c = nullptr;
      f->LireTClass(c);
      bool b = false;
      f->Read(&b, TypeInfoDe<bool>());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool enregistre = [] {
    EnregistrerClassesSerialisation();
    return true;
  }();
  (void)enregistre;
  LireAvecFormateurFuzz(data, size, 4, Lire);
  return 0;
}
