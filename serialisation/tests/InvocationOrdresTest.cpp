// Remote-invocation orders: their byte layouts, the serving of a request
// (lists, services, the client kind, the method index), the proxies a kind
// may obtain, the connection identifier, and a whole exchange run through
// the order exchange in one process.

#include <gtest/gtest.h>

#include "ServiceEssai.h"

namespace {

// Its sixteen bytes all differ, so a wrong byte order shows. The first three groups are written
// low byte first (33 22 11 00, 55 44, 77 66) and the last eight bytes as they read.
const TGUID ListeEssai = "{00112233-4455-6677-8899-AABBCCDDEEFF}"_guid;

QByteArray OctetsGuid(const TGUID& g) {
  TFormatterMemoire<> f;
  f->EcrireGUID(g);
  return f.Ecrit();
}

// Writes the order in its answer form, the counterpart of EcrireRequeteOrdre, so that a test can
// build an answer without serving a request.
QByteArray EcrireObjetReponse(TOrdreReseau* ordre) {
  TFormatterMemoire<> f;
  f->EcrireObjet(ordre->AsInterface(), TFSModeReponse::Classe());
  return f.Ecrit();
}

// The calling side's interlocutor: its synchronous orders go through the
// order exchange to the serving interlocutor, in this process.
class TInterlocuteurBoucleEssai : public TImplemente<TInterlocuteur, IComportementSynchrone> {
 public:
  TInterlocuteurBoucleEssai(IInterlocuteur* servi, uint32_t identifiantConnexion)
      : TImplemente(9, TComportementSynchrone::Classe()), FServi(servi), FIdentifiant(identifiantConnexion) {}
  // Writes the request, has the serving interlocutor handle the bytes, then reads the answer back
  // into the same order object. The caller therefore finds DonneesSortie filled in on the order it
  // sent, and a failure in resultat.
  void EnvoyerOrdreSynchrone(TOrdreReseau* ordre, uint32_t, IPtr<IResultat>& resultat) override {
    // Returns before Requete and Reponse are touched, so they keep the bytes of the previous
    // exchange.
    if (Coupure) {
      resultat = NouvelleErreur(QStringLiteral("coupure"));
      return;
    }
    Requete = EcrireRequeteOrdre(ordre, nullptr);
    const TReceptionOrdre reception = TraiterRequeteOrdre(Requete, FServi.get(), FIdentifiant, Autorises);
    Reponse = reception.Reponse;
    resultat = LireReponseOrdre(ordre, reception.Reponse, nullptr);
  }
  bool Coupure = false;
  // Class names in upper case, as they appear in the bytes. TREQUETEESSAI is left out on purpose:
  // a test below relies on that class being refused by the serving side.
  QSet<QString> Autorises{QStringLiteral("TORDREINVOCATIONSERVICE"), QStringLiteral("TORDREIDENTIFIANTCONNEXION")};
  // Bytes of the last exchange, kept for inspection. An empty Requete means that nothing has been
  // sent through this interlocutor.
  QByteArray Requete, Reponse;

 private:
  // Counted, so the serving side lives at least as long as the loop that calls it.
  IPtr<IInterlocuteur> FServi;
  uint32_t FIdentifiant;
};

class OrdresInvocation : public ::testing::Test {
 protected:
  void SetUp() override {
    EnregistrerAppelantsEssai();
    Servi = IPtr<TInterlocuteurServiEssai>(
        Creer<TInterlocuteurServiEssai>(4, MasqueGestionProxies | MasqueServicesBaseUtilisateurs));
    // Servi must exist first, since the loop takes it. 77 is the connection identifier that the
    // identifier test expects back.
    Boucle = IPtr<TInterlocuteurBoucleEssai>(Creer<TInterlocuteurBoucleEssai>(Servi.get(), 77));
  }
  TListeProxiesServicesInvocables* Liste() { return Servi->GetListeProxiesDefaut(); }
  // Serves one request and answers the out-bytes, or raises what the exchange answered.
  QByteArray Servir(const TGUID& liste, const TGUID& service, int32_t methode, const QByteArray& entree) {
    TObjetPossede<TOrdreInvocationService> ordre = CreerOrdre<TOrdreInvocationService>(Boucle.get());
    ordre->IdentifiantReseau = liste;
    ordre->GUIDService = service;
    ordre->Methode = methode;
    ordre->DonneesEntree = entree;
    IPtr<IResultat> resultat;
    // The order was created on Boucle, so executing it goes through EnvoyerOrdreSynchrone and the
    // whole byte exchange rather than running the service directly.
    ordre->Executer(nullptr, 0, resultat);
    EXPECT_FALSE(resultat);
    return ordre->DonneesSortie;
  }

