/*
 * Carries calls on a service interface from a calling class to an implementation on the serving
 * side. An interface describes its methods in InfoType; the service classes build a proxy from
 * that description in DeclarerProxy and compute results locally, while the calling classes
 * implement the same interface by handing their calls to AppelDistant. The serving interlocutor
 * fills the list of proxies it offers. The client then gives the proxies it received an invocator
 * and picks out the interfaces by their IID. The registration functions tie interfaces to calling
 * classes, so they belong before any of this.
 */
#pragma once
// The test service of the remote-invocation tests, shared by the test
// program and the peer process: its interface with one method per kind of
// argument layout, its implementation and its calling-side class.

#include "InvocationEssai.h"
#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/invocation/ServiceInvocable.h"

struct IServiceEssai : IInterface {
  static constexpr TGUID IID = "{A41F7C2E-3B09-4D6A-8E15-C27B90D4E6F1}"_guid;
  using Parent = IInterface;
  virtual int32_t Additionner(int32_t a, int32_t b) = 0;
  virtual QString Saluer(const QString& ANom) = 0;
  virtual bool EstPair(int32_t ANombre) = 0;
  virtual void Echanger(int32_t& AVar, QString& AOut) = 0;
  virtual double Moitie(int64_t AValeur) = 0;  // safecall
  virtual int64_t Doubler(int64_t AValeur) = 0;
  virtual void Remplir(std::vector<TypeAdresseEssai>& ATableau, const TTableauOuvert<int32_t>& AValeurs) = 0;
  virtual IPtr<INombreEssai> Incrementer(const IPtr<INombreEssai>& ANombre) = 0;
  virtual void Echouer(const QString& AMessage) = 0;
  virtual void Tripler(const IPtr<INombreEssai>& ANombre) = 0;  // in/out: the content comes back
  virtual void Renommer(TObjetEssai* AObjet, TObjetEssai*& ACopie) = 0;
  // An entry names the method, its calling convention and its parameters in C++ order. The flags
  // tell how an argument travels: AVar goes in and comes back, AOut comes back, and Tripler's
  // pfAddress brings back the content of the object passed in. A changed signature has to be
  // changed here too.
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info =
        TDeclarationInterface<IServiceEssai>(QStringLiteral("IServiceEssai"))
            .Methode<&IServiceEssai::Additionner>("Additionner", TConventionAppel::ccStdCall, {{"a", 0}, {"b", 0}})
            .Methode<&IServiceEssai::Saluer>("Saluer", TConventionAppel::ccStdCall, {{"ANom", pfConst}})
            .Methode<&IServiceEssai::EstPair>("EstPair", TConventionAppel::ccStdCall, {{"ANombre", 0}})
            .Methode<&IServiceEssai::Echanger>("Echanger", TConventionAppel::ccStdCall,
                                               {{"AVar", pfVar}, {"AOut", pfOut}})
            .Methode<&IServiceEssai::Moitie>("Moitie", TConventionAppel::ccSafeCall, {{"AValeur", 0}})
            .Methode<&IServiceEssai::Doubler>("Doubler", TConventionAppel::ccStdCall, {{"AValeur", 0}})
            .Methode<&IServiceEssai::Remplir>("Remplir", TConventionAppel::ccStdCall,
                                              {{"ATableau", pfVar}, {"AValeurs", pfConst | pfArray}})
            .Methode<&IServiceEssai::Incrementer>("Incrementer", TConventionAppel::ccStdCall, {{"ANombre", pfConst}})
            .Methode<&IServiceEssai::Echouer>("Echouer", TConventionAppel::ccStdCall, {{"AMessage", pfConst}})
            .Methode<&IServiceEssai::Tripler>("Tripler", TConventionAppel::ccStdCall, {{"ANombre", pfAddress}})
            .Methode<&IServiceEssai::Renommer>("Renommer", TConventionAppel::ccStdCall,
                                               {{"AObjet", 0}, {"ACopie", pfOut}})
            .Terminer();
    return &info;
  }

 protected:
  // Protected and not virtual, so that an object cannot be deleted through a pointer to the
  // interface.
  ~IServiceEssai() = default;
};

