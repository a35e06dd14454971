/*
 * Provides sample types whose type information and class declarations let the tests push records,
 * enumerations and counted objects through the parameter serialisers. EnregistrerInvocationEssai
 * must run before a TNombreEssai is read back by its class name. TValeurEssai ties one serialiser
 * to one container: Ecrire copies a value into the container and returns its bytes, Lire fills the
 * same container from bytes, and Valeur exposes what it holds. SerialisateurDe supplies the
 * serialiser for a C++ type, which TValeurEssai then keeps until its destructor has emptied the
 * container.
 */
#pragma once
// Vocabulary of the remote-invocation tests: small records, an object class
// and the start-up declarations; writing and reading one value through a
// serialiser.

#include "OrdresEssai.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/invocation/EnregistrementInvocation.h"
#include "serialisation/invocation/SerialisateursParametres.h"

struct TypeAdresseEssai {
  int32_t Numero = 0;
  QString Rue;
  std::vector<uint16_t> Codes;
  // The order of the Champ calls is the order of the bytes: Numero, then Rue, then the count of
  // Codes and two bytes per code. The static local is built once, so the returned pointer stays
  // valid and identical.
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeAdresseEssai>(QStringLiteral("TypeAdresseEssai"))
                                      .Champ("Numero", &TypeAdresseEssai::Numero)
                                      .Champ("Rue", &TypeAdresseEssai::Rue)
                                      .Champ("Codes", &TypeAdresseEssai::Codes)
                                      .Terminer();
    return &info;
  }
  friend bool operator==(const TypeAdresseEssai&, const TypeAdresseEssai&) = default;
};

enum class TypeCouleurEssai : uint8_t { Rouge, Vert, Bleu };
// An enumeration cannot hold a static member, so its description is found by overload; the pointer
// argument only selects the type and is not read.
inline const TTypeInfo* InfoType(TypeCouleurEssai*) {
  static const TTypeInfo info =
      DeclarerEnumeration<TypeCouleurEssai>(QStringLiteral("TypeCouleurEssai"), {"Rouge", "Vert", "Bleu"});
  return &info;
}

// A counted serialisable value behind an interface; content: Integer Nombre.
struct INombreEssai : IInterface {
  static constexpr TGUID IID = "{3C0D6E1A-7B52-4F08-A9E4-51D2C6B7F813}"_guid;
  using Parent = IInterface;
  virtual int32_t Nombre() = 0;
  virtual void SetNombre(int32_t n) = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationInterface<INombreEssai>(QStringLiteral("INombreEssai")).Terminer();
    return &info;
  }

 protected:
  // Protected and not virtual: an object cannot be deleted through this interface, only released
  // by counting.
  ~INombreEssai() = default;
};

class TNombreEssai : public TSerialisableDerive<TNombreEssai, TObjetSerialisable, INombreEssai> {
 public:
  static constexpr const char* NomClasse = "TNombreEssai";
  // The argument is ignored; the base receives true whatever the caller passes.
  explicit TNombreEssai(TLiberationAuto = {}) : TSerialisableDerive(TLiberationAuto{true}) {}
  static IPtr<INombreEssai> Nouveau(int32_t n) {
    IPtr<INombreEssai> i(Creer<TNombreEssai>());
    i->SetNombre(n);
    return i;
  }
  int32_t Nombre() override { return FNombre; }
  void SetNombre(int32_t n) override { FNombre = n; }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireInteger(FNombre); }
  // Must read exactly what Serialiser writes, one Integer, or the values that follow in the stream
  // would shift.
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->LireInteger(FNombre); }

 private:
  int32_t FNombre = 0;
};

inline void EnregistrerInvocationEssai() {
  EnregistrerOrdresEssai();
  EnregistrerClassesInvocation();
  // Held until the end of the function, so it covers the declaration of the class below.
  TVerrouMetaInfo verrou;
  TNombreEssai::DeclarerMetaInfoClasse();
}

// One value of a serialiser: its description, the containers of one use.
struct TValeurEssai {
  explicit TValeurEssai(IPtr<ISerialisateurParametre> s) : Info(CreerPossede<TInfoParametreServiceInvocable>()) {
    Info->Nom = Info->NomComplet = QStringLiteral("aValeur");
    Info->SetSerialisateur(s.get());
    Conteneur = Conteneurs.GetOrCreate(Info.get());
  }
  // Members are destroyed after this body, so the serialiser and the container are both still
  // alive when the value is emptied.
  ~TValeurEssai() { Info->Serialisateur->ViderConteneur(Conteneur, true); }
  ISerialisateurParametre* S() { return Info->Serialisateur.get(); }
  // The cast is unchecked: T must be the very type the serialiser was made for.
  template <class T>
  T& Valeur() {
    return *static_cast<T*>(Conteneur->FAdresseValeur);
  }
  template <class T>
  QByteArray Ecrire(const T& valeur, bool entreeSortie = false) {
    // The value goes through the container, as in a real call, because the serialiser writes from
    // there and not from the caller's variable.
    S()->CopierValeur(&valeur, Conteneur->FAdresseValeur, false);
    TFormatterMemoire<> f;
    S()->SerialiserValeur(Conteneur, f.Interface(), entreeSortie);
    return f.Ecrit();
  }
  void Lire(const QByteArray& octets, bool entreeSortie = false) {
    TFormatterMemoire<> f(true, octets);
    S()->DeserialiserValeur(Conteneur, f.Interface(), entreeSortie);
  }

  TObjetPossede<TInfoParametreServiceInvocable> Info;
  TGestionnaireConteneurs Conteneurs;
  TConteneurParametre* Conteneur;
};

template <class T>
IPtr<ISerialisateurParametre> SerialisateurDe(const QString& nom = QStringLiteral("aValeur")) {
  return CreerSerialisateurParametre(nom, TypeInfoDe<T>(), nullptr);
}