  IPtr<TInterlocuteurServiEssai> Servi;
  IPtr<TInterlocuteurBoucleEssai> Boucle;
};

TEST_F(OrdresInvocation, OctetsDesRequetesEtReponses) {
  TObjetPossede<TOrdreInvocationService> ordre = CreerOrdre<TOrdreInvocationService>(nullptr);
  ordre->IdentifiantReseau = ListeEssai;
  ordre->GUIDService = IServiceEssai::IID;
  ordre->Methode = 3;
  // The part common to the requests below: class name, one byte, list GUID, service GUID, method
  // index. Only the two length-prefixed blocks, in-bytes then annex data, vary after it.
  const QByteArray tete = OctetsChaine("TORDREINVOCATIONSERVICE") + Octets({0}) + OctetsGuid(ListeEssai) +
                          OctetsGuid(IServiceEssai::IID) + OctetsEntier(3);
  // Empty blocks are still written, each as a zero length, so the reader needs no marker for their
  // absence.
  EXPECT_EQ(EcrireRequeteOrdre(ordre.get(), nullptr).toHex(), (tete + OctetsEntier(0) + OctetsEntier(0)).toHex());
  ordre->DonneesEntree = Octets({1, 2, 3});
  ordre->DonneesAnnexes = QByteArray("SIMULATION");
  EXPECT_EQ(EcrireRequeteOrdre(ordre.get(), nullptr).toHex(),
            (tete + OctetsEntier(3) + Octets({1, 2, 3}) + OctetsEntier(10) + QByteArray("SIMULATION")).toHex());
  EXPECT_EQ(OctetsGuid(ListeEssai),
            Octets({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));

  // The answer: ResultatTraiter (nil), then the out-bytes.
  ordre->DonneesSortie = Octets({9, 8});
  const QByteArray reponse = EcrireObjetReponse(ordre.get());
  // Six bytes are the whole block: a four-byte length of 2, then the two bytes 9 and 8.
  EXPECT_EQ(reponse.right(6).toHex(), (OctetsEntier(2) + Octets({9, 8})).toHex());
  // Read into a fresh order, so the out-bytes can only come from the answer and not from what was
  // set above.
  TObjetPossede<TOrdreInvocationService> relu = CreerOrdre<TOrdreInvocationService>(nullptr);
  EXPECT_FALSE(LireReponseOrdre(relu.get(), reponse, nullptr));
  EXPECT_EQ(relu->DonneesSortie, Octets({9, 8}));

  // Lengths past the bytes left are refused before anything is allocated.
  TFiltreOrdresLus filtre({QStringLiteral("TORDREINVOCATIONSERVICE")});
  // The length announces 0x7FFFFFF0 bytes and nothing follows it, so the read must stop on the
  // length alone.
  QByteArray tronque = tete + OctetsEntier(0x7FFFFFF0);
  TFormatterMemoire<> f(true, tronque);
  EXPECT_THROW(f->LireObjetClasse(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique()), EReadError);
  // A negative length gets the same refusal; taken as unsigned it would be a huge count.
  TFormatterMemoire<> g(true, tete + OctetsEntier(-1) + OctetsEntier(0));
  EXPECT_THROW(g->LireObjetClasse(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique()), EReadError);
}

TEST_F(OrdresInvocation, IdentifiantDeConnexion) {
  EXPECT_EQ(DemanderIdentifiantConnexion(Boucle.get()), 77u);
  const QByteArray attendue = OctetsChaine("TORDREIDENTIFIANTCONNEXION") + Octets({1});
  // 31 is a four-byte length, the 26 letters of the class name and one byte; the request carries
  // nothing else.
  EXPECT_EQ(Boucle->Requete.size(), 31);
  EXPECT_EQ(Boucle->Requete.toHex(), attendue.toHex());
  // The answer: the class name, ResultatTraiter (nil), then the identifier.
  EXPECT_TRUE(Boucle->Reponse.startsWith(OctetsChaine("TORDREIDENTIFIANTCONNEXION")));
  EXPECT_EQ(Boucle->Reponse.right(4).toHex(), OctetsEntier(77).toHex());
  // An error answer is reported, not taken for the identifier 0.
  Boucle->Coupure = true;
  // The identifier is a plain return value, so a failure has no other way out than an exception.
  // Its message must still contain the text of the original error.
  try {
    DemanderIdentifiantConnexion(Boucle.get());
    ADD_FAILURE();
  } catch (const EResultat& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("coupure"))) << e.Message().toStdString();
  }
}