class TServiceEssai : public TImplemente<TServiceInvocable, IServiceEssai> {
 public:
  static constexpr const char* NomClasse = "TServiceEssai";
  // DeclarerProxy reads the mask, so it has to be called after construction: during the base
  // constructor a virtual call would not reach this class.
  TServiceEssai(TListeProxiesServicesInvocables* liste, uint32_t masque) : TImplemente(liste), FMasque(masque) {}
  void DeclarerProxy() override {
    RecenserService(IServiceEssai::IID,
                    TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceEssai::InfoType()).get(), FMasque);
  }

  // The sum goes through unsigned so that overflow wraps instead of being undefined: 2147483647 +
  // 1 gives -2147483648. Doubler, Incrementer and Tripler do the same.
  int32_t Additionner(int32_t a, int32_t b) override { return int32_t(uint32_t(a) + uint32_t(b)); }
  QString Saluer(const QString& ANom) override { return QStringLiteral("Bonjour ") + ANom; }
  // The remainder keeps the sign of ANombre, so -3 gives -1; comparing with 0 works for negative
  // numbers too.
  bool EstPair(int32_t ANombre) override { return ANombre % 2 == 0; }
  void Echanger(int32_t& AVar, QString& AOut) override {
    // The text is taken from AVar before its sign changes: 5 gives "5" in AOut and -5 in AVar. The
    // smallest int32_t has no opposite and stays as it is.
    AOut = QString::number(AVar);
    AVar = int32_t(0u - uint32_t(AVar));
  }
  // Converted before the division, so 7 gives 3.5; beyond 2^53 the conversion itself may round.
  double Moitie(int64_t AValeur) override { return double(AValeur) / 2; }
  int64_t Doubler(int64_t AValeur) override { return int64_t(uint64_t(AValeur) * 2u); }
  // Adds to the rows already in ATableau instead of replacing them. The values {10, 20} append
  // {10, "rue 10", {0}} and {20, "rue 20", {1}}; the position is cut to 16 bits, so it starts
  // again at 0 after 65535.
  void Remplir(std::vector<TypeAdresseEssai>& ATableau, const TTableauOuvert<int32_t>& AValeurs) override {
    for (qsizetype i = 0; i < AValeurs.Nombre(); ++i)
      ATableau.push_back({AValeurs[i], QStringLiteral("rue %1").arg(AValeurs[i]), {uint16_t(i)}});
  }
  // Answers a new object and leaves the argument as it was, unlike Tripler; null in gives null
  // out.
  IPtr<INombreEssai> Incrementer(const IPtr<INombreEssai>& ANombre) override {
    return ANombre ? TNombreEssai::Nouveau(int32_t(uint32_t(ANombre->Nombre()) + 1u)) : nullptr;
  }
  void Echouer(const QString& AMessage) override { throw EEssaiSerialisable(AMessage); }
  // The result shows in the argument itself, changed in place, as there is no return value to
  // carry it. A null argument is left alone.
  void Tripler(const IPtr<INombreEssai>& ANombre) override {
    if (ANombre) ANombre->SetNombre(int32_t(uint32_t(ANombre->Nombre()) * 3u));
  }
  // ACopie is overwritten without a look at its old value: by a new object that the service does
  // not keep, or by null when AObjet is null.
  void Renommer(TObjetEssai* AObjet, TObjetEssai*& ACopie) override {
    ACopie = AObjet ? Creer<TObjetEssai>(AObjet->Numero, AObjet->Texte + QStringLiteral(" bis")) : nullptr;
  }

 private:
  uint32_t FMasque;
};

// Stands for the service on the calling side. Its methods name the interface's method as template
// argument, which ties the call to the right signature, and pass reference arguments on as they
// are, so that results can be written back into the caller's variables.
class TAppelantServiceEssai : public TAppelantService<IServiceEssai> {
 public:
  using TAppelantService::TAppelantService;
  int32_t Additionner(int32_t a, int32_t b) override { return AppelDistant<&IServiceEssai::Additionner>(a, b); }
  QString Saluer(const QString& ANom) override { return AppelDistant<&IServiceEssai::Saluer>(ANom); }
  bool EstPair(int32_t ANombre) override { return AppelDistant<&IServiceEssai::EstPair>(ANombre); }
  void Echanger(int32_t& AVar, QString& AOut) override { AppelDistant<&IServiceEssai::Echanger>(AVar, AOut); }
  double Moitie(int64_t AValeur) override { return AppelDistant<&IServiceEssai::Moitie>(AValeur); }
  int64_t Doubler(int64_t AValeur) override { return AppelDistant<&IServiceEssai::Doubler>(AValeur); }
  void Remplir(std::vector<TypeAdresseEssai>& ATableau, const TTableauOuvert<int32_t>& AValeurs) override {
    AppelDistant<&IServiceEssai::Remplir>(ATableau, AValeurs);
  }
  IPtr<INombreEssai> Incrementer(const IPtr<INombreEssai>& ANombre) override {
    return AppelDistant<&IServiceEssai::Incrementer>(ANombre);
  }
  void Echouer(const QString& AMessage) override { AppelDistant<&IServiceEssai::Echouer>(AMessage); }
  void Tripler(const IPtr<INombreEssai>& ANombre) override { AppelDistant<&IServiceEssai::Tripler>(ANombre); }
  void Renommer(TObjetEssai* AObjet, TObjetEssai*& ACopie) override {
    AppelDistant<&IServiceEssai::Renommer>(AObjet, ACopie);
  }
};

inline void EnregistrerServiceEssai() {
  EnregistrerInvocationEssai();
  EnregistrerAppelant<IServiceEssai, TAppelantServiceEssai>();
}

