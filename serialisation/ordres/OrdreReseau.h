#pragma once
// Network orders and their behaviours.
//
// A TOrdreReseau is a serialisable command object: built on one side,
// written as its request, rebuilt by class name on the other side,
// executed there, and, when the sender waits for it, written back as its
// answer. Its content is its typed parameters (ResultatTraiter at index 0,
// a subclass's own from index 1); by default the request carries every
// parameter but ResultatTraiter, the answer ResultatTraiter alone:
//   request := Boolean ReponseAttendue, then each request parameter
//              (complete form), then the subclass's own fields
//   answer  := each answer parameter (complete form), then the subclass's own
// The class name in front is the formatter's (EcrireObjetClasse).
//
// A behaviour class decides how Executer runs an order: here
// (TComportementLocal), sent with a wait for the answer
// (TComportementSynchrone) or without (TComportementAsynchrone). Behaviours
// are used as classes (one static instance each) and compared by identity.
//
// The order is owned by whoever made it; behaviours never free it. Orders
// rebuilt by name are not auto-free. Main thread only.

#include <QSet>
#include <QString>

#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "serialisation/parametres/Serializable.h"

class TOrdreReseau;

struct IComportementCS : IInterface {
  static constexpr TGUID IID = "{031A1462-D7F3-4FF9-9566-1D3F30E4EDA5}"_guid;
  using Parent = IInterface;

 protected:
  ~IComportementCS() = default;
};

struct IComportementLocal : IComportementCS {
  static constexpr TGUID IID = "{388BA9D1-8568-4F44-BC4B-4B18DEDAA09C}"_guid;
  using Parent = IComportementCS;
  virtual void ExecuterLocalement(IPtr<IResultat>& resultat) = 0;

 protected:
  ~IComportementLocal() = default;
};

struct IComportementSynchrone : IComportementCS {
  static constexpr TGUID IID = "{0AE82C36-8AF5-41E1-84AA-1FBB65383F4D}"_guid;
  using Parent = IComportementCS;
  virtual void EnvoyerOrdreSynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) = 0;

 protected:
  ~IComportementSynchrone() = default;
};

struct IComportementAsynchrone : IComportementCS {
  static constexpr TGUID IID = "{1D9F4BD9-D2A7-47D6-AA38-51750D1E6469}"_guid;
  using Parent = IComportementCS;
  virtual void EnvoyerOrdreAsynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) = 0;

 protected:
  ~IComportementAsynchrone() = default;
};

class TComportementCS {
 public:
  virtual ~TComportementCS() = default;
  // The behaviour class's own name.
  virtual const char* Nom() const = 0;
  virtual void TraiterOrdre(TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
                            IPtr<IResultat>& resultat) const = 0;
};

class TComportementLocal : public TComportementCS {
 public:
  static constexpr const char* NomClasse = "TComportementLocal";
  static TypeClasseComportement Classe();
  const char* Nom() const override { return NomClasse; }
  // The order's ExecuterLocalement; an error result for an object that is not an order.
  void TraiterOrdre(TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
                    IPtr<IResultat>& resultat) const override;
};

class TComportementSynchrone : public TComportementCS {
 public:
  static constexpr const char* NomClasse = "TComportementSynchrone";
  static TypeClasseComportement Classe();
  const char* Nom() const override { return NomClasse; }
  void TraiterOrdre(TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
                    IPtr<IResultat>& resultat) const override;
};

class TComportementAsynchrone : public TComportementCS {
 public:
  static constexpr const char* NomClasse = "TComportementAsynchrone";
  static TypeClasseComportement Classe();
  const char* Nom() const override { return NomClasse; }
  void TraiterOrdre(TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
                    IPtr<IResultat>& resultat) const override;
};

// The published property ResultatTraiter (index 0) of every order.
const TTypeInfo* InfoTypeIResultat();