TEST_F(OrdresInvocation, ServirUneRequete) {
  auto additionner = [](int32_t a, int32_t b) { return OctetsEntier(a) + OctetsEntier(b); };
  // The empty list GUID is the interlocutor's default list.
  EXPECT_EQ(Servir(TGUID(), IServiceEssai::IID, 3, additionner(2, 5)), OctetsEntier(7));
  // Registers the default list under its own GUID as well, so the next request finds it by
  // identifier instead of by the empty GUID. It is removed again so that the refusals below start
  // from the initial state.
  Servi->AjouterListeProxies(Liste());
  EXPECT_EQ(Servir(Liste()->IdentifiantReseau(), IServiceEssai::IID, 3, additionner(1, 1)), OctetsEntier(2));
  Servi->RetirerListeProxies(Liste());

  // One refused request: where it is addressed, the client kind it is served under, and the exact
  // message expected.
  struct Refus {
    const char* Cas;
    TGUID Liste;
    TGUID Service;
    int32_t Methode;
    uint32_t TypeDeClient;
    QString Message;
  };
  const uint32_t kind = MasqueGestionProxies | MasqueServicesBaseUtilisateurs;
  // Valid indices run from 3 to 13: three entries inherited from IInterface, then the eleven
  // methods of IServiceEssai. So 2 is the last one below the range and 14 the first one past it.
  // The last two rows use a valid index, which leaves the client kind as the reason for the
  // refusal.
  const Refus refus[] = {
      {"unknown list", ListeEssai, IServiceEssai::IID, 3, kind,
       QStringLiteral("Liste proxies non recensée ") + ListeEssai.ToString()},
      {"unknown service", TGUID(), ListeEssai, 3, kind, QStringLiteral("Service non recensé ") + ListeEssai.ToString()},
      {"_Release", TGUID(), IServiceEssai::IID, 2, kind, QStringLiteral("L'indice de méthode 2 est invalide")},
      {"past the table", TGUID(), IServiceEssai::IID, 14, kind, QStringLiteral("L'indice de méthode 14 est invalide")},
      {"no client kind", TGUID(), IEchoEssai::IID, 3, 0,
       QStringLiteral("Service non autorisé pour ce type de client : ") + IEchoEssai::IID.ToString()},
      {"kind outside the mask", TGUID(), IServiceEssai::IID, 3, MasqueGestionProxies,
       QStringLiteral("Service non autorisé pour ce type de client : ") + IServiceEssai::IID.ToString()},
  };
  for (const Refus& r : refus) {
    // Set for each row, since the kind belongs to the interlocutor and would otherwise carry over
    // from the row before.
    Servi->TypeDeClient = r.TypeDeClient;
    try {
      Servir(r.Liste, r.Service, r.Methode, additionner(1, 2));
      ADD_FAILURE() << r.Cas;
    } catch (const Exception& e) {
      // The whole text is compared, which also proves that the refusal came from the intended
      // check and not from an earlier one.
      EXPECT_EQ(e.Message(), r.Message) << r.Cas;
    }
  }
}