// A second service, open to every client kind.
struct IEchoEssai : IInterface {
  static constexpr TGUID IID = "{6B2E94D1-0C7F-4A35-B8E2-9D41F3A6C057}"_guid;
  using Parent = IInterface;
  virtual QString Echo(const QString& ATexte) = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info =
        TDeclarationInterface<IEchoEssai>(QStringLiteral("IEchoEssai"))
            .Methode<&IEchoEssai::Echo>("Echo", TConventionAppel::ccStdCall, {{"ATexte", pfConst}})
            .Terminer();
    return &info;
  }

 protected:
  ~IEchoEssai() = default;
};

class TServiceEchoEssai : public TImplemente<TServiceInvocable, IEchoEssai> {
 public:
  static constexpr const char* NomClasse = "TServiceEchoEssai";
  using TImplemente::TImplemente;
  void DeclarerProxy() override {
    RecenserService(IEchoEssai::IID, TProxyAutoServiceInvocable::CreerDepuisInterface(IEchoEssai::InfoType()).get(),
                    MasqueTousClients);
  }
  QString Echo(const QString& ATexte) override { return ATexte; }
};

class TAppelantEchoEssai : public TAppelantService<IEchoEssai> {
 public:
  using TAppelantService::TAppelantService;
  QString Echo(const QString& ATexte) override { return AppelDistant<&IEchoEssai::Echo>(ATexte); }
};

// The serving side's interlocutor: its client kind, and a default list
// offering the proxy management, the test service (mask 16) and the echo (-1).
class TInterlocuteurServiEssai : public TImplemente<TInterlocuteur, ITypeDeClient> {
 public:
  TInterlocuteurServiEssai(int32_t identifiant, uint32_t typeDeClient)
      : TImplemente(identifiant, TComportementLocal::Classe()), TypeDeClient(typeDeClient) {
    // The services are added through the raw pointer while this constructor still owns the list.
    // SetListeProxiesDefaut then takes it over, after which liste is null.
    auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
    CreerService<TServiceEssai>(liste.get(), MasqueServicesBaseUtilisateurs);
    CreerService<TServiceEchoEssai>(liste.get());
    SetListeProxiesDefaut(std::move(liste));
  }
  uint32_t GetTypeDeClient() override { return TypeDeClient; }
  uint32_t TypeDeClient;
};

// Gives the proxies received the invocator, and answers the test services among them.
inline void ServicesDesProxiesEssai(const TypeTableauProxies& proxies, IInvocateurService* invocateur,
                                    IPtr<IServiceEssai>& service, IPtr<IEchoEssai>& echo) {
  // The invocator goes to each proxy, even one of another service. The two results keep the value
  // they came with when no proxy matches, and a later match replaces an earlier one.
  for (const auto& p : proxies) {
    p->SetInvocateur(invocateur);
    if (p->GetGUIDService() == IServiceEssai::IID) service = InterfaceDuProxy<IServiceEssai>(p.get());
    if (p->GetGUIDService() == IEchoEssai::IID) echo = InterfaceDuProxy<IEchoEssai>(p.get());
  }
}

inline QStringList OrdresInvocationAutorises() {
  return {QStringLiteral("TOrdreInvocationService"), QStringLiteral("TOrdreIdentifiantConnexion")};
}

inline void EnregistrerAppelantsEssai();

// An annex manager that travels: its complete form is its label.
class TGestionAnnexesEssai
    : public TSerialisableDerive<TGestionAnnexesEssai, TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  static constexpr const char* NomClasse = "TGestionAnnexesEssai";
  // The argument is ignored: the base receives TLiberationAuto{true} whatever is passed.
  explicit TGestionAnnexesEssai(TLiberationAuto = {}) : TSerialisableDerive(TLiberationAuto{true}) {}
  QString Libelle;
  int Debuts = 0;
  QByteArray LireDonneesAnnexes() override { return QByteArray("SIMULATION"); }
  // Counts the call and keeps the data so that a test can check them afterwards. The null answer
  // is harmless to TerminerInvocation, which ignores its arguments.
  IPtr<IInterface> DebuterInvocation(const QByteArray& donnees) override {
    ++Debuts;
    DernieresDonnees = donnees;
    return nullptr;
  }
  void TerminerInvocation(IInterface*, bool) override {}
  // Writes the label with nothing around it, and Deserialiser must read exactly that. Debuts and
  // DernieresDonnees do not travel, so they keep the receiving object's own values.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireString(Libelle); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->LireString(Libelle); }
  QByteArray DernieresDonnees;
};

inline void EnregistrerAppelantsEssai() {
  EnregistrerServiceEssai();
  EnregistrerAppelant<IEchoEssai, TAppelantEchoEssai>();
  // Held to the end of the function for the metadata declaration below; the two registrations
  // above run before it is taken.
  TVerrouMetaInfo verrou;
  TGestionAnnexesEssai::DeclarerMetaInfoClasse();
}
