/*
 * Lets one object have several serialised forms by pairing an interface, which the object
 * implements, with a format class, which looks for that interface. A caller takes a format from
 * Classe() and passes it the object and a formatter; the format calls the object back and gives
 * itself as argument. The object then uses that argument for the objects it contains. The
 * inheritance between format classes is the fallback order, so changing a parent changes what is
 * read and written for objects lacking the specific interface.
 */
#pragma once
// Serialisation formats: which of an object's interfaces writes and reads
// it, so that one object has several forms (complete, network request,
// network answer, command file). A format class is used as a class: its
// one static instance, TypeClasseFormatSerialisation pointing to it, is
// handed down to nested objects so that they are written in the same format.
//
// | format                                        | asks                                       | else               |
// |-----------------------------------------------|--------------------------------------------|--------------------|
// | TFSComplet                                    | IFSComplet                                 | nothing            |
// | TFSModeRequete                                | IFSModeRequete                             | as TFSComplet      |
// | TFSModeReponse                                | IFSModeReponse                             | as TFSComplet      |
// | TFSFichierCommandes                           | IFSFichierCommandes                        | as TFSComplet      |
// | TFSFichierCommandesPlusFormat                 | IFSFichierCommandesPlusFormat (read only)  | as TFSFichierCommandes
// | | TFSFichierCommandesAvantArticleNetXiSerialise | ...AvantArticleNetXiSerialise (read only)  | as
// TFSFichierCommandes | The two older command-file formats refuse to write. Immutable: usable from any thread.

#include "foundation/noyau/Interface.h"
#include "foundation/reflexion/MetaClasse.h"

// Declared only, since pointers are all this header needs.
struct IFormatter;
class TCustomFormatSerialisation;
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

// The form that the other formats fall back on, so an object that implements only this one can be
// written in the four writable formats.
struct IFSComplet : IInterface {
  // Identifies the interface in queries; each interface needs its own value, or two of them could
  // not be told apart.
  static constexpr TGUID IID = "{F6766612-2D48-4121-A057-46E58AF0585A}"_guid;
  using Parent = IInterface;
  // `format` is the format the caller started from, not necessarily TFSComplet: a fallback from
  // TFSModeReponse arrives here with TFSModeReponse. Nested objects should be given this argument
  // and not a fixed format.
  virtual void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;

 protected:
  // Protected and not virtual: an object cannot be deleted through this interface pointer.
  ~IFSComplet() = default;
};

// Implementing this replaces the complete form for requests; IFSComplet is not called in addition,
// so these methods must handle whatever the request needs.
struct IFSModeRequete : IInterface {
  static constexpr TGUID IID = "{3F828176-B7DA-4D94-90E9-EB1D10C367B5}"_guid;
  using Parent = IInterface;
  virtual void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  // Must consume what SerialiserRequete produces, because both directions are selected by the
  // presence of this one interface.
  virtual void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;

 protected:
  ~IFSModeRequete() = default;
};

// Independent of the request interface: an object may implement one without the other, and the
// missing one falls back to IFSComplet.
struct IFSModeReponse : IInterface {
  static constexpr TGUID IID = "{6B787D55-DE66-44C9-B1AD-CD53F57D8B4D}"_guid;
  using Parent = IInterface;
  virtual void SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;

 protected:
  ~IFSModeReponse() = default;
};

// Serves the current command-file format in both directions, and the two older ones for reading
// when an object lacks their specific interface.
struct IFSFichierCommandes : IInterface {
  static constexpr TGUID IID = "{E6ADD6D5-013E-48E1-A802-9EACCB18B426}"_guid;
  using Parent = IInterface;
  virtual void SerialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;

 protected:
  ~IFSFichierCommandes() = default;
};

// Has no writing method, as the matching format raises on Serialiser. An object needs it only if
// its older form differs from what IFSFichierCommandes reads.
struct IFSFichierCommandesPlusFormat : IInterface {
  static constexpr TGUID IID = "{0AC4070A-43C5-4752-BCAE-F31F25003DDD}"_guid;
  using Parent = IInterface;
  virtual void DeserialiserFichierCommandesPlusFormat(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;

 protected:
  ~IFSFichierCommandesPlusFormat() = default;
};

// Read only as well, and looked for only by the format class of the same name suffix.
struct IFSFichierCommandesAvantArticleNetXiSerialise : IInterface {
  static constexpr TGUID IID = "{7200DF01-7484-4F81-9318-53C7E8302601}"_guid;
  using Parent = IInterface;
  virtual void DeserialiserFichierCommandesAvantArticleNetXiSerialise(IFormatter* formatter,
                                                                      TypeClasseFormatSerialisation format) = 0;

 protected:
  ~IFSFichierCommandesAvantArticleNetXiSerialise() = default;
};

// Common base of the formats. It holds no data and its operations are const, which is what allows
// one shared instance per format.
class TCustomFormatSerialisation {
 public:
  virtual ~TCustomFormatSerialisation() = default;
  // Gives the class of the actual instance, where ClasseStatique gives that of the class it is
  // called on.
  virtual TClass ClassType() const = 0;
  // Writes (reads) `objet` through the interface of the format; `objet` may be null.
  virtual void Serialiser(IInterface* objet, IFormatter* formatter) const = 0;
  // Returns nothing, so the caller is not told whether an interface was found.
  virtual void Deserialiser(IInterface* objet, IFormatter* formatter) const = 0;
  static TClass ClasseStatique();
};

// End of the fallback chain and parent, directly or not, of the other formats. Its methods pass
// `this`, which is the derived instance when they are reached from a derived format.
class TFSComplet : public TCustomFormatSerialisation {
 public:
  // Read by ClasseFormat. A derived format that did not redefine it would inherit this text and
  // get a class entry under its parent's name.
  static constexpr const char* NomClasse = "TFSComplet";
  static TClass ClasseStatique();
  // Static, hence not overridden: a derived format without its own Classe() would hand out the
  // parent's instance, and the parent's behaviour with it.
  static TypeClasseFormatSerialisation Classe();
  // Repeated in each format, because ClasseStatique() is bound at compile time to the class in
  // which this body stands.
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// With an object that has IFSModeRequete, SerialiserRequete is called; with one that has only
// IFSComplet, its Serialiser is called and receives this format.
class TFSModeRequete : public TFSComplet {
 public:
  static constexpr const char* NomClasse = "TFSModeRequete";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Sibling of TFSModeRequete and not derived from it, so an answer does not fall back on the
// request form.
class TFSModeReponse : public TFSComplet {
 public:
  static constexpr const char* NomClasse = "TFSModeReponse";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Parent of the two older formats, which share its reading fallback.
class TFSFichierCommandes : public TFSComplet {
 public:
  static constexpr const char* NomClasse = "TFSFichierCommandes";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Derives from TFSFichierCommandes for reading only: its Serialiser raises and does not use the
// inherited one.
class TFSFichierCommandesPlusFormat : public TFSFichierCommandes {
 public:
  static constexpr const char* NomClasse = "TFSFichierCommandesPlusFormat";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;  // refused
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Reads through its own interface first, then as TFSFichierCommandes, and last as TFSComplet.
class TFSFichierCommandesAvantArticleNetXiSerialise : public TFSFichierCommandes {
 public:
  static constexpr const char* NomClasse = "TFSFichierCommandesAvantArticleNetXiSerialise";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;  // refused
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Declares the class entries of the format classes (start-up).
void DeclarerFormatsSerialisation();