class TOrdreReseau
    : public TSerializableDerive<TOrdreReseau, TSerializable, IComportementLocal, IFSModeRequete, IFSModeReponse> {
 public:
  static constexpr const char* NomClasse = "TOrdreReseau";
  static QList<TInfoProprietePubliee> ProprietesPubliees();

  // The virtual constructor: no interlocutor, ReponseToujours True.
  explicit TOrdreReseau(TLiberationAuto liberation = {});
  explicit TOrdreReseau(IInterlocuteur* interlocuteur);

  // Runs the order with `comportement`, or with the interlocutor's default
  // behaviour when null; nothing (a null result) without either.
  // ReponseAttendue holds ReponseToujours or (the behaviour is exactly the
  // synchronous one) while it runs, and is restored afterwards, also when it raises.
  void Executer(TypeClasseComportement comportement, uint32_t canal, IPtr<IResultat>& resultat);
  // AvantTraiter, Traiter, the result kept as ResultatTraiter, ApresTraiter.
  void ExecuterLocalement(IPtr<IResultat>& resultat) override;
  // The reaction to its own answer; none here.
  virtual void TraiterReponse(IPtr<IResultat>& resultat);

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

  // Attaches the order instanciator, then the declaration of its parameters.
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo);

  IPtr<IResultat> LireResultatTraiter();
  void SetResultatTraiter(IResultat* resultat);

  IPtr<IInterlocuteur> Interlocuteur() const { return FInterlocuteur; }
  void SetInterlocuteur(IInterlocuteur* interlocuteur) { FInterlocuteur = interlocuteur; }
  uint32_t IdentifiantEmetteur() const { return FIdentifiantEmetteur; }
  void SetIdentifiantEmetteur(uint32_t identifiant) { FIdentifiantEmetteur = identifiant; }
  bool ReponseToujours() const { return FReponseToujours; }
  bool ReponseAttendue() const { return FReponseAttendue; }
  void SetReponseAttendue(bool attendue) { FReponseAttendue = attendue; }

 protected:
  virtual void Traiter(IPtr<IResultat>& resultat) = 0;
  // Whether the parameter of index `indice` belongs to the request (every
  // index but 0) or the answer (index 0); `format` may be replaced.
  virtual bool ParametreDansRequete(int32_t indice, TypeClasseFormatSerialisation& format);
  virtual bool ParametreDansReponse(int32_t indice, TypeClasseFormatSerialisation& format);
  virtual void AvantTraiter() {}
  virtual void ApresTraiter() {}
  void SetReponseToujours(bool toujours) { FReponseToujours = toujours; }

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  uint32_t FIdentifiantEmetteur = 0;
  bool FReponseToujours = true;
  bool FReponseAttendue = false;
};

// Makes orders through their virtual constructor (not auto-free). While a
// TFiltreOrdresLus is active on the thread, a class it does not allow is
// refused before anything is made.
class TInstanciateurOrdreReseau : public TCustomInstanciateur {
 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  IInterface* CreerInstance() override;
};

// The classes of orders that may be rebuilt while the filter lives (the
// reading of a peer's order and of everything nested in it). Names are
// compared in their registry form (upper-cased). Filters nest: the
// innermost holds. Main thread only.
class TFiltreOrdresLus {
 public:
  explicit TFiltreOrdresLus(QSet<QString> autorises);
  ~TFiltreOrdresLus();
  TFiltreOrdresLus(const TFiltreOrdresLus&) = delete;
  TFiltreOrdresLus& operator=(const TFiltreOrdresLus&) = delete;

  // Raises "Ordre réseau non autorisé : %s" when a filter is active and
  // does not hold `nom`.
  static void Verifier(const QString& nom);

 private:
  QSet<QString> FAutorises;
  TFiltreOrdresLus* FPrecedent;
};

// An order of class T made by its virtual constructor, then given its
// interlocutor (the constructor with an interlocutor, for every order class).
template <class T>
TObjetPossede<T> CreerOrdre(IInterlocuteur* interlocuteur) {
  TObjetPossede<T> ordre(Creer<T>(TLiberationAuto{}));
  ordre->SetInterlocuteur(interlocuteur);
  return ordre;
}
