#pragma once
// Classes of the serialisation tests, shared by the test program and the
// child-process reader: a plain serialisable object with two values, one that
// has a request form, a serialisable exception of their own, and the
// vocabulary of the byte tests.

#include <QBuffer>
#include <QByteArray>
#include <initializer_list>

#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"
#include "serialisation/objets/ExceptionSerialisable.h"
#include "serialisation/objets/ObjetSerialisable.h"
#include "serialisation/objets/Resultat.h"

// Content: Integer Numero, String Texte.
class TObjetEssai : public TSerialisableDerive<TObjetEssai, TObjetSerialisable> {
 public:
  static constexpr const char* NomClasse = "TObjetEssai";
  using TSerialisableDerive::TSerialisableDerive;
  TObjetEssai(int32_t numero, QString texte) : Numero(numero), Texte(std::move(texte)) {}

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
    f->EcrireInteger(Numero);
    f->EcrireString(Texte);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
    f->LireInteger(Numero);
    f->LireString(Texte);
  }

  int32_t Numero = 0;
  QString Texte;
};

// Complete form: Integer Numero. Request form: Byte 0xAA, then Integer Numero.
class TOrdreEssai : public TSerialisableDerive<TOrdreEssai, TObjetSerialisable, IFSModeRequete> {
 public:
  static constexpr const char* NomClasse = "TOrdreEssai";
  using TSerialisableDerive::TSerialisableDerive;

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireInteger(Numero); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->LireInteger(Numero); }
  void SerialiserRequete(IFormatter* f, TypeClasseFormatSerialisation) override {
    f->EcrireByte(0xAA);
    f->EcrireInteger(Numero);
  }
  void DeserialiserRequete(IFormatter* f, TypeClasseFormatSerialisation) override {
    uint8_t marque = 0;
    f->LireByte(marque);
    f->LireInteger(Numero);
  }

  int32_t Numero = 0;
};

class EEssaiSerialisable : public TExceptionSerialisableDerivee<EEssaiSerialisable, EExceptionSerialisable> {
 public:
  static constexpr const char* NomClasse = "EEssaiSerialisable";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A class known by name only: an entry without instanciator.
class TClasseSansInstanciateur {
 public:
  static constexpr const char* NomClasse = "TClasseSansInstanciateur";
  static TClass ClasseStatique() {
    static const TMetaClasse classe(NomClasse, ClasseTObjetInterfacable());
    return &classe;
  }
};

// The start-up declarations, then the classes of the tests.
inline void EnregistrerClassesEssai() {
  EnregistrerClassesSerialisation();
  TVerrouMetaInfo verrou;
  TObjetEssai::DeclarerMetaInfoClasse();
  TOrdreEssai::DeclarerMetaInfoClasse();
  EEssaiSerialisable::DeclarerMetaInfoClasse();
}

inline QByteArray Octets(std::initializer_list<int> valeurs) {
  QByteArray b;
  for (int v : valeurs) b.append(char(uint8_t(v)));
  return b;
}

// Bytes of a string and of an Integer, as the plain binary formatter writes them.
inline QByteArray OctetsChaine(const char* texte) {
  const QByteArray utf8(texte);
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char(uint8_t(uint32_t(utf8.size()) >> (8 * i)));
  return b + utf8;
}
inline QByteArray OctetsEntier(int32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char(uint8_t(uint32_t(v) >> (8 * i)));
  return b;
}

// A formatter over a memory stream of its own, freed with the holder.
template <class F = TBinaryFormatter>
struct TFormatterMemoire {
  explicit TFormatterMemoire(bool leverExceptions = true, const QByteArray& contenu = QByteArray())
      : Formatter(CreerPossede<F>(TEncodage::UTF8().get(), leverExceptions)) {
    Flux()->write(contenu);
    Flux()->seek(0);
  }
  QBuffer* Flux() { return static_cast<QBuffer*>(Formatter->TBinaryFormatter::GetFlux()); }
  QByteArray Ecrit() { return Flux()->data(); }
  void Relire() { Flux()->seek(0); }
  F* operator->() { return Formatter.get(); }
  IFormatter* Interface() { return Formatter.get(); }

  TObjetPossede<F> Formatter;
};