TEST_F(OrdresInvocation, ProxiesParTypeDeClient) {
  IPtr<IServiceGestionProxies> gestion =
      QueryInterfacePtr<IServiceGestionProxies>(Liste()->GetService(IServiceGestionProxies::IID));
  ASSERT_TRUE(gestion);
  auto services = [&](uint32_t kind) {
    TypeTableauProxies proxies;
    IPtr<IGestionDonneesAnnexes> annexes;
    gestion->RecupererProxies(kind, proxies, annexes);
    QStringList noms;
    for (const auto& p : proxies) noms.append(dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get())->NomService());
    // Sorted because the order in which the proxies are handed out is not part of what is checked.
    noms.sort();
    return noms;
  };
  struct Cas {
    uint32_t Kind;
    QStringList Noms;
  };
  // The mask selects services whose own mask shares a bit with it: IEchoEssai appears for either
  // kind, the other two for one kind each, and 0 obtains nothing.
  const Cas cas[] = {
      {MasqueGestionProxies, {QStringLiteral("IEchoEssai"), QStringLiteral("IServiceGestionProxies")}},
      {MasqueServicesBaseUtilisateurs, {QStringLiteral("IEchoEssai"), QStringLiteral("IServiceEssai")}},
      {0, {}},
      {MasqueTousClients,
       {QStringLiteral("IEchoEssai"), QStringLiteral("IServiceEssai"), QStringLiteral("IServiceGestionProxies")}},
  };
  for (const Cas& c : cas) EXPECT_EQ(services(c.Kind), c.Noms) << c.Kind;
  // Served for a peer, what it asks is restricted to its own kind.
  TInvocationEnCours invocation(MasqueGestionProxies);
  // The result equals the MasqueGestionProxies row above although every kind is asked for. The
  // invocation object is created after that loop because the restriction holds while it is in
  // scope.
  EXPECT_EQ(services(MasqueTousClients),
            (QStringList{QStringLiteral("IEchoEssai"), QStringLiteral("IServiceGestionProxies")}));
}

TEST_F(OrdresInvocation, EchangeCompletParLesProxiesRecus) {
  // The calling side knows only the proxy management, which it reaches through orders.
  IPtr<TProxyAutoServiceInvocable> amorce =
      TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceGestionProxies::InfoType());
  IPtr<IInvocateurService> invocateur(Creer<TInvocateurOrdres>(Boucle.get()));
  amorce->SetInvocateur(invocateur.get());
  IPtr<IServiceGestionProxies> gestion = InterfaceDuProxy<IServiceGestionProxies>(amorce.get());
  TypeTableauProxies proxies;
  IPtr<IGestionDonneesAnnexes> annexes;
  // This call already travels as an order: gestion is the caller class over amorce, whose
  // invocator sends through Boucle. Three proxies come back because Servi was created with both
  // kinds.
  gestion->RecupererProxies(MasqueTousClients, proxies, annexes);
  // No annex data was set on the default list, so a null reference must cross as null.
  EXPECT_FALSE(annexes);
  ASSERT_EQ(proxies.size(), 3);
  IPtr<IServiceEssai> service;
  IPtr<IEchoEssai> echo;
  ServicesDesProxiesEssai(proxies, invocateur.get(), service, echo);
  ASSERT_TRUE(service);
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->Echo(QStringLiteral("écho")), QStringLiteral("écho"));
  EXPECT_EQ(service->Saluer(QStringLiteral("Léa")), QStringLiteral("Bonjour Léa"));
  // 2^53 halves to 2^52, which a double holds exactly, so strict equality is valid; the argument
  // also needs more than 32 bits.
  EXPECT_EQ(service->Moitie(int64_t(1) << 53), double(int64_t(1) << 52));
  // The exception is raised on the serving side, yet it must reach the caller as its own class,
  // not as a general error.
  EXPECT_THROW(service->Echouer(QStringLiteral("non")), EEssaiSerialisable);
}

