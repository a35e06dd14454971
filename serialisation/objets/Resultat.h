#pragma once
// Results: the outcome of an operation as a tree. IResultat has an error and
// a cancellation flag, a message and details (results appended in order);
// TResultat is a success, TErreur an error with a message, TErreurAnnulation
// a cancellation (also an error). EResultat and EResultatAnnulation are the
// exceptions that carry a result; Declencher raises the one that fits.
//
// Results are auto-free: they live as long as an interface holds them, and
// are immutable once built apart from the details appended to them. They are
// serialisable and travel with the orders that carry them, rebuilt on the
// other side with their whole tree of details.
// Main thread, like every TObjetInterfacable.
//
// Serialised forms (nested objects with EcrireObjet, in the enclosing format):
//   TResultat:           Integer count, then each detail
//   TErreur(Annulation): the TResultat form, then String message
//   EResultat(Annulation): String message, then the result

#include <QList>
#include <QString>
#include <initializer_list>

#include "foundation/dates/Format.h"
#include "serialisation/objets/ExceptionSerialisable.h"
#include "serialisation/objets/ObjetSerialisable.h"

struct IResultat;
using IResultats = QList<IPtr<IResultat>>;

struct IResultat : IInterface {
  static constexpr TGUID IID = "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}"_guid;
  using Parent = IInterface;
  virtual QString GetMessage() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  virtual int32_t NombreResultats() = 0;
  virtual IResultats GetResultats() = 0;
  // All details, depth first: each direct detail followed by its own.
  virtual IResultats GetTousLesResultats() = 0;
  [[noreturn]] virtual void Declencher() = 0;
  // Appends a detail (nothing for null).
  virtual void AjouterResultat(IResultat* resultat) = 0;
  // Appends this result to `resultat`'s details (nothing for null).
  virtual void AjouterA(IResultat* resultat) = 0;

 protected:
  ~IResultat() = default;
};

struct IErreur : IResultat {
  static constexpr TGUID IID = "{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}"_guid;
  using Parent = IResultat;
  // Adds this error to `erreur`, created with `texte` when empty.
  virtual void AjouterAErreur(IPtr<IErreur>& erreur, const QString& texte) = 0;

 protected:
  ~IErreur() = default;
};

struct IExceptionAvecResultat : IInterface {
  static constexpr TGUID IID = "{C275F90D-68F5-418E-82DF-A3280560C496}"_guid;
  using Parent = IInterface;
  virtual IPtr<IResultat> GetResultat() = 0;

 protected:
  ~IExceptionAvecResultat() = default;
};

class TResultat : public TSerialisableDerive<TResultat, TObjetSerialisable, IResultat> {
 public:
  static constexpr const char* NomClasse = "TResultat";
  // Always auto-free, whatever is asked.
  explicit TResultat(TLiberationAuto = {});

  QString GetMessage() override { return QString(); }
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return false; }
  int32_t NombreResultats() override { return int32_t(FResultats.size()); }
  IResultats GetResultats() override { return FResultats; }
  IResultats GetTousLesResultats() override;
  [[noreturn]] void Declencher() override;
  void AjouterResultat(IResultat* resultat) override;
  void AjouterA(IResultat* resultat) override;

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

  // The object as IResultat: the very pointer a query for IResultat answers.
  virtual IResultat* CommeResultat() { return this; }

 private:
  IResultats FResultats;
};

class TErreur_ : public TSerialisableDerive<TErreur_, TResultat, IErreur> {
 public:
  static constexpr const char* NomClasse = "TErreur_";
  using TSerialisableDerive::TSerialisableDerive;

  // IErreur brings IResultat a second time: both lead to the same operations.
  QString GetMessage() override { return TResultat::GetMessage(); }
  bool EstErreur() override { return true; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  int32_t NombreResultats() override { return TResultat::NombreResultats(); }
  IResultats GetResultats() override { return TResultat::GetResultats(); }
  IResultats GetTousLesResultats() override { return TResultat::GetTousLesResultats(); }
  [[noreturn]] void Declencher() override { TResultat::Declencher(); }
  void AjouterResultat(IResultat* resultat) override { TResultat::AjouterResultat(resultat); }
  void AjouterA(IResultat* resultat) override { TResultat::AjouterA(resultat); }
  void AjouterAErreur(IPtr<IErreur>& erreur, const QString& texte) override;

  IErreur* CommeErreur() { return this; }
  IResultat* CommeResultat() override { return CommeErreur(); }
};

class TErreur : public TSerialisableDerive<TErreur, TErreur_> {
 public:
  static constexpr const char* NomClasse = "TErreur";
  explicit TErreur(TLiberationAuto liberation = {}) : TSerialisableDerive(liberation) {}
  explicit TErreur(QString texte) : FMessage(std::move(texte)) {}

  QString GetMessage() override { return FMessage; }
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 private:
  QString FMessage;
};

class TErreurAnnulation : public TSerialisableDerive<TErreurAnnulation, TErreur> {
 public:
  static constexpr const char* NomClasse = "TErreurAnnulation";
  using TSerialisableDerive::TSerialisableDerive;
  bool EstAnnulation() override { return true; }
};

class EResultat : public TExceptionSerialisableDerivee<EResultat, EExceptionSerialisable>,
                  public IExceptionAvecResultat {
 public:
  static constexpr const char* NomClasse = "EResultat";
  // The message is the result's, or empty without a result.
  explicit EResultat(IPtr<IResultat> resultat = {});

  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return EExceptionSerialisable::QueryInterface(iid, obj);
  }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  IPtr<IResultat> GetResultat() override { return FResultat; }
  // Wraps the current result as a detail of `resultat`, which becomes the
  // exception's result and gives its message (`resultat` must be given).
  void AjouterResultatParent(IPtr<IResultat> resultat);

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  // Attaches a TInstanciateurEResultat.
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo);

 protected:
  bool ChercherInterface(const TGUID& iid, void** out) override;

 private:
  IPtr<IResultat> FResultat;
};

class EResultatAnnulation : public TExceptionSerialisableDerivee<EResultatAnnulation, EResultat> {
 public:
  static constexpr const char* NomClasse = "EResultatAnnulation";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// Makes exceptions with no result.
class TInstanciateurEResultat : public TInstanciateurExceptionSerialisable {
 public:
  using TInstanciateurExceptionSerialisable::TInstanciateurExceptionSerialisable;
};

// Grow an error held in a variable (empty at first): nothing for a null
// object; otherwise the error is created with `texte` when empty, and the
// object, as IResultat, is appended to its details (an object without
// IResultat raises EIntfCastError).
void AjouterObjetAErreur(IInterface* objet, IPtr<IErreur>& erreur, const QString& texte);
void AjouterResultatAErreur(IResultat* resultat, IPtr<IErreur>& erreur, const QString& texte);
// The same, the text built with Format only when the error is created.
void AjouterObjetAErreurFmt(IInterface* objet, IPtr<IErreur>& erreur, const QString& motif,
                            std::initializer_list<TArgFormat> arguments);
void AjouterResultatAErreurFmt(IResultat* resultat, IPtr<IErreur>& erreur, const QString& motif,
                               std::initializer_list<TArgFormat> arguments);

// Result objects as interfaces.
IPtr<IResultat> NouveauResultat();
IPtr<IErreur> NouvelleErreur(const QString& texte);
IPtr<IErreur> NouvelleAnnulation(const QString& texte);