// A request bound to a base whose modification state the test sets.
class TBaseEssai : public TImplemente<TObjetInterfacable, IBaseDeDonnees> {
 public:
  TBaseEssai() : TImplemente(true) {}
  bool EnModification() override { return Modification; }
  bool EnTransaction() override { return false; }
  bool ActiverSession() override { return false; }
  void Fermer() override {}
  // Read through EnModification each time, so a test can change the state between two executions
  // of the same request.
  bool Modification = false;
};

class TRequeteEssai : public TSerializableDerive<TRequeteEssai, TRequeteReseau> {
 public:
  static constexpr const char* NomClasse = "TRequeteEssai";
  using TSerializableDerive::TSerializableDerive;
  IPtr<IBaseDeDonnees> GetBaseDeDonnees() override { return Base; }
  IPtr<TBaseEssai> Base;
  // Counts the executions of this very object, which tells a local run from one that was sent.
  int Executions = 0;

 protected:
  // Leaves no result, so the local execution ends without an error.
  void Traiter(IPtr<IResultat>& resultat) override {
    ++Executions;
    resultat = nullptr;
  }
};

TEST_F(OrdresInvocation, UneRequeteSurUneBaseEnModificationSExecuteIci) {
  TObjetPossede<TRequeteEssai> requete = CreerOrdre<TRequeteEssai>(Boucle.get());
  requete->Base = IPtr<TBaseEssai>(Creer<TBaseEssai>());
  IPtr<IResultat> resultat;
  requete->Base->Modification = true;
  requete->Executer(nullptr, 0, resultat);
  EXPECT_EQ(requete->Executions, 1);
  // No bytes were recorded: the modified base made the request run on the spot instead of going
  // through the interlocutor.
  EXPECT_TRUE(Boucle->Requete.isEmpty());
  requete->Base->Modification = false;
  // The interlocutor's behaviour: sent (and refused there, the class not being allowed).
  EXPECT_THROW(requete->Executer(nullptr, 0, resultat), Exception);
  // Still 1: the second execution ran Traiter neither here nor as a fallback after the refusal.
  EXPECT_EQ(requete->Executions, 1);
  // The bytes are recorded before the serving side examines them, so a refused request can still
  // be inspected.
  EXPECT_TRUE(Boucle->Requete.startsWith(OctetsChaine("TREQUETEESSAI")));
}

TEST_F(OrdresInvocation, SerialisateurChoisiPourUnParametre) {
  auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste()->GetProxy(IServiceEssai::IID).get());
  TInfoMethodeServiceInvocable* remplir = proxy->GetInfoMethode(QStringLiteral("Remplir"));
  // The dotted path goes down through the nested descriptions: the parameter ATableau, the
  // elements of the array, then the field Rue of the record.
  EXPECT_NE(dynamic_cast<TSerialisateurParametreString*>(
                remplir->GetSerialisateurParametre(QStringLiteral("ATableau.Elements.Rue"))),
            nullptr);
  // An unknown path is answered with null on reading but raises on writing, so a caller of the
  // getter has to test the result.
  EXPECT_EQ(remplir->GetSerialisateurParametre(QStringLiteral("Inconnu")), nullptr);
  EXPECT_THROW(remplir->SetSerialisateurParametre(QStringLiteral("Inconnu"), nullptr), EArgumentException);
  // A 16-bit serialiser for the numbers of the open array: the in-bytes change with it.
  IPtr<ISerialisateurParametre> mot =
      CreerSerialisateurParametre(QStringLiteral("AValeurs.Elements"), TypesBase::Integer(), nullptr);
  remplir->SetSerialisateurParametre(QStringLiteral("AValeurs.Elements"), mot.get());
  // The same path gives back the very object that was set, not a copy of it.
  EXPECT_EQ(remplir->GetSerialisateurParametre(QStringLiteral("AValeurs.Elements")), mot.get());
}

}  // namespace
